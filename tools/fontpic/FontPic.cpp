// Makes Textures/Fonts/Font.bmp: white glyphs with a thin near-black rim on a
// black (transparent) grid, the grid described by the picture's first pixel row.
//
// Layout choices, all for how the game draws the font:
// - The first pixel row holds the header and is sampled as the top row of every
//   cell in grid row 0, so that row holds only blank placeholder cells.
// - The score stretches each digit to 0.95 of its right texture coordinate,
//   which cuts more off cells further right; the ten digits therefore sit in
//   column 0 of their rows, where the cut is two pixels.
// - A quad shows a cell from one texel left of it to one short of its right and
//   bottom edges, and the score trims a twentieth off the top: glyph ink keeps
//   clear of those columns and rows.
#include "common/Glyphs.h"
#include "common/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int PictureSize = 512;
constexpr int CellWidth = 40;
constexpr int CellHeight = 46;
constexpr int CellsPerRow = 10;
constexpr int PlaceholderCode = 0;

// Ink limits inside a cell, in cell pixels.
constexpr int InkLeft = 1;
constexpr int InkRight = 35; // exclusive
constexpr int Baseline = 34;
constexpr double CapHeight = 30;
constexpr double Widen = 1.2; // wide letters fill the squat cells the game draws

// Near black stays opaque in the font texture: a rim that keeps letters
// readable over bright scenery.
constexpr float RimValue = 1.0f / 255.0f;

// Character codes glyph by glyph, in header order.
std::vector<int> GlyphCodes() {
    std::vector<int> codes(CellsPerRow, PlaceholderCode);
    std::vector<int> others;
    for (int c = 32; c <= 126; ++c)
        if (c < '0' || c > '9') others.push_back(c);
    size_t next = 0;
    for (int digit = 0; digit <= 9; ++digit) {
        codes.push_back('0' + digit);
        for (int col = 1; col < CellsPerRow && next < others.size(); ++col) codes.push_back(others[next++]);
    }
    while (next < others.size()) codes.push_back(others[next++]);
    return codes;
}

void DrawGlyph(tools::TFace& face, tools::Plane& ink, int code, int cellX, int cellY, double pixelSize) {
    if (code <= 32) return;
    const std::string text(1, char(code));
    tools::TextStyle style;
    style.PixelSize = pixelSize;
    style.XScale = Widen;
    tools::InkBox box = face.Measure(text, 0, 0, style);
    if (box.Empty()) return;
    const double room = InkRight - InkLeft - 1;
    if (box.Width() > room) {
        style.XScale *= room / box.Width();
        box = face.Measure(text, 0, 0, style);
    }
    // Centre the ink in the part of the cell that every quad shows.
    const double centre = cellX + (InkLeft + InkRight) / 2.0;
    const double penX = centre - (box.Left + box.Right) / 2.0;
    face.Draw(&ink, text, penX, cellY + Baseline, style);
}

} // namespace

int main(int argc, char** argv) {
    std::string fontPath, outPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--font")
            fontPath = argv[i + 1];
        else if (a == "--out")
            outPath = argv[i + 1];
    }
    if (fontPath.empty() || outPath.empty()) {
        std::fprintf(stderr, "usage: fontpic --font FONT.ttf --out Font.bmp\n");
        return 2;
    }
    tools::TFace face(fontPath);
    if (!face.Ok()) {
        std::fprintf(stderr, "fontpic: cannot open font %s\n", fontPath.c_str());
        return 1;
    }
    const std::vector<int> codes = GlyphCodes();
    const int rows = int((codes.size() + CellsPerRow - 1) / CellsPerRow);
    if (codes.size() > 255 || rows * CellHeight > PictureSize || 5 + int(codes.size()) > PictureSize) {
        std::fprintf(stderr, "fontpic: the glyphs do not fit the picture\n");
        return 1;
    }

    // The em size that gives the wanted cap height.
    double pixelSize = CapHeight / 0.69;
    for (int i = 0; i < 4; ++i) pixelSize *= CapHeight / std::max(1.0, face.CapHeight(pixelSize));

    tools::Plane ink(PictureSize, PictureSize);
    for (size_t k = 0; k < codes.size(); ++k) {
        int col = int(k) % CellsPerRow, row = int(k) / CellsPerRow;
        DrawGlyph(face, ink, codes[k], col * CellWidth, row * CellHeight, pixelSize);
    }
    const tools::Plane rim = tools::Dilate(ink, 1.5f);

    std::vector<uint8_t> rgb(size_t(PictureSize) * PictureSize * 3, 0);
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x) {
            float v = ink.At(x, y);
            if (v < 12.0f / 255.0f) v = 0; // faint fringes would only darken the scene
            if (v == 0 && rim.At(x, y) > 0.35f) v = RimValue;
            uint8_t b = tools::ToByte(v);
            if (v > 0 && b == 0) b = 1;
            size_t i = (size_t(y) * PictureSize + size_t(x)) * 3;
            rgb[i] = rgb[i + 1] = rgb[i + 2] = b;
        }
    // The header row: glyph count, cell width, cell height, cells per row, a
    // reserved value, then one character code per glyph; 16-bit values are red + 256 x green.
    auto put = [&](int x, int red, int green) {
        size_t i = size_t(x) * 3;
        rgb[i] = uint8_t(red);
        rgb[i + 1] = uint8_t(green);
        rgb[i + 2] = 0;
    };
    for (int x = 0; x < PictureSize; ++x) put(x, 0, 0);
    put(0, int(codes.size()), 0);
    put(1, CellWidth & 255, CellWidth >> 8);
    put(2, CellHeight & 255, CellHeight >> 8);
    put(3, CellsPerRow & 255, CellsPerRow >> 8);
    put(4, 0, 0);
    for (size_t k = 0; k < codes.size(); ++k) put(5 + int(k), codes[k], 0);

    if (!tools::WriteBmp24(outPath, PictureSize, PictureSize, rgb)) {
        std::fprintf(stderr, "fontpic: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
