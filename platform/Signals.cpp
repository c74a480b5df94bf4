#include "platform/Signals.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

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

int32_t StopSignal() { return requested; }

int StopSignalFd() { return pipeFds[0]; }

void SetStopHandler(std::function<void(int32_t)> handler) { StopHandler() = std::move(handler); }

void RunStopHandler() {
    static bool running = false;
    if (requested == 0 || running || !StopHandler()) return;
    running = true;
    StopHandler()(requested);
    running = false;
}

void EndProcess(int32_t exitCode) {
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
