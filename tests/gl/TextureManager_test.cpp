// Textures uploaded into a real rendering context, checked through GL queries
// and by drawing them.
#include "assets/TextureManager.h"

#include "platform/Image.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/GlobalsGuard.h"
#include "tests/support/ImageFiles.h"
#include "world/GameState.h"

#include <cstring>
#include <fstream>

using testsupport::ColourNear;
using testsupport::TColour;

namespace {

// Gives each test a temporary folder for picture files, a texture manager reading from it and a GL
// window to draw in. A test writes its pictures, loads them by name, then reads the result back
// through GL queries, the kept Pixels or the drawn window. Queries and drawing act on whichever
// texture is bound, so they rely on LoadTexture leaving the new one bound.
class GLTextures : public testsupport::GLTestWindow {
protected:
    // Must stay above Manager, whose initialiser reads Folder.Base(); members are built in the
    // order they are declared.
    testsupport::TTempFolder Folder{"gltextures"};
    TTextureManager Manager{Folder.Base()};

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        testsupport::WriteBytes(Folder.Path() / "Textures" / "Game" / name, bytes);
    }
    // Starting at 0 makes a failed query visible, since none of the values the tests expect is 0.
    GLint TexParameter(GLenum name) {
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
        return v;
    }
    // Draws the bound texture over the whole window, its top row at the top.
    void DrawTextured(bool blend) {
        // With both matrices at identity, the corners at -1 and 1 are the edges of the viewport.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        if (blend) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // GL_REPLACE takes colour and alpha from the texel alone, so a current colour left by
        // other drawing cannot tint the result.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBegin(GL_QUADS);
        // Texture row 0 is the first row uploaded, so t = 0 goes with y = 1 to put it at the top.
        glTexCoord2f(0, 0);
        glVertex2f(-1, 1);
        glTexCoord2f(1, 0);
        glVertex2f(1, 1);
        glTexCoord2f(1, 1);
        glVertex2f(1, -1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, -1);
        glEnd();
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
    }
    void ClearTo(float r, float g, float b) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

// Four different colours, so a flip, a mirroring or a swap of red and blue each changes what a
// corner shows. For example (3, 0) is right and not bottom, giving green.
TColour Quadrant(int32_t x, int32_t y) {
    const bool right = x >= 2, bottom = y >= 2;
    if (!bottom) return right ? TColour{0, 255, 0} : TColour{255, 0, 0};
    return right ? TColour{255, 255, 0} : TColour{0, 0, 255};
}

} // namespace

TEST_F(GLTextures, UploadIsOneRgbaLevelWithRepeatNearestAndLinear) {
    const platform::TPicture source = testsupport::MakePicture(4, 4, Quadrant);
    Write("Wall.bmp", testsupport::Bitmap24(source));
    // The file was written as Wall.bmp and is asked for as WALL.BMP, so this also needs a file
    // lookup that ignores case.
    TGameTexture* wall = Manager.LoadTexture("wall", "WALL.BMP", "", 0, 30);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(Manager.LastError, 0);
    EXPECT_EQ(wall->Name, "WALL");
    EXPECT_EQ(wall->Width, 4);
    EXPECT_EQ(wall->Height, 4);
    ASSERT_NE(wall->GLTexture, 0u);
    EXPECT_TRUE(glIsTexture(wall->GLTexture));

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), wall->GLTexture) << "left bound";
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    // level1 starts at -1 so that the 0 expected below must come from the query: GL reports width
    // 0 for a level that was never specified.
    GLint w = 0, h = 0, format = 0, level1 = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(format, GL_RGBA);
    EXPECT_EQ(level1, 0) << "no mipmaps";

    // What GL holds is the kept Pixels, byte for byte.
    std::vector<uint32_t> texels(16);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    ASSERT_EQ(wall->Pixels.size(), 16u);
    // 16 texels of 4 bytes each make the 64 bytes compared.
    EXPECT_EQ(std::memcmp(texels.data(), wall->Pixels.data(), 64), 0);

    DrawTextured(false);
    EXPECT_TRUE(ColourNear(PixelAt(64, 64), 255, 0, 0)) << "top left";
    EXPECT_TRUE(ColourNear(PixelAt(192, 64), 0, 255, 0)) << "top right";
    EXPECT_TRUE(ColourNear(PixelAt(64, 192), 0, 0, 255)) << "bottom left";
    EXPECT_TRUE(ColourNear(PixelAt(192, 192), 255, 255, 0)) << "bottom right";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTextures, MaskOverridesTheModeAndThresholdClearsTheDarkPixels) {
    // Red picture; the mask's blue is 255 on the left half and 0 on the right.
    Write("red.bmp", testsupport::Bitmap24(testsupport::MakePicture(4, 4, [](int32_t, int32_t) {
              return TColour{255, 0, 0};
          })));
    Write("half.bmp", testsupport::Bitmap24(testsupport::MakePicture(4, 4, [](int32_t x, int32_t) {
              return TColour{0, 0, uint8_t(x < 2 ? 255 : 0)};
          })));
    // Dark grey at the top, red at the bottom (lossy, so away from the threshold).
    Write("dark.jpg", testsupport::Jpeg(testsupport::MakePicture(16, 16, [](int32_t, int32_t y) {
              return y < 8 ? TColour{16, 16, 16} : TColour{200, 0, 0};
          })));

    for (uint8_t mode : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode));
        // A new manager for each mode, because a second load of "masked" from the same one would
        // return the first texture and ignore the mode.
        TTextureManager manager(Folder.Base());
        // Mode 2 by itself would clear every pixel here, as even red's 255 is below the threshold
        // of 300. The left half staying red therefore shows that the mask alone decides.
        TGameTexture* masked = manager.LoadTexture("masked", "red.bmp", "HALF.bmp", mode, 300);
        ASSERT_NE(masked, nullptr);
        ClearTo(0, 1, 0);
        DrawTextured(true);
        EXPECT_TRUE(ColourNear(PixelAt(64, 128), 255, 0, 0));
        EXPECT_TRUE(ColourNear(PixelAt(192, 128), 0, 255, 0)) << "the mask's clear half shows the background";
    }

    // With no mask, mode 2 compares the channels with 30: the grey at 16 becomes clear, while the
    // red at 200 stays opaque.
    TGameTexture* dark = Manager.LoadTexture("dark", "dark.jpg", "", 2, 30);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->Width, 16);
    ClearTo(0, 0, 1);
    DrawTextured(true);
    EXPECT_TRUE(ColourNear(PixelAt(128, 64), 0, 0, 255))
        << "all channels at or below the threshold are clear";
    EXPECT_TRUE(ColourNear(PixelAt(128, 192), 200, 0, 0, 20));
}

