#include "platform/Signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace {

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// Each case runs in a child process: the handlers and the request are the
// process's own.
TEST(StopSignalsDeathTest, ASignalIsRecordedAndWakesTheFdAndTheProcessEndsByIt) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                platform::InstallStopSignals();
                if (platform::StopSignal() != 0 || Readable(platform::StopSignalFd())) _exit(10);
                std::raise(signal);
                // The process goes on: the request waits for the way out.
                if (platform::StopSignal() != signal) _exit(11);
                if (!Readable(platform::StopSignalFd())) _exit(12);
                int32_t handled = 0;
                platform::SetStopHandler([&](int32_t s) { handled = s; });
                platform::RunStopHandler();
                if (handled != signal) _exit(13);
                platform::EndProcess(0);
            },
            testing::KilledBySignal(signal), "");
    }
}

TEST(StopSignalsDeathTest, WithoutASignalTheProcessEndsWithItsCode) {
    EXPECT_EXIT(
        {
            platform::InstallStopSignals();
            platform::EndProcess(3);
        },
        testing::ExitedWithCode(3), "");
}

TEST(StopSignalsDeathTest, ASecondSignalWhileTheFirstIsServedEndsTheProcessAtOnce) {
    // A way out that hangs must not leave the program unkillable but for SIGKILL.
    EXPECT_EXIT(
        {
            platform::InstallStopSignals();
            std::raise(SIGINT);
            std::raise(SIGINT);
            _exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

} // namespace
