#pragma once
// TrueType text: one line at a time drawn into a bitmap of our own, copied into
// one OpenGL texture and shown as a single blended quad whose colour runs from
// its lower to its upper edge. Only the last rendered line is held, so every
// caller renders its line right before it draws it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
struct TBitmap32;
class TTextFace;
} // namespace platform

using TTextColour = std::array<float, 4>; // red, green, blue, alpha

class TTextTexture {
public:
    uint32_t GLTexture = 0;
    // The texture's size; each only grows, by doubling.
    int32_t TexWidth = 0, TexHeight = 0;
    // The last rendered line's size in pixels. It lies in the columns 0 ..
    // TextWidth - 1 and rows 0 .. TextHeight - 1, row 0 its bottom row; the
    // two columns right of it are black.
    int32_t TextWidth = 0, TextHeight = 0;
};

class TTrueTypeFontRenderer {
public:
    // Needs a current OpenGL context.
    TTrueTypeFontRenderer();
    ~TTrueTypeFontRenderer();
    TTrueTypeFontRenderer(const TTrueTypeFontRenderer&) = delete;
    TTrueTypeFontRenderer& operator=(const TTrueTypeFontRenderer&) = delete;

    // Renders Text at the font's cell height Height into the texture.
    void RenderText(int32_t Height, const std::string& Text);
    // Draws the last rendered line Size units high with its lower edge at Y,
    // centred on X or starting at X; ColourA tints the lower edge, ColourB the upper.
    void DrawText(bool Centred, const TTextColour& ColourA, float X, float Y, float Size,
                  const TTextColour& ColourB);
    void DrawTextQuad(const TTextTexture& Texture, const TTextColour& ColourA, float X0, float X1, float Y0,
                      float Y1, const TTextColour& ColourB);
    // The quad's x extent for DrawText's arguments.
    static void QuadSpan(const TTextTexture& Texture, bool Centred, float X, float Size, float& X0,
                         float& X1);

    const TTextTexture& TextTexture() const { return *textTexture_; }
    const platform::TTextFace& Font() const { return *font_; }
    const platform::TBitmap32& Bitmap() const { return *bitmap_; }
    // How many whole-texture uploads and single-row uploads rendering has made.
    int32_t FullUploads = 0, RowUploads = 0;

    // A line as DrawText placed it: tests read the screens' words here rather
    // than guess them from pixels.
    struct TDrawnLine {
        std::string Text;
        bool Centred = false;
        float X = 0, Y = 0, Size = 0;
        TTextColour Lower{}, Upper{};
    };
    // When set, every DrawText appends the line it draws.
    std::vector<TDrawnLine>* DrawnLines = nullptr;

private:
    void CreateTextTexture();

    std::unique_ptr<platform::TTextFace> font_;
    std::unique_ptr<TTextTexture> textTexture_;
    std::unique_ptr<platform::TBitmap32> bitmap_;
    std::string lastText_; // the line the texture holds
};
