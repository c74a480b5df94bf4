// The bitmap font's grid and pixels without a rendering context; the texture
// itself is tested in tests/gl.
#include "assets/FontManager.h"

#include "platform/Image.h"
#include "tests/support/ImageFiles.h"

#include <cstring>
#include <gtest/gtest.h>

using platform::TPicture;
using testsupport::TColour;

namespace {

// A font picture: the header row from the values given, everything else grey.
struct TFontHeader {
    uint8_t Glyphs = 0;
    // Each of these is spread over two colour channels of one pixel, the low byte in red and the
    // high byte in green.
    uint16_t CellWidth = 0, CellHeight = 0, CellsPerRow = 0, Reserved = 0;
    std::vector<uint8_t> Codes;
};

// Lays the header out along the first pixel row: the glyph count at x = 0, the four words at x = 1
// to 4 and the character codes from x = 5. A complete header therefore needs a width of 5 plus the
// number of glyphs.
TPicture FontPicture(int32_t w, int32_t h, const TFontHeader& header) {
    TPicture p = testsupport::MakePicture(w, h, [](int32_t, int32_t) { return TColour{90, 90, 90}; });
    auto set = [&](int32_t x, uint8_t r, uint8_t g) {
        // Values past the right edge are dropped, which lets the tests build pictures too narrow
        // for their own header.
        if (x >= w) return;
        uint8_t* c = p.Rgb.data() + static_cast<size_t>(x) * 3;
        c[0] = r;
        c[1] = g;
        c[2] = 77; // blue is never read
    };
    set(0, header.Glyphs, 0);
    const uint16_t words[4] = {header.CellWidth, header.CellHeight, header.CellsPerRow, header.Reserved};
    // For example, 300 is stored as red 44 and green 1, as 44 + 256 x 1 = 300.
    for (int i = 0; i < 4; ++i) set(1 + i, uint8_t(words[i] & 0xFF), uint8_t(words[i] >> 8));
    for (size_t k = 0; k < header.Codes.size(); ++k) set(5 + int32_t(k), header.Codes[k], 0);
    return p;
}

// Gives n consecutive character codes; past 255 they wrap round to 0.
std::vector<uint8_t> Codes(size_t n, uint8_t first) {
    std::vector<uint8_t> c(n);
    for (size_t i = 0; i < n; ++i) c[i] = uint8_t(first + i);
    return c;
}

} // namespace

TEST(FontGrid, CellsFollowTheGridRowByRow) {
    // 256 x 256, 16 x 16 cells, 16 per row, glyphs for the codes 32 up.
    TFontLoader font;
    // The codes run from 32 to 71, so '~' (126), looked up further down, has no glyph.
    ASSERT_EQ(font.ReadGrid(FontPicture(256, 256, {40, 16, 16, 16, 999, Codes(40, 32)})), FontLoaded);
    EXPECT_EQ(font.GlyphCount, 40);
    EXPECT_EQ(font.CellWidth, 16);
    EXPECT_EQ(font.CellHeight, 16);
    EXPECT_EQ(font.CellsPerRow, 16);
    EXPECT_EQ(font.Reserved, 999);
    EXPECT_EQ(font.BitmapWidth, 256);
    EXPECT_EQ(font.BitmapHeight, 256);
    // Glyph 17 lies at column 17 % 16 = 1 and row 17 / 16 = 1, so both its fractions are 16 / 256
    // = 0.0625.
    const uint8_t g17 = 32 + 17; // column 1, row 1
    EXPECT_DOUBLE_EQ(font.U[g17], 0.0625);
    EXPECT_DOUBLE_EQ(font.V[g17], 0.0625);
    // The left edge is drawn one texel outside the cell, while the right and bottom edges stop one
    // texel short of the next cell: 16 - 1 = 15.
    EXPECT_DOUBLE_EQ(font.CharU0(g17), 0.0625 - 1.0 / 256);
    EXPECT_DOUBLE_EQ(font.CharU1(g17), 0.0625 + 15.0 / 256);
    EXPECT_DOUBLE_EQ(font.CharV0(g17), 0.0625);
    EXPECT_DOUBLE_EQ(font.CharV1(g17), 0.0625 + 15.0 / 256);
    const uint8_t g39 = 32 + 39; // column 7, row 2
    EXPECT_DOUBLE_EQ(font.U[g39], 7 * 0.0625);
    EXPECT_DOUBLE_EQ(font.V[g39], 2 * 0.0625);
    // A character the font lacks sits at the top-left corner, one texel to the left of it.
    EXPECT_EQ(font.U['~'], 0.0);
    EXPECT_EQ(font.V['~'], 0.0);
    EXPECT_LT(font.CharU0('~'), 0.0);
}

