// The display modes and the rendering context on SDL, and the settings dialog
// in a real window, on the test run's Xvfb (one mode, the screen's size, refresh 0;
// one test adds another).
#include "frame/DotWindow.h"
#include "platform/Display.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "tests/support/GlobalsGuard.h"
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// A command's standard output.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

std::string Text(const platform::TDisplayMode& m) {
    return std::to_string(m.Width) + "x" + std::to_string(m.Height) + "x" + std::to_string(m.Bits) + "@" +
           std::to_string(m.Refresh);
}

TEST(SdlDisplay, ListsTheDesktopsModeAndSwitchesOnlyToListedOnes) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    platform::TDisplayMode desktop = platform::Display().DesktopMode();
    ASSERT_GT(desktop.Width, 0);
    EXPECT_EQ(desktop.Bits, 32) << "XRGB8888 counts as 32 bits";
    bool listed = false;
    EnumDisplayModes([&](int32_t w, int32_t h, int32_t b, int32_t r) {
        listed = listed || platform::TDisplayMode{w, h, b, r} == desktop;
        return true;
    });
    EXPECT_TRUE(listed);
    EXPECT_TRUE(SetDisplayMode(desktop.Width, desktop.Height, desktop.Bits, desktop.Refresh));
    EXPECT_EQ(platform::Display().CurrentMode(), desktop);
    EXPECT_FALSE(SetDisplayMode(desktop.Width + 16, desktop.Height, desktop.Bits, desktop.Refresh));
    EXPECT_TRUE(SetDisplayMode(0, 0, 0, 0));
}

class SdlContext : public testing::Test {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display";
        Window = platform::CreateSdlWindow();
    }
    void TearDown() override {
        if (Window) Window->Close();
        SetDisplayMode(0, 0, 0, 0);
    }
    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::TMemoryLogSink& Log = Globals.Log;
    std::unique_ptr<platform::IGameWindow> Window;
};

TEST_F(SdlContext, MultisamplingIsGrantedWhereOffered) {
    TDotContext context(*Window); // the temporary window finds OpenGL
    ASSERT_NE(context.TempWindow, nullptr);
    context.Width = 64;
    context.Height = 48;
    context.SetBufferBits(24, 0, 24, 8);
    context.SetIntAttrib(WGL_SAMPLE_BUFFERS_ARB, 1);
    context.SetIntAttrib(WGL_SAMPLES_ARB, 2);
    ASSERT_TRUE(context.InitGL());
    EXPECT_EQ(context.TempWindow, nullptr);
    EXPECT_GE(Window->Granted().Samples, 2);
    EXPECT_EQ(Window->Granted().StencilBits, 8);
    context.MakeCurrent();
    context.PageFlip();
}

// A test of its own: Mesa keeps some memory of a refused multisampled request
// once a multisampled context exists, which LeakSanitizer would count.
TEST_F(SdlContext, MoreSamplesThanOfferedAreRefusedWithTheReason) {
    TDotContext context(*Window, true);
    context.Width = 64;
    context.Height = 48;
    context.SetIntAttrib(WGL_SAMPLE_BUFFERS_ARB, 1);
    context.SetIntAttrib(WGL_SAMPLES_ARB, 8); // more than Mesa's software renderer has
    EXPECT_FALSE(context.InitGL());
    EXPECT_TRUE(Log.Contains("Could not open the OpenGL window: ")) << "with the system's reason";
    EXPECT_FALSE(Window->IsOpen());
}

TEST_F(SdlContext, TheChosenModesWindowCoversTheScreen) {
    platform::TDisplayMode desktop = platform::Display().DesktopMode();
    ASSERT_TRUE(SetDisplayMode(desktop.Width, desktop.Height, desktop.Bits, desktop.Refresh));
    TDotContext context(*Window, true);
    context.Kind = platform::TWindowKind::FullScreenMode;
    context.Width = 320; // the mode decides the size
    context.Height = 200;
    context.SetBufferBits(24, 0, 24, 0);
    ASSERT_TRUE(context.InitGL());
    EXPECT_EQ(Window->ClientWidth(), desktop.Width);
    EXPECT_EQ(Window->ClientHeight(), desktop.Height);
    EXPECT_EQ(platform::Display().ReachedMode(), desktop) << "read back under the open window";
    EXPECT_TRUE(SetDisplayMode(0, 0, 0, 0)) << "the desktop comes back with the window open";
}

