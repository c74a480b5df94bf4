// The bitmap font's texture in a real rendering context.
#include "assets/FontManager.h"

#include "platform/Image.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/ImageFiles.h"

#include <cstring>

using testsupport::ColourNear;
using testsupport::TColour;

namespace {

// 64 x 32, cells of 16 x 16, four per row, glyphs 'A' and 'B'. A's cell is
// green; B's cell is red on its left half and black on its right; one pixel
// of B's cell is the darkest grey.
platform::TPicture FontPicture() {
    platform::TPicture p = testsupport::MakePicture(64, 32, [](int32_t x, int32_t y) {
        if (y < 16 && x < 16) return TColour{0, 200, 0};
        if (y < 16 && x < 24) return TColour{220, 0, 0};
        return TColour{0, 0, 0};
    });
    const uint8_t header[7][2] = {{2, 0}, {16, 0}, {16, 0}, {4, 0}, {0, 0}, {'A', 0}, {'B', 0}};
    for (int x = 0; x < 7; ++x) {
        p.Rgb[x * 3] = header[x][0];
        p.Rgb[x * 3 + 1] = header[x][1];
        p.Rgb[x * 3 + 2] = 0;
    }
    uint8_t* grey = p.Rgb.data() + (20 * 64 + 40) * 3;
    grey[0] = grey[1] = grey[2] = 1;
    return p;
}

class GLFont : public testsupport::GLTestWindow {};

} // namespace

TEST_F(GLFont, TextureDrawsAGlyphWithBlackClear) {
    testsupport::TTempFolder folder("glfont");
    testsupport::WriteBytes(folder.Path() / "Textures" / "Fonts" / "Font.bmp",
                            testsupport::Bitmap24(FontPicture()));
    TFontLoader font(folder.Base() + "Textures\\Fonts\\Font.bmp");
    ASSERT_EQ(font.LoadResult, FontLoaded);
    ASSERT_NE(font.GLTexture, 0u);
    EXPECT_TRUE(glIsTexture(font.GLTexture));

    GLint v = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &v);
    EXPECT_EQ(GLuint(v), font.GLTexture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v);
    EXPECT_EQ(v, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v);
    EXPECT_EQ(v, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, GL_NEAREST_MIPMAP_LINEAR) << "filters are left to the drawing code";

    std::vector<uint8_t> texels(64 * 32 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    auto texel = [&](int x, int y) { return texels.data() + (y * 64 + x) * 4; };
    EXPECT_EQ(texel(60, 30)[3], 0) << "black is clear";
    EXPECT_EQ(texel(40, 20)[3], 255) << "(1, 1, 1) stays opaque";
    EXPECT_EQ(texel(18, 5)[0], 220);
    EXPECT_EQ(texel(18, 5)[3], 255);

    // B's cell across the window, the way the screens draw a character.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const uint8_t b = 'B';
    glBegin(GL_QUADS);
    glTexCoord2d(font.CharU0(b), font.CharV1(b));
    glVertex2f(-1, -1);
    glTexCoord2d(font.CharU1(b), font.CharV1(b));
    glVertex2f(1, -1);
    glTexCoord2d(font.CharU1(b), font.CharV0(b));
    glVertex2f(1, 1);
    glTexCoord2d(font.CharU0(b), font.CharV0(b));
    glVertex2f(-1, 1);
    glEnd();
    // Sixteen texels across: the last column of A's cell, eight red, seven clear.
    EXPECT_TRUE(ColourNear(PixelAt(4, 128), 0, 200, 0)) << "one texel left of the cell";
    EXPECT_TRUE(ColourNear(PixelAt(80, 128), 220, 0, 0));
    EXPECT_TRUE(ColourNear(PixelAt(80, 2), 220, 0, 0)) << "the header row is part of the picture";
    EXPECT_TRUE(ColourNear(PixelAt(220, 128), 0, 0, 255)) << "black shows the background";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