TEST(FontGrid, HeaderValuesDuplicatesAndAnEmptyFont) {
    // Sixteen-bit values are red + 256 x green; a picture not square has its own fractions.
    TFontLoader wide;
    // With one cell per row each glyph starts a new row of 20 pixels: 'A' at 0, 'B' at 20 and the
    // second 'A' at 40, out of a height of 64.
    ASSERT_EQ(wide.ReadGrid(FontPicture(512, 64, {3, 300, 20, 1, 0, {'A', 'B', 'A'}})), FontLoaded);
    EXPECT_EQ(wide.CellWidth, 300);
    EXPECT_DOUBLE_EQ(wide.V['B'], 20.0 / 64);
    EXPECT_DOUBLE_EQ(wide.V['A'], 40.0 / 64) << "the later glyph of a code wins";
    EXPECT_DOUBLE_EQ(wide.CharV1('A'), 40.0 / 64 + 19.0 / 64);

    TFontLoader empty;
    // Zero cells per row would be a division by zero once a glyph had to be placed; with no glyphs
    // it is accepted, and the tables stay at zero.
    ASSERT_EQ(empty.ReadGrid(FontPicture(16, 4, {0, 8, 8, 0, 0, {}})), FontLoaded)
        << "no glyphs need no columns";
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(empty.U[c], 0.0);
        EXPECT_EQ(empty.V[c], 0.0);
    }
}

TEST(FontGrid, AGridThatCannotPlaceItsGlyphsIsRefused) {
    // The second picture is 8 wide but needs 5 + 10 = 15 columns, and the third is 4 wide where
    // the header alone takes 5.
    const struct {
        const char* what;
        TPicture picture;
    } cases[] = {
        {"glyphs but no cells per row", FontPicture(64, 8, {2, 8, 8, 0, 0, {'A', 'B'}})},
        {"a header row shorter than its glyph list", FontPicture(8, 8, {10, 8, 8, 4, 0, Codes(10, 'A')})},
        {"too narrow for the header itself", FontPicture(4, 8, {0, 8, 8, 4, 0, {}})},
        {"no picture", TPicture()},
    };
    for (const auto& c : cases) {
        TFontLoader font;
        EXPECT_EQ(font.ReadGrid(c.picture), FontBadGrid) << c.what;
    }
}

TEST(FontPixels, OnlyPureBlackIsClear) {
    const TPicture p = testsupport::MakePicture(4, 1, [](int32_t x, int32_t) {
        const TColour colours[4] = {{0, 0, 0}, {1, 1, 1}, {0, 0, 1}, {200, 100, 50}};
        return colours[x];
    });
    const std::vector<uint32_t> px = FontPixels(p);
    ASSERT_EQ(px.size(), 4u);
    // The bytes are compared as they lie in memory, red, green, blue, alpha, so the check does not
    // depend on the machine's byte order. Near-black such as 0, 0, 1 keeps full alpha.
    const uint8_t want[4][4] = {{0, 0, 0, 0}, {1, 1, 1, 255}, {0, 0, 1, 255}, {200, 100, 50, 255}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(&px[i], want[i], 4), 0) << "pixel " << i;
}

TEST(FontLoader, ResultsOfLoadingFromAFile) {
    testsupport::TTempFolder folder("font");
    const std::string base = folder.Base();
    testsupport::WriteBytes(folder.Path() / "Textures/Fonts/Font.bmp",
                            testsupport::Bitmap24(FontPicture(64, 32, {2, 8, 8, 8, 0, {'A', 'B'}})));
    testsupport::WriteBytes(folder.Path() / "Textures/Fonts/Bad.bmp",
                            testsupport::Bitmap24(FontPicture(64, 32, {2, 8, 8, 0, 0, {'A', 'B'}})));
    // The file has the bitmap signature but ends after four bytes, so it is found and then fails
    // while being decoded.
    testsupport::WriteBytes(folder.Path() / "Textures/Fonts/Broken.bmp", {'B', 'M', 0, 0});

    TFontLoader missing(base + "Textures\\Fonts\\None.bmp");
    EXPECT_EQ(missing.LoadResult, FontFileMissing);
    EXPECT_EQ(missing.GLTexture, 0u);

    // Found through the game's backslash path in another case; with no rendering
    // context there is no texture object, but the grid was read.
    TFontLoader font(base + "TEXTURES\\fonts\\font.bmp");
    EXPECT_EQ(font.LoadResult, FontNoTexture);
    EXPECT_EQ(font.GLTexture, 0u);
    // 'B' is glyph 1, one cell of 8 pixels along a width of 64.
    EXPECT_DOUBLE_EQ(font.U['B'], 8.0 / 64);

    TFontLoader bad(base + "Textures\\Fonts\\Bad.bmp");
    // The grid fault is reported here rather than FontNoTexture, although there is no rendering
    // context in this case either.
    EXPECT_EQ(bad.LoadResult, FontBadGrid);
    EXPECT_EQ(bad.GLTexture, 0u);

    // An undecodable picture leaves the constructor as an exception, not as a LoadResult, so
    // callers have to handle both.
    EXPECT_THROW(TFontLoader(base + "Textures\\Fonts\\Broken.bmp"), platform::EImageError);
}
