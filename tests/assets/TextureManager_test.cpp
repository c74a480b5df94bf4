// The texture manager without a rendering context: the cache, the file and
// picture checks and the alpha of every mode. Uploads are tested in tests/gl.
#include "assets/TextureManager.h"

#include "platform/Image.h"
#include "tests/support/ImageFiles.h"

#include <cstring>
#include <gtest/gtest.h>

using platform::TPicture;
using testsupport::TColour;

namespace {

std::array<uint8_t, 4> Bytes(uint32_t pixel) {
    std::array<uint8_t, 4> b;
    std::memcpy(b.data(), &pixel, 4);
    return b;
}

uint8_t AlphaOf(uint32_t pixel) {
    return Bytes(pixel)[3];
}

TPicture Solid(int32_t w, int32_t h, TColour c) {
    return testsupport::MakePicture(w, h, [=](int32_t, int32_t) { return c; });
}

} // namespace

TEST(ComposeTexturePixels, PixelsKeepTheirColourInRgbaMemoryOrder) {
    const TPicture p = testsupport::MakePicture(2, 2, [](int32_t x, int32_t y) {
        return TColour{uint8_t(10 + x), uint8_t(20 + y), uint8_t(30 + x + y)};
    });
    const std::vector<uint32_t> px = ComposeTexturePixels(p, TPicture(), 0, 30);
    ASSERT_EQ(px.size(), 4u);
    EXPECT_EQ(Bytes(px[0]), (std::array<uint8_t, 4>{10, 20, 30, 255}));
    EXPECT_EQ(Bytes(px[1]), (std::array<uint8_t, 4>{11, 20, 31, 255})) << "second pixel of the top row";
    EXPECT_EQ(Bytes(px[2]), (std::array<uint8_t, 4>{10, 21, 31, 255})) << "first pixel of the second row";
}

TEST(ComposeTexturePixels, ThresholdClearsPixelsWhoseChannelsAllStayAtOrBelowIt) {
    const struct {
        TColour colour;
        int32_t threshold;
        uint8_t alpha;
    } cases[] = {
        {{30, 30, 30}, 30, 0}, {{31, 0, 0}, 30, 255}, {{0, 31, 0}, 30, 255},     {{0, 0, 31}, 30, 255},
        {{0, 0, 0}, 30, 0},    {{0, 0, 0}, -1, 255},  {{255, 255, 255}, 255, 0},
    };
    for (const auto& c : cases) {
        const std::vector<uint32_t> px =
            ComposeTexturePixels(Solid(1, 1, c.colour), TPicture(), 2, c.threshold);
        EXPECT_EQ(AlphaOf(px[0]), c.alpha) << int(c.colour[0]) << "," << int(c.colour[1]) << ","
                                           << int(c.colour[2]) << " threshold " << c.threshold;
    }
}

TEST(ComposeTexturePixels, MaskGivesItsBlueAsAlphaAndNeverReadsBeyondItself) {
    const TPicture picture = Solid(4, 2, {100, 100, 100});
    const TPicture mask = testsupport::MakePicture(4, 2, [](int32_t x, int32_t y) {
        return TColour{7, 9, uint8_t(x * 60 + y)};
    });
    std::vector<uint32_t> px = ComposeTexturePixels(picture, mask, 1, 0);
    EXPECT_EQ(AlphaOf(px[0]), 0);
    EXPECT_EQ(AlphaOf(px[3]), 180);
    EXPECT_EQ(AlphaOf(px[4 + 2]), 121);
    EXPECT_EQ(Bytes(px[5])[0], 100) << "the colour comes from the picture, not the mask";

    // A mask smaller than its picture covers what it can; the rest stays opaque.
    const TPicture small = Solid(2, 1, {0, 0, 50});
    px = ComposeTexturePixels(picture, small, 1, 0);
    EXPECT_EQ(AlphaOf(px[0]), 50);
    EXPECT_EQ(AlphaOf(px[1]), 50);
    EXPECT_EQ(AlphaOf(px[2]), 255);
    EXPECT_EQ(AlphaOf(px[4]), 255);
    // No mask at all (a mode 1 texture whose mask was not there) is opaque.
    px = ComposeTexturePixels(picture, TPicture(), 1, 0);
    for (uint32_t p : px) EXPECT_EQ(AlphaOf(p), 255);
    // Modes 0 and 2 ignore a mask handed in; unknown modes are opaque.
    for (uint8_t mode : {0, 2, 3, 255}) {
        px = ComposeTexturePixels(picture, Solid(4, 2, {0, 0, 0}), mode, 30);
        EXPECT_EQ(AlphaOf(px[0]), 255) << "mode " << int(mode);
    }
}

