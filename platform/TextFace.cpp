/*
 * Finds a font file through fontconfig and draws its glyphs with FreeType into a 32-bit bitmap.
 * The constructor loads the face, SetHeight only stores a height, and Extent applies it to the
 * face when it has changed. Draw calls Extent first, both for the box and to have the face sized
 * before it reads metrics and renders.
 */
#include "platform/TextFace.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

// Each side grows on its own and never shrinks: 200x50 asked for 100x80 becomes 200x80. A new
// width moves the start of every row, so the old pixels are not kept.
void TBitmap32::GrowTo(int32_t width, int32_t height) {
    if (width <= Width && height <= Height) return;
    Width = std::max(Width, width);
    Height = std::max(Height, height);
    Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), 0);
}

void TBitmap32::FillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t value) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, Width);
    y1 = std::min(y1, Height);
    for (int32_t y = y0; y < y1; ++y) std::fill(Row(y) + x0, Row(y) + x1, value);
}

namespace {

std::string FindFontFile(const std::string& family) {
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            // The string belongs to the match, so it is copied into path before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

} // namespace

struct TTextFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The height the face was last sized for. Heights are at least 1, so 0 forces the first
    // sizing.
    int32_t sizedFor = 0;
    ~Impl() {
        // A face belongs to its library and has to be released first.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

TTextFace::TTextFace(const std::string& family) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
        return;
    }
    path_ = FindFontFile(family);
    // On failure the face stays null and the path empty, and the object remains usable without a
    // font.
    if (path_.empty() || FT_New_Face(impl_->library, path_.c_str(), 0, &impl_->face) != 0) {
        impl_->face = nullptr;
        path_.clear();
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TTextFace::~TTextFace() = default;

bool TTextFace::Loaded() const {
    return impl_->face != nullptr;
}

void TTextFace::SetHeight(int32_t cellHeight) {
    height_ = std::max(cellHeight, 1);
}

namespace {

// Sizes the face so that its ascent and descent together fill the cell.
bool SizeFace(FT_Face face, int32_t height, int32_t& sizedFor) {
    if (!face) return false;
    if (sizedFor == height) return true;
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    request.width = 0;
    // FreeType measures in 64ths of a pixel, so a height of 16 is passed as 1024.
    request.height = static_cast<FT_Long>(height) * 64;
    if (FT_Request_Size(face, &request) != 0) return false;
    sizedFor = height;
    return true;
}

} // namespace

void TTextFace::Extent(const std::string& text, int32_t& width, int32_t& height) {
    width = 0;
    height = height_;
    if (!SizeFace(impl_->face, height_, impl_->sizedFor)) return;
    FT_Face face = impl_->face;
    int64_t advance = 0;
    for (char ch : text) {
        // Each byte is one character code from 0 to 255; the cast keeps bytes above 127 from
        // turning negative. Characters that fail to load are skipped here and in Draw alike.
        if (FT_Load_Char(face, static_cast<uint8_t>(ch), FT_LOAD_DEFAULT) != 0) continue;
        advance += face->glyph->advance.x;
    }
    // Rounds up to whole pixels: an advance of 640 gives 10, and 641 gives 11.
    width = static_cast<int32_t>((advance + 63) >> 6);
}

void TTextFace::Draw(TBitmap32& bitmap, int32_t x, int32_t y, const std::string& text) {
    int32_t w = 0, h = 0;
    Extent(text, w, h);
    bitmap.FillRect(x, y, x + w, y + h, 0);
    FT_Face face = impl_->face;
    // A face that could not be sized also ends here, since Extent then reports no width.
    if (!face || w == 0) return;
    // The baseline lies the ascent below the cell's top.
    const int32_t baseline = y + static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
    // The pen keeps 64ths of a pixel, so fractions of an advance add up across the text and are
    // dropped only when a glyph is placed.
    int64_t pen = static_cast<int64_t>(x) * 64;
    for (char ch : text) {
        if (FT_Load_Char(face, static_cast<uint8_t>(ch), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& glyph = slot->bitmap;
        const int32_t gx = static_cast<int32_t>(pen >> 6) + slot->bitmap_left;
        const int32_t gy = baseline - slot->bitmap_top;
        if (glyph.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (uint32_t row = 0; row < glyph.rows; ++row) {
                const int32_t by = gy + static_cast<int32_t>(row);
                if (by < 0 || by >= bitmap.Height) continue;
                // Rows lie pitch bytes apart, which can be more than the glyph's width.
                const uint8_t* src = glyph.buffer + static_cast<ptrdiff_t>(row) * glyph.pitch;
                uint32_t* dst = bitmap.Row(by);
                for (uint32_t col = 0; col < glyph.width; ++col) {
                    const int32_t bx = gx + static_cast<int32_t>(col);
                    // Glyphs can reach past their advance, so columns are cut to the text's box as
                    // well as to the bitmap.
                    if (bx < std::max(x, 0) || bx >= std::min(x + w, bitmap.Width)) continue;
                    // Where neighbouring glyphs overlap the brighter value wins, so an edge cannot
                    // darken the glyph before it. One byte is enough to compare, as the three
                    // colours are equal: 0x80 is stored as 0x808080.
                    const uint32_t g = std::max<uint32_t>(src[col], dst[bx] & 0xFFu);
                    if (g) dst[bx] = g | g << 8 | g << 16;
                }
            }
        }
        pen += slot->advance.x;
    }
}

} // namespace platform
