// The toolkit's connection to the X display, as the program opens it. The
// test reaches that connection the way the layer does, through the toolkit's
// own header: what it checks is the toolkit's handling of the server's answers.
#include "platform/LogWindow.h"

#include <gtest/gtest.h>

#include <FL/x.H>
#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

// A fresh process each time (the display is opened once per process and the
// locale is the process's): the threadsafe style runs the test's body in a
// new copy of the test program.
TEST(ToolkitDisplayDeathTest, ARefusedRequestIsOnlyAWarningAndTheCharacterTypeFollowsLang) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LC_ALL");
            unsetenv("LC_CTYPE");
            const std::string problem = platform::OpenToolkitDisplay();
            if (!problem.empty()) {
                std::fprintf(stderr, "%s\n", problem.c_str());
                std::_Exit(3);
            }
            std::unique_ptr<platform::ILogWindow> status = platform::CreateFltkLogWindow();
            status->Show();
            // Focus on a window that has gone, as a late focus request meets
            // it: the server answers BadWindow.
            Window gone = XCreateSimpleWindow(fl_display, RootWindow(fl_display, fl_screen), 0, 0, 8, 8, 0, 0, 0);
            XDestroyWindow(fl_display, gone);
            XSetInputFocus(fl_display, gone, RevertToParent, CurrentTime);
            XSync(fl_display, False);
            status->Hide();
            std::fprintf(stderr, "still here, LC_CTYPE=%s\n", std::setlocale(LC_CTYPE, nullptr));
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "still here, LC_CTYPE=C.UTF-8");
}

} // namespace
