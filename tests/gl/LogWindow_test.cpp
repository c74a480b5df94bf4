// The status window on a real screen: the test run's Xvfb (DISPLAY).
#include "frame/Logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

bool HaveXdotool() {
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// The first line a shell command prints.
std::string FirstLineOf(const std::string& command) {
    std::string line;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, pipe)) line = buffer;
        pclose(pipe);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// Passes everything on to the real window, noting the keys it reports, and
// hides it when told to give up so that a wait cannot outlast a broken test.
class TWatchedWindow : public platform::ILogWindow, private platform::ILogWindowEvents {
public:
    explicit TWatchedWindow(std::unique_ptr<platform::ILogWindow> real) : real_(std::move(real)) {
        real_->SetListener(this);
    }
    void SetListener(platform::ILogWindowEvents* listener) override { listener_ = listener; }
    void Show() override { real_->Show(); }
    void Hide() override { real_->Hide(); }
    bool IsShown() const override { return real_->IsShown(); }
    void BringToFront() override { real_->BringToFront(); }
    void SendToBack() override { real_->SendToBack(); }
    void AppendLine(const std::string& text) override { real_->AppendLine(text); }
    void ReplaceLine(int32_t index, const std::string& text) override { real_->ReplaceLine(index, text); }
    std::string Text() const override { return real_->Text(); }
    void PumpEvents() override {
        real_->PumpEvents();
        if (GiveUp) real_->Hide();
    }
    std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& filter) override {
        return std::nullopt;
    }

    std::string Keys;
    std::atomic<bool> GiveUp{false};

private:
    void OnKeyPress(char ch) override {
        Keys += ch;
        if (listener_) listener_->OnKeyPress(ch);
    }
    void OnClose() override {
        if (listener_) listener_->OnClose();
    }

    std::unique_ptr<platform::ILogWindow> real_;
    platform::ILogWindowEvents* listener_ = nullptr;
};

class RealLogWindow : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display";
        std::string pattern = (fs::temp_directory_path() / "mirvolan_logwin_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(RealLogWindow, TextDisplayHoldsTheLoggedLines) {
    auto real = platform::CreateFltkLogWindow();
    platform::ILogWindow* view = real.get();
    TLoggerWin win(std::move(real));
    win.SetLogFolder(folder.string());
    win.Show();
    int32_t step = win.Log("Create Game Engine", 0);
    win.Log("Sound file \"Intro1\" missing", 1);
    win.Log("", 0);
    win.AppendToLine(step, "[DONE]", 0);
    view->PumpEvents();
    EXPECT_TRUE(win.IsShown());
    EXPECT_EQ(view->Text(), "Create Game Engine  [DONE]\nWARNING: Sound file \"Intro1\" missing\n");

    if (HaveXdotool()) { // the window is findable by its class and carries its caption
        EXPECT_EQ(FirstLineOf("xdotool search --class mirvolan getwindowname 2>/dev/null"),
                  "Mirvolan - Status");
    }
    win.Close();
    EXPECT_FALSE(win.IsShown());
    EXPECT_TRUE(fs::exists(folder / "MIRVOLAN.LOG"));
}

TEST_F(RealLogWindow, CreateLoggerWinInstallsTheOneWindowAsTheLog) {
    TLoggerWin& win = CreateLoggerWin();
    EXPECT_EQ(&CreateLoggerWin(), &win);
    EXPECT_EQ(&LoggerWin(), &win);
    win.SetLogFolder(folder.string());
    LoggerWin().Log("through the sink", 1);
    EXPECT_EQ(win.Lines(), std::vector<std::string>{"WARNING: through the sink"});
    EXPECT_EQ(LoggerWin().WarningCount(), 1);
}

TEST_F(RealLogWindow, KeyboardEscapeEndsWaitForKeyAndOtherKeysDoNot) {
    if (!HaveXdotool()) GTEST_SKIP() << "no xdotool";
    auto watched = std::make_unique<TWatchedWindow>(platform::CreateFltkLogWindow());
    TWatchedWindow* view = watched.get();
    TLoggerWin win(std::move(watched));
    win.SetLogFolder(folder.string());
    win.Show();
    win.Log("[Press any key to continue]", 0);

    std::atomic<bool> done{false};
    std::thread typist([&] {
        // Keys that give no character come first; they must not end the wait.
        // Escape must end it without closing the window.
        for (int attempt = 0; attempt < 40 && !done; ++attempt) {
            std::system(
                "xdotool search --sync --class mirvolan windowfocus --sync key F1 Left Shift_L Escape "
                ">/dev/null 2>&1");
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        view->GiveUp = true;
    });
    win.WaitForKey();
    done = true;
    typist.join();

    EXPECT_TRUE(win.IsShown()) << "the window closed: by Escape, or by giving up on the keys";
    ASSERT_FALSE(view->Keys.empty());
    EXPECT_EQ(view->Keys.find_first_not_of('\x1b'), std::string::npos) << view->Keys;
    EXPECT_EQ(win.WaitingForKey(), 0);
}

} // namespace

// An exception that nobody catches still leaves through the way out: the
// status window's log names it and is written, and the program ends with 1.
TEST(StatusWindowDeathTest, AnEscapingExceptionWritesTheLogAndEndsWithOne) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    const fs::path folder = fs::temp_directory_path() / ("mirvolan_escape_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    EXPECT_EXIT(
        {
            TLoggerWin& win = CreateLoggerWin();
            win.SetLogFolder(folder.string());
            win.Log("Boot Sequence:", 0);
            // Out of a thread's body, as out of main, an exception ends in terminate.
            std::thread([] { throw std::runtime_error("the dialog broke"); }).join();
        },
        testing::ExitedWithCode(1), "");
    std::ifstream in(folder / "MIRVOLAN.LOG");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str(), "Boot Sequence:\nFATAL: Unexpected error: the dialog broke\n");
    fs::remove_all(folder);
}