class TextureFolder : public testing::Test {
protected:
    testsupport::TTempFolder Folder{"textures"};
    TTextureManager Manager{Folder.Base()};
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        testsupport::WriteBytes(Folder.Path() / "Textures" / "Game" / name, bytes);
    }
};

TEST_F(TextureFolder, ACachedNameIsAnsweredInAnyCaseWithoutLookingForTheFile) {
    auto wall = std::make_unique<TGameTexture>();
    wall->Name = "WALL";
    TGameTexture* cached = wall.get();
    Manager.Textures.push_back(std::move(wall));

    EXPECT_EQ(Manager.LoadTexture("x", "none.bmp", "", 0, 30), nullptr);
    EXPECT_EQ(Manager.LastError, 2);
    // No file of that name exists: the cache answers, and the last error is cleared.
    EXPECT_EQ(Manager.LoadTexture("wall", "nowhere.bmp", "nomask.bmp", 2, 30), cached);
    EXPECT_EQ(Manager.LastError, 0);
    EXPECT_EQ(Manager.FindTexture("Wall"), cached);
    EXPECT_EQ(Manager.FindTexture("WALLS"), nullptr);
    EXPECT_EQ(Manager.FindTexture("logo"), nullptr) << "a name never loaded";
    EXPECT_EQ(Manager.Textures.size(), 1u);
}

TEST_F(TextureFolder, FailuresAnswerNothingWithTheirLastError) {
    Write("Paletted.bmp", testsupport::Bitmap8(2, 2, {{0, 0, 0}, {255, 255, 255}}, {0, 1, 1, 0}));
    Write("Wide.bmp", testsupport::Bitmap32(Solid(2, 2, {1, 2, 3})));
    Write("Glow.png", testsupport::Bitmap24(Solid(2, 2, {1, 2, 3})));
    Write("Good.bmp", testsupport::Bitmap24(Solid(2, 2, {1, 2, 3})));
    const struct {
        const char* file;
        uint8_t lastError;
    } cases[] = {
        {"missing.bmp", 2},  {"", 2}, // a list entry without a file names only the folder
        {"paletted.BMP", 0},          // 8 bits
        {"wide.bmp", 0},              // 32 bits
        {"glow.png", 0},              // no reader for the extension
        {"textures.ini", 2},          // not there either
        {"good.bmp", 1},              // usable, but no rendering context gives no texture object
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Manager.LoadTexture("T", c.file, "", 0, 30), nullptr);
        EXPECT_EQ(Manager.LastError, c.lastError);
    }
    EXPECT_TRUE(Manager.Textures.empty());
}

TEST_F(TextureFolder, UndecodablePictureOrMaskRaisesTheImageError) {
    Write("good.bmp", testsupport::Bitmap24(Solid(2, 2, {1, 2, 3})));
    Write("broken.bmp", {'B', 'M', 1, 2, 3});
    Write("broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'});
    EXPECT_THROW(Manager.LoadTexture("a", "broken.bmp", "", 0, 30), platform::EImageError);
    EXPECT_THROW(Manager.LoadTexture("b", "broken.jpg", "", 0, 30), platform::EImageError);
    EXPECT_THROW(Manager.LoadTexture("c", "good.bmp", "broken.jpg", 0, 30), platform::EImageError);
    // A mask named but not there is no error: the texture just has no mask.
    EXPECT_EQ(Manager.LoadTexture("d", "good.bmp", "nomask.bmp", 1, 30), nullptr);
    EXPECT_EQ(Manager.LastError, 1) << "got as far as asking for a texture object";
    EXPECT_TRUE(Manager.Textures.empty());
}
