#pragma once
// Text drawn with FreeType into a coverage plane: the font picture's glyphs and
// the lettering of the title and game-over pictures.
#include "common/Picture.h"

#include <string>

namespace tools {

struct InkBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // Right and Bottom exclusive
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// How a line of text is set: the pixel size of the em, a horizontal stretch
// (below 1 condenses) and a slant (x shift per unit of height, 0 upright).
struct TextStyle {
    double PixelSize = 32;
    double XScale = 1;
    double Slant = 0;
    double ExtraSpacing = 0; // pixels added after every character
};

class TFace {
public:
    // False from Ok() when the font file cannot be opened.
    explicit TFace(const std::string& fontPath);
    ~TFace();
    TFace(const TFace&) = delete;
    TFace& operator=(const TFace&) = delete;
    bool Ok() const { return ok_; }

    // Draws the text with its pen starting at penX on the baseline, combining
    // coverage by maximum; returns the ink box of what was drawn (in plane
    // coordinates, even where it falls outside the plane).
    InkBox Draw(Plane* plane, const std::string& text, double penX, double baseline, const TextStyle& style);
    // The ink box the text would have, without drawing.
    InkBox Measure(const std::string& text, double penX, double baseline, const TextStyle& style) {
        return Draw(nullptr, text, penX, baseline, style);
    }
    // Cap height of the face in pixels for a given pixel size (from the letter H).
    double CapHeight(double pixelSize);

private:
    struct Impl;
    Impl* impl_ = nullptr;
    bool ok_ = false;
};

} // namespace tools