// A second mode on the X server (the test run's Xvfb has only the screen's
// own, so every other switch is refused there), added through its output
// "screen" with xrandr. The later tests share the server: however the test
// ends, the desktop's mode is back and the mode gone.
class SdlOtherMode : public SdlContext {
protected:
    static constexpr const char* Name = "mirvolan-800x600";

    void SetUp() override {
        SdlContext::SetUp();
        if (IsSkipped()) return;
        if (RunCommand("command -v xrandr").empty()) GTEST_SKIP() << "no xrandr";
        desktopName_ = ServerMode();
        if (desktopName_ == Name) { // a run killed in the mode: the screen's own is listed first
            desktopName_ = Awk("f { print $1; exit } /^screen / { f = 1 }");
            Xrandr("--output screen --mode " + desktopName_);
        }
        RemoveMode(); // left by a run that was killed
        added_ = Xrandr(std::string("--newmode ") + Name +
                        " 38.25 800 832 912 1024 600 603 607 624 -hsync +vsync");
        if (!added_) GTEST_SKIP() << "xrandr cannot make a mode on this X server";
        if (!Xrandr(std::string("--addmode screen ") + Name))
            GTEST_SKIP() << "this X server has no output \"screen\" (Xvfb's) that takes the mode";
    }
    void TearDown() override {
        SdlContext::TearDown(); // the window closed, the desktop asked back
        if (!added_) return;
        // Only a mode not in use can go: should the desktop's not be back, it is put back here.
        if (!desktopName_.empty() && ServerMode() != desktopName_)
            Xrandr("--output screen --mode " + desktopName_);
        RemoveMode();
        EXPECT_EQ(RunCommand("xrandr --query 2>/dev/null").find(Name), std::string::npos)
            << "the mode is gone";
    }
    static bool Xrandr(const std::string& arguments) {
        return std::system(("xrandr " + arguments + " >/dev/null 2>&1").c_str()) == 0;
    }
    static void RemoveMode() {
        Xrandr(std::string("--delmode screen ") + Name);
        Xrandr(std::string("--rmmode ") + Name);
    }
    // The name of the mode the server's screen is in.
    static std::string ServerMode() { return Awk("/\\*/ { print $1; exit }"); }
    // One line of an awk program's answer on the server's modes.
    static std::string Awk(const std::string& program) {
        std::string line = RunCommand("xrandr --query 2>/dev/null | awk '" + program + "'");
        line.erase(line.find_last_not_of('\n') + 1);
        return line;
    }

    bool added_ = false;
    std::string desktopName_;
};

TEST_F(SdlOtherMode, AFullScreenSwitchToAnotherModeIsReadBackAsThatMode) {
    const platform::TDisplayMode desktop = platform::Display().DesktopMode();
    platform::TDisplayMode other;
    EnumDisplayModes([&](int32_t w, int32_t h, int32_t b, int32_t r) {
        if (w == 800 && h == 600) other = {w, h, b, r};
        return other.Width == 0;
    });
    ASSERT_EQ(other.Width, 800) << "the added mode is listed";
    ASSERT_TRUE(SetDisplayMode(other.Width, other.Height, other.Bits, other.Refresh));
    TDotContext context(*Window, true);
    context.Kind = platform::TWindowKind::FullScreenMode;
    context.SetBufferBits(24, 0, 24, 0);
    ASSERT_TRUE(context.InitGL());
    EXPECT_EQ(Text(platform::Display().ReachedMode()), Text(other)) << "the mode the switch reached";
    EXPECT_EQ(Text(platform::Display().DesktopMode()), Text(desktop)) << "the desktop's own mode is another";
    EXPECT_EQ(ServerMode(), Name) << "the X server is in it";
    // With no window manager to make it full screen, the window is where it was made.
    EXPECT_EQ(RunCommand("xwininfo -root -children | awk '/\"" + context.Caption +
                         "\": / { print $(NF-1); exit }'"),
              "800x600+0+0\n")
        << "the window covers the screen in its mode";

    EXPECT_TRUE(SetDisplayMode(0, 0, 0, 0));
    EXPECT_EQ(Text(platform::Display().ReachedMode()), Text(desktop))
        << "the desktop is back, the window open";
    EXPECT_EQ(ServerMode(), desktopName_);
}