TEST_F(GLTextures, SecondLoadOfANameReadsNoFile) {
    Write("Wall.bmp", testsupport::Bitmap24(testsupport::MakePicture(2, 2, [](int32_t, int32_t) {
              return TColour{1, 2, 3};
          })));
    TGameTexture* first = Manager.LoadTexture("Wall", "wall.bmp", "", 0, 30);
    ASSERT_NE(first, nullptr);
    std::filesystem::remove_all(Folder.Path() / "Textures");
    // The name matches whatever its case, and the different mode is ignored: the same pointer
    // comes back although the file is gone.
    EXPECT_EQ(Manager.LoadTexture("WALL", "wall.bmp", "", 2, 30), first);
    EXPECT_EQ(Manager.LastError, 0);
    // A new name has to read the file, so it fails; the size check below shows that a failed load
    // leaves no entry behind.
    EXPECT_EQ(Manager.LoadTexture("other", "wall.bmp", "", 0, 30), nullptr);
    EXPECT_EQ(Manager.LastError, 2);
    ASSERT_EQ(Manager.Textures.size(), 1u);
    EXPECT_EQ(Manager.FindTexture("wall"), first);
}

TEST_F(GLTextures, TheTextureListsKeysChooseEachTexturesAlpha) {
    testsupport::GlobalsGuard globals;
    // One pixel at 25 and one at 35: a threshold of 30 clears only the first.
    Write("pic.bmp", testsupport::Bitmap24(testsupport::MakePicture(2, 1, [](int32_t x, int32_t) {
              return x == 0 ? TColour{25, 25, 25} : TColour{35, 0, 0};
          })));
    // The stream is a temporary, closed at the end of this statement, so the list is fully written
    // before LoadTextures reads it.
    std::ofstream(Folder.Path() / "Textures" / "Game" / "Textures.ini", std::ios::binary)
        << "[Wall.bmp]\ntexture=pic.bmp\n"
           "[GLOW]\ntexture=pic.bmp\nselfmasked = true\n"
           "[Dim]\ntexture=pic.bmp\nselfmasked=TRUE\nSelfMaskThreshold=40\n"
           "[Odd]\ntexture=pic.bmp\nselfmasked=yes\n";
    TGameState world(Folder.Base(), 0);
    ASSERT_EQ(world.LoadTextures(), 0);
    struct Case {
        const char* name;
        // With a threshold of 40 both pixels clear, as 25 and 35 are under it. At 30 the second
        // stays opaque, because one channel above the threshold is enough even though its green
        // and blue are 0.
        uint8_t alpha[2]; // of the pixel at 25 and the one at 35
    } cases[] = {
        {"WALL", {255, 255}}, // opaque: no self-masking and no alpha file
        {"GLOW", {0, 255}},   // "true" in lower case self-masks too, at 30
        {"DIM", {0, 0}},      // at the threshold it names
        {"ODD", {255, 255}},  // only "true" self-masks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TGameTexture* t = world.Textures->FindTexture(c.name);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->Pixels.size(), 2u);
        // The colour is compared along with the alpha: a cleared pixel keeps its 25, 25, 25 and
        // only its alpha drops to 0.
        EXPECT_EQ(t->Pixels[0], PackRGBA(25, 25, 25, c.alpha[0]));
        EXPECT_EQ(t->Pixels[1], PackRGBA(35, 0, 0, c.alpha[1]));
    }
}
