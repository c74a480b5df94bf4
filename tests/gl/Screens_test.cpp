// The attract and menu screens, the head-up display and the Payload Bay in a
// real window: one frame of each at a known time, read back from the buffer.
#include "assets/TextureManager.h"
#include "assets/TrueType.h"
#include "tests/gl/PaintFixture.h"
#include "world/typedefs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using testsupport::ColourNear;

namespace {

class ScreensTest : public testsupport::PaintFixture {
protected:
    ScreensTest() {
        Width = 640;
        Height = 480;
    }
    void SetUp() override {
        PaintFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameCamera();
        Clock.Ticks = 50000;
    }
    void Dump(const std::string& name) {
        if (!std::getenv("MIRVOLAN_DUMP_SCREENS")) return;
        std::vector<uint8_t> px = ReadBackBuffer();
        FILE* f = std::fopen(("/tmp/" + name + ".ppm").c_str(), "wb");
        std::fprintf(f, "P6 %d %d 255\n", Width, Height);
        for (int y = Height - 1; y >= 0; --y) std::fwrite(&px[static_cast<size_t>(y) * Width * 3], 1, Width * 3, f);
        std::fclose(f);
    }
    std::array<uint8_t, 3> OverlayPixel(float x, float y) {
        const TOverlayRect& r = Form->Overlay;
        return PixelAt(static_cast<int32_t>((x - r.Left) / r.Width * Width),
                       static_cast<int32_t>((r.Top - y) / r.Height * Height));
    }
};

} // namespace

TEST_F(ScreensTest, Scroller) {
    Form->Decode();
    World().State = TextScroller;
    World().ComputeViewVolume(World().CameraPos, World().CameraPitch);
    Form->ScrollPos = 60;
    Form->FormPaint();
    Dump("scroller");
}

