/*
 * Opens a GL window for each test and reads its pixels back for checks on colour. SetUp clears the
 * back buffer to black, the test draws, and the read methods fetch from that buffer before any
 * swap. GL counts rows from the bottom, so PixelAt and MeanColour flip y, while ReadBackBuffer
 * returns the rows bottom first.
 */
#include "tests/support/GLTestWindow.h"

#include <cstdlib>

namespace testsupport {

void GLTestWindow::SetUp() {
    const char* display = std::getenv("DISPLAY");
    // The skip returns from SetUp with Window still null, which is why TearDown checks it.
    if (!display || !*display) GTEST_SKIP() << "no display for a GL window";
    Window = platform::CreateSdlWindow();
    ASSERT_TRUE(Window->Open("Mirvolan test", Width, Height, platform::TWindowKind::Windowed, Attributes))
        << "could not open a GL window on " << display;
    ASSERT_TRUE(Window->HasGL());
    glViewport(0, 0, Width, Height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLTestWindow::TearDown() {
    if (Window) Window->Close();
    Window.reset();
}

std::vector<uint8_t> GLTestWindow::ReadBackBuffer() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(Width) * Height * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    // Packs rows without padding, to match the buffer size. At the default alignment of 4, a width
    // of 255 would take 768 bytes a row instead of 765.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::array<uint8_t, 3> GLTestWindow::PixelAt(int32_t x, int32_t y) const {
    std::array<uint8_t, 3> c{};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // In a window 256 high, y = 0 reads GL row 255.
    glReadPixels(x, Height - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, c.data());
    return c;
}

// x1 and y1 are exclusive, and an empty rectangle gives zeros. The rectangle must lie inside the
// window, as indices are not checked.
std::array<double, 3> GLTestWindow::MeanColour(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    std::vector<uint8_t> px = ReadBackBuffer();
    std::array<double, 3> sum{};
    long n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            size_t i = (static_cast<size_t>(Height - 1 - y) * Width + x) * 3;
            for (int k = 0; k < 3; ++k) sum[k] += px[i + k];
            ++n;
        }
    if (n > 0)
        for (double& s : sum) s /= static_cast<double>(n);
    return sum;
}

::testing::AssertionResult ColourNear(const std::array<uint8_t, 3>& c, int r, int g, int b, int tolerance) {
    // The tolerance is inclusive: 12 around 100 accepts 88 to 112.
    int want[3] = {r, g, b};
    for (int k = 0; k < 3; ++k)
        if (std::abs(static_cast<int>(c[k]) - want[k]) > tolerance)
            return ::testing::AssertionFailure() << "colour (" << int(c[0]) << ", " << int(c[1]) << ", "
                                                 << int(c[2]) << ") is not near (" << r << ", " << g << ", " << b
                                                 << ")";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
