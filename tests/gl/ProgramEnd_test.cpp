// The game program itself, started as a player or a script would start it,
// from a folder that holds only the binary: the start-up fails at its first
// step, and however the program then ends, MIRVOLAN.LOG beside it is this
// run's log.
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

    // However a test ends, the game does not outlive it (a stray settings
    // dialog would stand in the way of every later test on this display).
    void TearDown() override {
        if (started_ > 0 && waitpid(started_, nullptr, WNOHANG) == 0) {
            kill(started_, SIGKILL);
            waitpid(started_, nullptr, 0);
        }
    }

    fs::path Binary() const { return Folder.Path() / "mirvolan"; }
    fs::path Log() const { return Folder.Path() / "MIRVOLAN.LOG"; }

    // A window of the game's own process: the test process may have status
    // windows of its own with the same class.
    static bool HasVisibleWindow(pid_t pid, const std::string& classPattern) {
        const std::string command = "xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                    " --class '" + classPattern + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // What the game shows and has said, for a failure message: its process
    // state (Z once it has ended), its windows, and its standard error.
    std::string DescribeGame(pid_t pid) const {
        const std::string command = "echo \"process state: $(ps -o stat= -p " + std::to_string(pid) +
                                    ")\"; "
                                    "for w in $(xdotool search --all --pid " + std::to_string(pid) +
                                    " 2>/dev/null); do xprop -id $w WM_CLASS; "
                                    "xwininfo -id $w | grep 'Map State'; done 2>&1";
        std::string said;
        if (FILE* out = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, out)) said += buffer;
            pclose(out);
        }
        return said + "standard error:\n" + ReadText(Folder.Path() / "stderr.txt");
    }

    // The key wait brings the status window to the front, above the game
    // window that the start-up opened after it. The tests' X server has no
    // window manager: the game's windows are children of the root, which
    // lists them topmost first. (Names are read one window at a time: with a
    // UTF-8 locale the game's title is UTF-8 text, which a name search skips.)
    static bool StatusWindowAboveGameWindow(pid_t pid) {
        const std::string command =
            "for w in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do "
            "[ \"$(xdotool getwindowpid $w 2>/dev/null)\" = " + std::to_string(pid) + " ] || continue; "
            "case \"$(xdotool getwindowname $w 2>/dev/null)\" in "
            "'Mirvolan - Status') exit 0 ;; Mirvolan) exit 1 ;; esac; "
            "done; exit 1";
        return std::system(command.c_str()) == 0;
    }

    // Nothing the sanitizers found: a sanitized game may still end as the
    // test expects after reporting a fault on standard error.
    void ExpectNoSanitizerReport() const {
        const std::string err = ReadText(Folder.Path() / "stderr.txt");
        for (const char* report : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                   "WARNING: ThreadSanitizer"})
            EXPECT_EQ(err.find(report), std::string::npos) << "a sanitizer's report on standard error:\n"
                                                           << err;
    }

    // Presses the key on the game's settings dialog, again every few seconds
    // (a busy machine may map the window before it listens), until done() or
    // about 90 seconds have passed.
    template <class TDone> static bool PressOnTheDialogUntil(pid_t pid, const std::string& key, TDone done) {
        for (int i = 0; i < 900; ++i) {
            if (done()) return true;
            if (i % 30 == 0) {
                const std::string command = "w=$(xdotool search --all --onlyvisible --pid " +
                                            std::to_string(pid) +
                                            " --class MirvolanSettings 2>/dev/null | head -1); "
                                            "[ -n \"$w\" ] && timeout 10 xdotool windowfocus --sync $w key " +
                                            key + " >/dev/null 2>&1";
                std::system(command.c_str());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return done();
    }

    // Starts the game; its standard error goes to a file in the folder. A
    // display given replaces DISPLAY ("" unsets it).
    pid_t Start(bool headless, const std::optional<std::string>& display = std::nullopt) {
        pid_t pid = fork();
        if (pid == 0) {
            if (headless)
                setenv("MIRVOLAN_NO_DIALOGS", "1", 1);
            else
                unsetenv("MIRVOLAN_NO_DIALOGS");
            if (display && display->empty())
                unsetenv("DISPLAY");
            else if (display)
                setenv("DISPLAY", display->c_str(), 1);
            FILE* err = std::freopen((Folder.Path() / "stderr.txt").c_str(), "w", stderr);
            if (!err) _exit(120);
            execl(Binary().c_str(), "mirvolan", static_cast<char*>(nullptr));
            _exit(121);
        }
        started_ = pid;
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
    pid_t started_ = -1;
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
    ExpectNoSanitizerReport();
}

TEST_F(ProgramEnd, ATermSignalDuringTheKeyWaitEndsTheProgramWithTheLogWritten) {
    // The saved choice is a window without multisampling: a switch of the
    // screen's mode that a busy machine fails would end in a message box,
    // which is not what this test is about.
    std::ofstream(Folder.Path() / "mirvolan.ini") << "[Startup]\nDisplay = 2\nAntialiasing = 0\n";
    const pid_t pid = Start(false);
    // The settings dialog comes first: it is accepted as a player would,
    // with Enter. Accepting it shows the status window, where the failed
    // start-up then waits for a key.
    ASSERT_TRUE(PressOnTheDialogUntil(pid, "Return", [pid] { return HasVisibleWindow(pid, "^mirvolan$"); }))
        << "the settings dialog was not accepted\n" << DescribeGame(pid);
    // The start-up fails and sits in the key wait, which never ends by itself.
    int status = 0;
    bool waiting = false;
    for (int i = 0; i < 600 && !waiting && waitpid(pid, &status, WNOHANG) == 0; ++i) {
        waiting = StatusWindowAboveGameWindow(pid);
        if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(waiting) << "the program did not wait for a key\n" << DescribeGame(pid);
    kill(pid, SIGTERM);
    status = WaitFor(pid, std::chrono::seconds(60));
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    ExpectAFreshLog();
    ExpectNoSanitizerReport();
}

// With no X display there is no window to show anything in: one line on
// standard error names DISPLAY, the log has it too, and the program ends with 1.
TEST_F(ProgramEnd, WithNoDisplayOneLineNamesDisplayTheLogIsWrittenAndTheProgramEndsWithOne) {
    struct Case {
        std::string Display, Says;
    };
    for (const Case& c :
         {Case{"", "DISPLAY is not set"}, Case{":4242", "X display \":4242\" that DISPLAY names"}}) {
        SCOPED_TRACE("DISPLAY=" + c.Display);
        std::ofstream(Log()) << "Screen Mode and Resolution selected successfully.\n";
        const int status = WaitFor(Start(false, c.Display), std::chrono::seconds(60));
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string err = ReadText(Folder.Path() / "stderr.txt");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.Says), std::string::npos) << err;
        EXPECT_EQ(ReadText(Log()), err) << "the log holds the same line";
        ExpectNoSanitizerReport();
    }
}

// Escape on the settings dialog before any attempt: the program ends at once
// and leaves the log of the earlier run as it was.
TEST_F(ProgramEnd, EscapeOnTheDialogEndsTheProgramAndKeepsTheEarlierLog) {
    const pid_t pid = Start(false);
    int status = -1;
    const bool ended =
        PressOnTheDialogUntil(pid, "Escape", [&] { return waitpid(pid, &status, WNOHANG) == pid; });
    ASSERT_TRUE(ended) << "the dialog did not take Escape";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(Log()), "Screen Mode and Resolution selected successfully.\n");
    ExpectNoSanitizerReport();
}

} // namespace
