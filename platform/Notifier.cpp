/*
 * Shows notices in SDL message boxes, or prints them when that is impossible. A TNoticeBatch
 * installs itself as the current notifier, merges equal notices while it lives, and passes them on
 * when destroyed. Since each batch restores its predecessor, nested batches must end in reverse
 * order of creation.
 */
#include "platform/Notifier.h"

#include "platform/Signals.h"

#include <SDL.h>
#include <cstdio>

namespace platform {
namespace {

class SdlNotifier : public INotifier {
public:
    void Notice(const std::string& caption, const std::string& text) override {
        if (Headless() || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                                   nullptr) != 0) {
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        }
    }
};

INotifier* installed = nullptr;

} // namespace

INotifier& Notifier() {
    static SdlNotifier real;
    return installed ? *installed : real;
}

void SetNotifier(INotifier* notifier) { installed = notifier; }

// Saves the raw pointer, so a null one, meaning the real notifier, is restored as null.
TNoticeBatch::TNoticeBatch(std::string source) : source_(std::move(source)), previous_(installed) {
    installed = this;
}

TNoticeBatch::~TNoticeBatch() {
    // Must precede Notifier(), which would otherwise return this batch and add to kinds_ during
    // the loop.
    installed = previous_;
    INotifier& target = Notifier();
    for (const TKind& kind : kinds_) {
        // Three equal notices from a.txt end in "(3 times, a.txt)", a single one in "(a.txt)".
        std::string where = kind.Count > 1 ? std::to_string(kind.Count) + " times, " + source_ : source_;
        target.Notice(kind.Caption, kind.Text + "\r\n(" + where + ")");
    }
}

void TNoticeBatch::Notice(const std::string& caption, const std::string& text) {
    for (TKind& kind : kinds_)
        if (kind.Caption == caption && kind.Text == text) {
            ++kind.Count;
            return;
        }
    kinds_.push_back({caption, text, 1});
}

} // namespace platform
