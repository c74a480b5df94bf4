#include "tests/support/GLTestWindow.h"

#include "platform/Keyboard.h"
#include "tests/support/GlobalsGuard.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

using testsupport::GLTestWindow;

TEST_F(GLTestWindow, ContextClearsAndDrawsIntoTheBackBuffer) {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS); // immediate mode, the left half
    glVertex2f(-1, -1);
    glVertex2f(0, -1);
    glVertex2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    EXPECT_TRUE(testsupport::ColourNear(PixelAt(32, 128), 255, 0, 0));
    EXPECT_TRUE(testsupport::ColourNear(PixelAt(200, 128), 0, 0, 255));
    EXPECT_EQ(Window->ClientWidth(), Width);
}

TEST_F(GLTestWindow, CaptionCanBeChanged) {
    Window->SetCaption("Mirvolan -- 50 fps");
    EXPECT_EQ(Window->Caption(), "Mirvolan -- 50 fps");
}

namespace {

// A window the test can find by its class, to type into with xdotool.
class TypedWindow : public GLTestWindow, public platform::IWindowEvents {
protected:
    void SetUp() override {
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver && std::string(driver) != "x11") GTEST_SKIP() << "keys are typed on X, not " << driver;
        setenv("SDL_VIDEO_X11_WMCLASS", "mirvolan_keys", 1);
        GLTestWindow::SetUp();
        unsetenv("SDL_VIDEO_X11_WMCLASS");
    }
    void OnKeyDown(int32_t vk) override { Downs.insert(vk); }
    void OnKeyUp(int32_t vk) override { Ups.insert(vk); }
    void OnKeyPress(char ch) override { Presses.insert(ch); }

    // The presses stay in the one key table otherwise.
    testsupport::GlobalsGuard Globals;
    std::set<int32_t> Downs, Ups;
    std::set<char> Presses;
};

} // namespace

// The key bindings are stored as Windows virtual-key codes, so the codes the
// window reports for real keys are what the settings file means.
TEST_F(TypedWindow, RealKeysReportTheirVirtualKeyCodesAndCharacters) {
    const std::set<int32_t> codes = {65, 53, 113, 38, 27, 13, 32, 188, 17, 16};
    std::atomic<bool> done{false};
    std::thread typist([&] {
        for (int attempt = 0; attempt < 40 && !done; ++attempt) {
            // Bounded: a window that never appears on X (another video driver) must not hang the test.
            std::system("timeout -k 1 5 xdotool search --sync --class mirvolan_keys windowfocus --sync"
                        " key a 5 F2 Up Escape Return space comma Control_L Shift_R >/dev/null 2>&1");
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    for (int i = 0; i < 1000 && (Downs != codes || Ups != codes); ++i) {
        Window->PumpEvents(*this);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    done = true;
    typist.join();

    EXPECT_EQ(Downs, codes) << "Shift and Ctrl come as their generic codes";
    EXPECT_EQ(Ups, codes);
    EXPECT_EQ(Presses, (std::set<char>{'a', '5', 27, '\r', ' ', ','}));
    // The table kept each side of a modifier and its generic code; every key
    // is up again, and its press waits to be asked about once.
    for (int32_t vk : {65, 113, 162, 17, 161, 16}) {
        EXPECT_FALSE(platform::Keys().IsDown(vk)) << vk;
        EXPECT_EQ(platform::Keys().GetAsyncKeyState(vk), 1) << vk;
    }
    EXPECT_EQ(platform::Keys().GetAsyncKeyState(163), 0) << "the right Ctrl was never pressed";
}
