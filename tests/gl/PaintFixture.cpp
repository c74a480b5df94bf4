#include "tests/gl/PaintFixture.h"

#include "frame/DotUtils.h"

#include <GL/glu.h>
#include <cmath>

namespace testsupport {

void PaintFixture::SetUp() {
    GLTestWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A start-up that fails would otherwise end the test program.
    Shell().ExitProgram = [] { FAIL() << "the start-up ended the program"; };
    Choices.DisplayMode = 2;
    Choices.ScreenWidth = Width;
    Choices.ScreenHeight = Height;
    Choices.DisableSoundCheckbox = true;
    // The form opens the test's window again with the game's own bits.
    Proxy = std::make_unique<TNoSwapWindow>(*Window, Width, Height);
    if (DataFolder.empty()) {
        // The game needs its font to start; the rest of its data the tests make.
        Folder.CopyFromBuild("Textures/Fonts/Font.bmp");
        Form = std::make_unique<TGameForm>(*Proxy, Choices, Folder.Path());
    } else {
        Form = std::make_unique<TGameForm>(*Proxy, Choices, DataFolder);
    }
    ASSERT_TRUE(Window->HasGL());
    ASSERT_EQ(Window->ClientWidth(), Width);
}

void PaintFixture::TearDown() {
    Form.reset();
    Proxy.reset();
    GLTestWindow::TearDown();
}

void PaintFixture::GameCamera() {
    TGameState& g = World();
    g.CameraPos = {0, 100, 0};
    g.CameraPitch = -60;
    g.CameraYaw = 180;
    g.ShakeTimer = 0;
}

std::array<int32_t, 2> PaintFixture::ScreenOf(float x, float y, float z) {
    GLdouble model[16], projection[16];
    for (int i = 0; i < 16; ++i) model[i] = World().ViewMatrix[static_cast<size_t>(i)];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4] = {0, 0, Width, Height};
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    return {static_cast<int32_t>(std::lround(wx)), static_cast<int32_t>(std::lround(Height - 1 - wy))};
}

} // namespace testsupport
