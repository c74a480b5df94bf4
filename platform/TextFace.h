#pragma once
// TrueType text drawn into a 32-bit bitmap of our own, as the game's text
// renderer needs it: a face found by family name, sized by its cell height
// (ascent plus descent, the way the game's heights are meant), white glyphs on
// the black box the text covers. The font libraries stay in here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A 32-bit drawing surface, rows from the top, each pixel's bytes blue, green,
// red, alpha in memory order.
struct TBitmap32 {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    // Grows to at least the given size; the picture is lost when it grows.
    void GrowTo(int32_t width, int32_t height);
    uint32_t* Row(int32_t y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
    // Fills the part of the rectangle that lies on the bitmap.
    void FillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t value);
};

class TTextFace {
public:
    // The face the font configuration gives for the family ("Arial" finds its
    // metric twin). A face that cannot be found measures every text as no
    // width and draws nothing.
    explicit TTextFace(const std::string& family);
    ~TTextFace();
    TTextFace(const TTextFace&) = delete;
    TTextFace& operator=(const TTextFace&) = delete;

    bool Loaded() const;
    // The path of the font file in use; empty when none was found.
    const std::string& FilePath() const { return path_; }
    // The cell height in pixels; values below 1 count as 1.
    void SetHeight(int32_t cellHeight);
    int32_t Height() const { return height_; }
    // The text's box: the sum of the glyphs' advances, and the cell height.
    void Extent(const std::string& text, int32_t& width, int32_t& height);
    // Paints the text's box black at (x, y), its top-left corner, and the
    // glyphs over it in white (grey where their edges cover a pixel in part).
    // What falls outside the bitmap is cut off.
    void Draw(TBitmap32& bitmap, int32_t x, int32_t y, const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    int32_t height_ = 16;
};

} // namespace platform
