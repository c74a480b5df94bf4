#pragma once
// Modal notices (the message boxes of loaders and start-up). Tests and headless
// runs must never block on one, so they go through this interface.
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

class TRecordingNotifier : public INotifier {
public:
    struct Entry {
        std::string Caption, Text;
    };
    void Notice(const std::string& caption, const std::string& text) override { Notices.push_back({caption, text}); }
    std::vector<Entry> Notices;
};

} // namespace platform
