#pragma once
// Modal notices (the message boxes of loaders and start-up). Tests and headless
// runs must never block on one, so they go through this interface.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class INotifier {
public:
    virtual ~INotifier() = default;
    // Shows a notice with an OK button and returns when it is dismissed.
    virtual void Notice(const std::string& caption, const std::string& text) = 0;
};

// The real notifier shows a message box, unless MIRVOLAN_NO_DIALOGS is set or
// there is no display: then the notice goes to standard error.
INotifier& Notifier();
// Installs a notifier (not owned); nullptr restores the real one.
void SetNotifier(INotifier* notifier);

// Gathers the notices raised while it lives (the load of one file, which can
// raise the same notice hundreds of times) and, when it ends, passes each kind
// on once, in the order they first came, naming the file and how often it
// came. Batches nest; an inner one hands its notices to the outer one.
class TNoticeBatch : public INotifier {
public:
    explicit TNoticeBatch(std::string source);
    ~TNoticeBatch() override;
    TNoticeBatch(const TNoticeBatch&) = delete;
    TNoticeBatch& operator=(const TNoticeBatch&) = delete;
    void Notice(const std::string& caption, const std::string& text) override;

private:
    struct TKind {
        std::string Caption, Text;
        int32_t Count;
    };
    std::string source_;
    std::vector<TKind> kinds_;
    INotifier* previous_;
};

class TRecordingNotifier : public INotifier {
public:
    struct Entry {
        std::string Caption, Text;
    };
    void Notice(const std::string& caption, const std::string& text) override { Notices.push_back({caption, text}); }
    std::vector<Entry> Notices;
};

} // namespace platform