// The program as a player starts it: the dialog comes up, Enter accepts it,
// the game window runs its frames, and the choices are in the settings file.
TEST(SettingsDialogWindow, AcceptingItStartsTheGameAndSavesTheChoices) {
    const fs::path bin = fs::path(MIRVOLAN_BINARY_DIR);
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    if (!fs::exists(bin / "mirvolan") || !fs::exists(bin / "Meshes/sprites.txt"))
        GTEST_SKIP() << "no game built";
    if (RunCommand("command -v xdotool").empty()) GTEST_SKIP() << "no xdotool";

    // A folder of its own, so the settings and the log of this run go there.
    testsupport::TTempFolder folder("dialogrun");
    fs::copy_file(bin / "mirvolan", folder.Path() / "mirvolan");
    for (const char* data : {"Meshes", "Textures", "sounds"})
        if (fs::exists(bin / data)) fs::create_directory_symlink(bin / data, folder.Path() / data);
    const std::string game = (folder.Path() / "mirvolan").string();
    const std::string pidFile = (folder.Path() / "pid").string();
    std::system(("env -u MIRVOLAN_NO_DIALOGS SDL_AUDIODRIVER=dummy timeout -k 5 120 '" + game +
                 "' >/dev/null 2>&1 & echo $! > '" + pidFile + "'")
                    .c_str());
    // Whatever the test finds, the game goes at the end: timeout hands the
    // signal on to it, and kills it if it lingers.
    struct Stop {
        std::string PidFile;
        ~Stop() {
            std::ifstream pid(PidFile);
            std::string timeoutPid;
            pid >> timeoutPid;
            if (!timeoutPid.empty()) RunCommand("kill -TERM " + timeoutPid + " 2>/dev/null");
        }
    } stop{pidFile};

    std::string dialog = RunCommand(
        "timeout 30 xdotool search --sync --onlyvisible --class MirvolanSettings 2>/dev/null | head -1");
    ASSERT_FALSE(dialog.empty()) << "the dialog did not come up";
    dialog.erase(dialog.find_last_not_of("\n") + 1);

    std::string caption;
    for (int i = 0; i < 300 && caption.rfind("Mirvolan -- ", 0) != 0; ++i) {
        // Enter until the dialog has taken it (a busy machine may map the
        // window before it listens).
        if (i % 40 == 0 &&
            !RunCommand("xdotool search --onlyvisible --class MirvolanSettings 2>/dev/null").empty())
            RunCommand("timeout 10 xdotool windowfocus --sync " + dialog + " key Return 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::istringstream names(
            RunCommand("for w in $(xdotool search --class mirvolan 2>/dev/null); do xdotool "
                       "getwindowname $w; done"));
        for (std::string name; std::getline(names, name);)
            if (name.rfind("Mirvolan -- ", 0) == 0) caption = name;
    }

    EXPECT_EQ(caption.rfind("Mirvolan -- ", 0), 0u) << "the game window never showed its frame rate";
    std::ifstream ini(folder.Path() / "mirvolan.ini");
    std::stringstream text;
    text << ini.rdbuf();
    EXPECT_NE(text.str().find("[Startup]"), std::string::npos);
    EXPECT_NE(text.str().find("Resolution"), std::string::npos);
}

} // namespace
