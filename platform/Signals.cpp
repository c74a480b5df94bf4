#include "platform/Signals.h"

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

volatile std::sig_atomic_t requested = 0;
int pipeFds[2] = {-1, -1};
std::function<void(int32_t)>& StopHandler() {
    static std::function<void(int32_t)> handler;
    return handler;
}

void OnStopSignal(int signal) {
    // A second request while the first is still being served means the way
    // out is stuck (or nothing is looking): the signal then does what it
    // would have done without us.
    if (requested != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    requested = signal;
    if (pipeFds[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] ssize_t n = write(pipeFds[1], &byte, 1);
        errno = saved;
    }
}

using THookList = std::vector<std::pair<int32_t, std::function<void()>>>;

struct TEndHooks {
    std::mutex Lock;
    THookList Hooks;
    int32_t LastId = 0;
};

// Never destroyed: an owner freed while exit tears down the statics still
// removes its hook.
TEndHooks& EndHooks() {
    static TEndHooks& hooks = *new TEndHooks;
    return hooks;
}

} // namespace

void InstallStopSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (pipe(pipeFds) == 0) {
        for (int fd : pipeFds) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    } else {
        pipeFds[0] = pipeFds[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in select or poll returns early and looks again.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int32_t StopSignal() {
    return requested;
}

int StopSignalFd() {
    return pipeFds[0];
}

void SetStopHandler(std::function<void(int32_t)> handler) {
    StopHandler() = std::move(handler);
}

void RunStopHandler() {
    static bool running = false;
    if (requested == 0 || running || !StopHandler()) return;
    running = true;
    StopHandler()(requested);
    running = false;
}

int32_t AddEndHook(std::function<void()> hook) {
    TEndHooks& hooks = EndHooks();
    std::lock_guard<std::mutex> lock(hooks.Lock);
    hooks.Hooks.emplace_back(++hooks.LastId, std::move(hook));
    return hooks.LastId;
}

void RemoveEndHook(int32_t id) {
    TEndHooks& hooks = EndHooks();
    std::lock_guard<std::mutex> lock(hooks.Lock);
    std::erase_if(hooks.Hooks, [id](const auto& entry) { return entry.first == id; });
}

void EndProcess(int32_t exitCode) {
    // Taken out of the list before they run: a hook that removes itself, or
    // a way out taken again from inside one, finds nothing left to run.
    THookList hooks;
    {
        TEndHooks& all = EndHooks();
        std::lock_guard<std::mutex> lock(all.Lock);
        hooks.swap(all.Hooks);
    }
    for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook) hook->second();
    if (const int signal = requested) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    std::exit(exitCode);
}

bool Headless() {
    const char* display = std::getenv("DISPLAY");
    return std::getenv("MIRVOLAN_NO_DIALOGS") != nullptr || !display || !*display;
}

void ClearStopSignal() {
    requested = 0;
    char buffer[64];
    if (pipeFds[0] >= 0)
        while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
        }
}

} // namespace platform

// LeakSanitizer looks for leaks after the program has ended, when the GL
// driver that SDL loaded has already been unloaded again; the driver's own
// small leak then has frames no tool can name, and no suppression can match
// it. Sanitizer builds keep every library loaded to the end, as the GL tests
// do, so that a report names its library. Weak: a test program's own wins.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRVOLAN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MIRVOLAN_ASAN)
extern "C" __attribute__((weak)) int dlclose(void*) {
    return 0;
}
#endif
