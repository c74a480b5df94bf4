#include "assets/FontManager.h"

#include "assets/TextureManager.h"
#include "platform/Files.h"
#include "platform/Image.h"

#include <GL/gl.h>

namespace {

// The header's 16-bit values: red + 256 x green.
int32_t HeaderWord(const platform::TPicture& picture, int32_t x) {
    const uint8_t* c = picture.At(x, 0);
    return c[0] + 256 * c[1];
}

constexpr int32_t HeaderPixels = 5; // glyph count, cell width, cell height, cells per row, reserved

} // namespace

TFontLoader::TFontLoader(const std::string& FileName) {
    LoadResult = LoadFont(FileName);
}

int8_t TFontLoader::ReadGrid(const platform::TPicture& picture) {
    BitmapWidth = picture.Width;
    BitmapHeight = picture.Height;
    U.fill(0.0);
    V.fill(0.0);
    if (picture.Empty() || picture.Width < HeaderPixels) return FontBadGrid;

    GlyphCount = picture.At(0, 0)[0];
    CellWidth = HeaderWord(picture, 1);
    CellHeight = HeaderWord(picture, 2);
    CellsPerRow = HeaderWord(picture, 3);
    Reserved = HeaderWord(picture, 4);
    // The glyph list runs along the header row; a picture too narrow for it,
    // or a grid with no columns, cannot say where the glyphs are.
    if (picture.Width < HeaderPixels + GlyphCount) return FontBadGrid;
    if (GlyphCount > 0 && CellsPerRow == 0) return FontBadGrid;

    for (int32_t k = 0; k < GlyphCount; ++k) {
        const uint8_t c = picture.At(HeaderPixels + k, 0)[0];
        // A later glyph naming the same character wins.
        U[c] = static_cast<double>(CellWidth) / BitmapWidth * (k % CellsPerRow);
        V[c] = static_cast<double>(CellHeight) / BitmapHeight * (k / CellsPerRow);
    }
    return FontLoaded;
}

std::vector<uint32_t> FontPixels(const platform::TPicture& picture) {
    if (picture.Empty()) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height));
    size_t i = 0;
    for (int32_t y = 0; y < picture.Height; ++y)
        for (int32_t x = 0; x < picture.Width; ++x, ++i) {
            const uint8_t* c = picture.At(x, y);
            const bool black = c[0] == 0 && c[1] == 0 && c[2] == 0;
            pixels[i] = black ? PackRGBA(0, 0, 0, 0) : PackRGBA(c[0], c[1], c[2], 255);
        }
    return pixels;
}

int8_t TFontLoader::LoadFont(const std::string& FileName) {
    GLTexture = 0;
    if (!platform::FileExists(FileName)) return FontFileMissing;
    const platform::TPicture picture = platform::ReadBitmap(FileName);
    if (int8_t grid = ReadGrid(picture); grid != FontLoaded) return grid;
    const std::vector<uint32_t> pixels = FontPixels(picture);

    GLuint handle = 0;
    glGenTextures(1, &handle);
    if (handle == 0) return FontNoTexture;
    GLTexture = handle;
    glBindTexture(GL_TEXTURE_2D, GLTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The filters are the drawing code's choice.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, BitmapWidth, BitmapHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    return FontLoaded;
}
