#include "tests/support/GLTestWindow.h"

#include "platform/Keyboard.h"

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
