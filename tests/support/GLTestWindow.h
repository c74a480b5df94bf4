#pragma once
// A real window with an OpenGL context for tests that look at pixels. Runs on
// the test run's Xvfb (DISPLAY); without a display the test is skipped.
#include "platform/Window.h"

#include <GL/gl.h>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace testsupport {

class GLTestWindow : public testing::Test {
protected:
    // Size of the test window; a test class may set these before SetUp runs.
    int32_t Width = 256, Height = 256;
    platform::TGLAttributes Attributes;

    void SetUp() override;
    void TearDown() override;

    // Reads the back buffer (before any swap: the front buffer reads black on llvmpipe).
    std::vector<uint8_t> ReadBackBuffer() const;
    // The RGB colour at (x, y), y counted from the top of the window.
    std::array<uint8_t, 3> PixelAt(int32_t x, int32_t y) const;
    // The mean colour of a rectangle, y from the top.
    std::array<double, 3> MeanColour(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

    std::unique_ptr<platform::IGameWindow> Window;
};

// True when every channel of c is within tolerance of the expected value.
::testing::AssertionResult ColourNear(const std::array<uint8_t, 3>& c, int r, int g, int b, int tolerance = 12);

} // namespace testsupport
