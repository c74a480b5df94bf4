#pragma once
// The bitmap font: one picture holding a grid of fixed-size glyph cells, whose
// first pixel row says how big the cells are and which character each shows.
// It becomes one OpenGL texture with black as the clear colour; the screens
// draw a textured quad per character with the coordinates answered here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
struct TPicture;
}

// Results of TFontLoader::LoadFont.
constexpr int8_t FontLoaded = 0;
constexpr int8_t FontFileMissing = -1;
constexpr int8_t FontNoTexture = -2;
// The header row does not fit the picture (narrower than its glyph list), or
// names glyphs but no cells per row to place them in.
constexpr int8_t FontBadGrid = -3;

class TFontLoader {
public:
    // Loads the font and keeps the result in LoadResult. A file that exists but
    // is no readable bitmap raises platform::EImageError. Needs a current
    // OpenGL context for the texture.
    explicit TFontLoader(const std::string& FileName);
    // A font with nothing loaded yet (LoadResult FontFileMissing).
    TFontLoader() = default;

    int8_t LoadFont(const std::string& FileName);
    // Takes the size, the header and every glyph's cell from a decoded font
    // picture: FontLoaded, or FontBadGrid when the header cannot place its glyphs.
    int8_t ReadGrid(const platform::TPicture& picture);

    // Texture coordinates of a character's cell; V 0 is the picture's top row.
    // The left edge reaches one texel further left than the cell.
    double CharU0(uint8_t Ch) const { return U[Ch] - 1.0 / BitmapWidth; }
    double CharU1(uint8_t Ch) const { return U[Ch] + static_cast<double>(CellWidth - 1) / BitmapWidth; }
    double CharV0(uint8_t Ch) const { return V[Ch]; }
    double CharV1(uint8_t Ch) const { return V[Ch] + static_cast<double>(CellHeight - 1) / BitmapHeight; }

    int32_t GlyphCount = 0;
    int32_t CellWidth = 0, CellHeight = 0, CellsPerRow = 0;
    int32_t Reserved = 0;
    int32_t BitmapWidth = 0, BitmapHeight = 0;
    // Left and top edge of each character's cell as fractions of the picture;
    // 0 for characters the font lacks.
    std::array<double, 256> U{}, V{};
    uint32_t GLTexture = 0;
    int8_t LoadResult = FontFileMissing;
};

// The font texture's pixels, rows from the top, bytes R, G, B, A: pure black
// becomes clear, every other colour is opaque.
std::vector<uint32_t> FontPixels(const platform::TPicture& picture);
