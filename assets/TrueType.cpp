#include "assets/TrueType.h"

#include "frame/Logger.h"
#include "platform/TextFace.h"

#include <GL/gl.h>
#include <algorithm>
#include <vector>

TTrueTypeFontRenderer::TTrueTypeFontRenderer() {
    CreateTextTexture();
    font_ = std::make_unique<platform::TTextFace>("Arial");
    // Without a face every line measures and draws as nothing: the menus and
    // the head-up notice would be blank with no word why.
    if (!font_->Loaded())
        LoggerWin().Log("No TrueType font for \"Arial\" could be loaded: the game's text stays blank.", 1);
    font_->SetHeight(16);
    bitmap_ = std::make_unique<platform::TBitmap32>();
    bitmap_->GrowTo(textTexture_->TexWidth, textTexture_->TexHeight);
}

TTrueTypeFontRenderer::~TTrueTypeFontRenderer() {
    if (textTexture_ && textTexture_->GLTexture != 0) {
        const GLuint name = textTexture_->GLTexture;
        glDeleteTextures(1, &name);
    }
}

void TTrueTypeFontRenderer::CreateTextTexture() {
    textTexture_ = std::make_unique<TTextTexture>();
    GLuint name = 0;
    glGenTextures(1, &name);
    textTexture_->GLTexture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    textTexture_->TexWidth = 1024;
    textTexture_->TexHeight = 16;
    // Its contents do not matter: drawing samples only what a line has written.
    std::vector<uint32_t> blank(1024 * 16, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.data());
}

void TTrueTypeFontRenderer::RenderText(int32_t Height, const std::string& Text) {
    TTextTexture& tex = *textTexture_;
    platform::TBitmap32& bmp = *bitmap_;
    lastText_ = Text;
    font_->SetHeight(Height);
    font_->Extent(Text, tex.TextWidth, tex.TextHeight);
    // A line beyond the largest texture the driver takes is cut at its edge
    // rather than lost with a failed upload.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest < 1024) largest = 1024;
    tex.TextWidth = std::min(tex.TextWidth, static_cast<int32_t>(largest) - 2);
    tex.TextHeight = std::min(tex.TextHeight, static_cast<int32_t>(largest));

    // The upload writes two black columns right of the text, so the texture
    // must hold TextWidth + 2 columns, not just TextWidth.
    int32_t w = tex.TexWidth, h = tex.TexHeight;
    while (w < tex.TextWidth + 2) w *= 2;
    while (h < tex.TextHeight) h *= 2;
    bmp.GrowTo(w, h);

    const int32_t top = bmp.Height - tex.TextHeight;
    font_->Draw(bmp, 0, top, Text);
    // After the text, so that a line cut at the texture's edge leaves them black too.
    bmp.FillRect(tex.TextWidth, top, tex.TextWidth + 2, bmp.Height, 0);
    // Glyph pixels become opaque; the black around them stays clear.
    for (int32_t y = top; y < bmp.Height; ++y) {
        uint32_t* row = bmp.Row(y);
        for (int32_t x = 0; x < tex.TextWidth; ++x)
            if (row[x] != 0) row[x] |= 0xFF000000u;
    }

    glBindTexture(GL_TEXTURE_2D, tex.GLTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (w > tex.TexWidth || h > tex.TexHeight) {
        // The bitmap's bottom row is the texture's row 0.
        std::vector<uint32_t> flipped(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int32_t y = 0; y < h; ++y) {
            const uint32_t* src = bmp.Row(bmp.Height - 1 - y);
            std::copy(src, src + w, flipped.begin() + static_cast<ptrdiff_t>(y) * w);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        tex.TexWidth = w;
        tex.TexHeight = h;
        ++FullUploads;
    } else {
        for (int32_t row = 0; row < tex.TextHeight; ++row) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, tex.TextWidth + 2, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            bmp.Row(bmp.Height - 1 - row));
            ++RowUploads;
        }
    }
}

void TTrueTypeFontRenderer::QuadSpan(const TTextTexture& Texture, bool Centred, float X, float Size,
                                     float& X0, float& X1) {
    const float width = Texture.TextHeight > 0 ? static_cast<float>(Texture.TextWidth) /
                                                     static_cast<float>(Texture.TextHeight) * Size
                                               : 0.0f;
    if (Centred) {
        X0 = X - width / 2;
        X1 = X + width / 2;
    } else {
        X0 = X;
        X1 = X + width;
    }
}

void TTrueTypeFontRenderer::DrawText(bool Centred, const TTextColour& ColourA, float X, float Y, float Size,
                                     const TTextColour& ColourB) {
    float x0 = 0, x1 = 0;
    QuadSpan(*textTexture_, Centred, X, Size, x0, x1);
    if (DrawnLines) DrawnLines->push_back({lastText_, Centred, X, Y, Size, ColourA, ColourB});
    DrawTextQuad(*textTexture_, ColourA, x0, x1, Y, Y + Size, ColourB);
}

void TTrueTypeFontRenderer::DrawTextQuad(const TTextTexture& Texture, const TTextColour& ColourA, float X0,
                                         float X1, float Y0, float Y1, const TTextColour& ColourB) {
    glBindTexture(GL_TEXTURE_2D, Texture.GLTexture);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Glyph pixels show the vertex colour; the clear black leaves what lies below.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // The colour runs from the lower edge to the upper one whatever shading the caller left.
    glShadeModel(GL_SMOOTH);
    const float u = static_cast<float>(Texture.TextWidth) / static_cast<float>(Texture.TexWidth);
    const float v = static_cast<float>(Texture.TextHeight) / static_cast<float>(Texture.TexHeight);
    glBegin(GL_QUADS);
    glColor4f(ColourA[0], ColourA[1], ColourA[2], ColourA[3]);
    glTexCoord2f(0, 0);
    glVertex3f(X0, Y0, 0);
    glTexCoord2f(u, 0);
    glVertex3f(X1, Y0, 0);
    glColor4f(ColourB[0], ColourB[1], ColourB[2], ColourB[3]);
    glTexCoord2f(u, v);
    glVertex3f(X1, Y1, 0);
    glTexCoord2f(0, v);
    glVertex3f(X0, Y1, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
