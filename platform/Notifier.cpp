#include "platform/Notifier.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

class SdlNotifier : public INotifier {
public:
    void Notice(const std::string& caption, const std::string& text) override {
        const char* display = std::getenv("DISPLAY");
        bool headless = std::getenv("MIRVOLAN_NO_DIALOGS") != nullptr || !display || !*display;
        if (headless ||
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) != 0) {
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

} // namespace platform
