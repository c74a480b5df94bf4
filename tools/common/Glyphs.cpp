/*
 * Rasterises a line of text glyph by glyph and merges it into a plane, tracking the box of pixels
 * that received ink. Measuring is the same walk with a null plane, so a measured box and a drawn
 * one agree. The pen moves in fractions of a pixel: the whole part places the bitmap and the
 * remainder shifts the outline before it is rendered.
 */
#include "common/Glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace tools {

struct TFace::Impl {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
};

TFace::TFace(const std::string& fontPath) : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->Library) != 0) return;
    if (FT_New_Face(impl_->Library, fontPath.c_str(), 0, &impl_->Face) != 0) return;
    ok_ = true;
}

TFace::~TFace() {
    // The face must go before the library it came from. Either is null when the constructor
    // stopped early.
    if (impl_->Face) FT_Done_Face(impl_->Face);
    if (impl_->Library) FT_Done_FreeType(impl_->Library);
    delete impl_;
}

InkBox TFace::Draw(Plane* plane, const std::string& text, double penX, double baseline,
                   const TextStyle& style) {
    InkBox box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    if (!ok_) return InkBox{};
    FT_Face face = impl_->Face;
    // Sizes in 1/64 pixel; the em is set once and stretched by the transform.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(style.PixelSize * 64)), 72, 72);
    FT_Matrix m;
    m.xx = FT_Fixed(std::lround(style.XScale * 65536));
    // In 16.16 fixed point 65536 is 1, so a Slant of 0.25 becomes 16384 and moves a point 8 pixels
    // above the baseline 2 pixels right.
    m.xy = FT_Fixed(std::lround(style.Slant * 65536));
    m.yx = 0;
    m.yy = 0x10000;
    double x = penX;
    const int baseY = int(std::floor(baseline));
    // Outlines run up while rows run down, hence the minus in delta: baseline 12.25 gives row 12
    // and a shift of -16/64.
    const double fracY = baseline - baseY;
    FT_UInt previous = 0;
    for (unsigned char ch : text) {
        FT_UInt index = FT_Get_Char_Index(face, ch);
        // Index 0 is the missing glyph, which takes no kerning.
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector k;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k) == 0)
                x += double(k.x) / 64.0 * style.XScale;
        }
        const int baseX = int(std::floor(x));
        // The fractional pen position goes into the outline, so glyphs sit on
        // sub-pixel positions and spacing stays even.
        FT_Vector delta{FT_Pos(std::lround((x - baseX) * 64)), FT_Pos(std::lround(-fracY * 64))};
        FT_Set_Transform(face, &m, &delta);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        const int left = baseX + g->bitmap_left;
        const int top = baseY - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                uint8_t c = bm.buffer[row * unsigned(std::abs(bm.pitch)) + col];
                if (c == 0) continue;
                int px = left + int(col), py = top + int(row);
                box.Left = std::min(box.Left, px);
                box.Top = std::min(box.Top, py);
                box.Right = std::max(box.Right, px + 1);
                box.Bottom = std::max(box.Bottom, py + 1);
                if (plane && px >= 0 && py >= 0 && px < plane->Width && py < plane->Height)
                    plane->At(px, py) = std::max(plane->At(px, py), float(c) / 255.0f);
            }
        // The advance has already been through the matrix, so unlike the kerning it is not
        // multiplied by XScale here.
        x += double(g->advance.x) / 64.0 + style.ExtraSpacing;
        previous = index;
    }
    FT_Set_Transform(face, nullptr, nullptr);
    // Without ink the box is still inside out from its starting values.
    if (box.Right < box.Left) return InkBox{};
    return box;
}

double TFace::CapHeight(double pixelSize) {
    TextStyle s;
    s.PixelSize = pixelSize;
    InkBox b = Measure("H", 0, 0, s);
    return b.Height();
}

} // namespace tools
