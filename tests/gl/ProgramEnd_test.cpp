// The game program itself, started as a player or a script would start it,
// from a folder that holds only the binary: the start-up fails at its first
// step, and however the program then ends, MIRVOLAN.LOG beside it is this
// run's log.
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramEnd : public testing::Test {
protected:
    void SetUp() override {
        const fs::path built = fs::path(MIRVOLAN_BINARY_DIR) / "mirvolan";
        if (!fs::exists(built)) GTEST_SKIP() << "the game is not built";
        fs::copy_file(built, Binary());
        // The log of an earlier, good run, which must not survive looking current.
        std::ofstream(Log()) << "Screen Mode and Resolution selected successfully.\n";
    }

    fs::path Binary() const { return Folder.Path() / "mirvolan"; }
    fs::path Log() const { return Folder.Path() / "MIRVOLAN.LOG"; }

    // Starts the game; its standard error goes to a file in the folder.
    pid_t Start(bool headless) {
        pid_t pid = fork();
        if (pid == 0) {
            if (headless)
                setenv("MIRVOLAN_NO_DIALOGS", "1", 1);
            else
                unsetenv("MIRVOLAN_NO_DIALOGS");
            FILE* err = std::freopen((Folder.Path() / "stderr.txt").c_str(), "w", stderr);
            if (!err) _exit(120);
            execl(Binary().c_str(), "mirvolan", static_cast<char*>(nullptr));
            _exit(121);
        }
        return pid;
    }

    // The wait status once the game has ended, or -1 when it goes on past the limit.
    static int WaitFor(pid_t pid, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }

    void ExpectAFreshLog() const {
        const std::string log = ReadText(Log());
        EXPECT_EQ(log.find("selected successfully"), std::string::npos)
            << "the earlier run's log is still there";
        EXPECT_NE(log.find("FATAL: Font file \"" + (Folder.Path() / "Textures/Fonts/Font.bmp").string() +
                           "\" cannot be found"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("Fatal Errors Detected - Mirvolan cannot continue"), std::string::npos) << log;
    }

    testsupport::TTempFolder Folder{"program_end"};
};

TEST_F(ProgramEnd, HeadlessAFatalStartUpSaysWhyOnStandardErrorEndsWithOneAndWritesTheLog) {
    const int status = WaitFor(Start(true), std::chrono::seconds(120));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = ReadText(Folder.Path() / "stderr.txt");
    EXPECT_NE(err.find("FATAL: Font file \"" + (Folder.Path() / "Textures/Fonts/Font.bmp").string() +
                       "\" cannot be found"),
              std::string::npos)
        << err;
    ExpectAFreshLog();
}

TEST_F(ProgramEnd, ATermSignalDuringTheKeyWaitEndsTheProgramWithTheLogWritten) {
    const pid_t pid = Start(false);
    // However the test ends, the game does not outlive it (a stray settings
    // dialog would stand in the way of every later test on this display).
    struct Reap {
        pid_t Pid;
        ~Reap() {
            if (waitpid(Pid, nullptr, WNOHANG) == 0) {
                kill(Pid, SIGKILL);
                waitpid(Pid, nullptr, 0);
            }
        }
    } reap{pid};
    // The settings dialog comes first: it is accepted as a player would,
    // with Enter (again, until it has taken it: a busy machine may map the
    // window before it listens). Accepting it shows the status window, where
    // the failed start-up then waits for a key.
    bool accepted = false;
    for (int i = 0; i < 900 && !accepted; ++i) {
        accepted = std::system("xdotool search --onlyvisible --class '^mirvolan$' >/dev/null 2>&1") == 0;
        if (!accepted && i % 30 == 0)
            std::system("w=$(xdotool search --onlyvisible --class MirvolanSettings 2>/dev/null | head -1); "
                        "[ -n \"$w\" ] && timeout 10 xdotool windowfocus --sync $w key Return >/dev/null 2>&1");
        if (!accepted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(accepted) << "the settings dialog was not accepted";
    // Time to fail the start-up and sit in the key wait, which never ends by itself.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program did not wait for a key";
    kill(pid, SIGTERM);
    status = WaitFor(pid, std::chrono::seconds(60));
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    ExpectAFreshLog();
}

} // namespace
