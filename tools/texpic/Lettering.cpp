// The title logo and the game-over picture: bold slanted lettering with a
// chrome or fire gradient, a bevel, a dark outline, a bright rim and a soft glow.
#include "texpic/TexPic.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace texpic {

namespace {

using tools::Colour;
using tools::Plane;

struct TLetteringStyle {
    std::string Text;
    int Width, Height;
    double Stretch; // horizontal stretch of the lettering, for pictures drawn wider than they are
    double Slant;
    double Margin;                   // room left for the glow on every side, in pixels
    double MaxCapShare;              // cap height as a share of the picture height
    float Outline, Rim, Glow, Bevel; // radii in pixels
    Colour Top, Upper, Lower,
        Bottom; // fill gradient, top to bottom, with a hard step between Upper and Lower
    Colour OutlineColour, RimColour, GlowColour;
};

float Smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

TTexture Letter(tools::TFace& face, const TLetteringStyle& st) {
    const int w = st.Width, h = st.Height;
    tools::TextStyle text;
    text.PixelSize = 100;
    text.XScale = st.Stretch;
    text.Slant = st.Slant;
    text.ExtraSpacing = 4;
    // Fit the ink box inside the margins, then centre it.
    for (int pass = 0; pass < 3; ++pass) {
        tools::InkBox b = face.Measure(st.Text, 0, 0, text);
        double fit = std::min((w - 2 * st.Margin) / b.Width(), (h * st.MaxCapShare) / b.Height());
        text.PixelSize *= fit;
        text.ExtraSpacing = text.PixelSize * 0.04;
    }
    tools::InkBox b = face.Measure(st.Text, 0, 0, text);
    const double penX = (w - b.Width()) / 2.0 - b.Left;
    const double baseline = (h - b.Height()) / 2.0 - b.Top;
    Plane ink(w, h);
    tools::InkBox box = face.Draw(&ink, st.Text, penX, baseline, text);

    const Plane outline = tools::Dilate(ink, st.Outline);
    const Plane rim = tools::Dilate(outline, st.Rim);
    const Plane glow = tools::Blur(tools::Dilate(rim, st.Glow * 0.3f), st.Glow);
    const Plane height = tools::Blur(ink, st.Bevel);

    TTexture t{tools::Picture(w, h), Plane(w, h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Chrome or fire: a gradient down the letters with a hard horizon in the middle.
            float v = std::clamp(float(y - box.Top) / float(std::max(1, box.Height())), 0.0f, 1.0f);
            Colour fill = v < 0.52f ? tools::Mix(st.Top, st.Upper, v / 0.52f)
                                    : tools::Mix(st.Lower, st.Bottom, (v - 0.52f) / 0.48f);
            // Bevel: light from the upper left on the slope of the blurred letters.
            float dx = height.Get(x + 1, y) - height.Get(x - 1, y);
            float dy = height.Get(x, y + 1) - height.Get(x, y - 1);
            float light = std::clamp((-dx - dy) * 2.2f, -1.0f, 1.0f);
            if (light > 0)
                fill = tools::Mix(fill, Colour{1, 1, 1}, light * 0.8f);
            else
                fill = tools::Scale(fill, 1 + light * 0.6f);

            // Layers from the back: glow, rim, outline, fill ("over" in premultiplied form).
            const float layerA[4] = {std::min(1.0f, glow.At(x, y) * 1.1f) * 0.9f, rim.At(x, y),
                                     outline.At(x, y), ink.At(x, y)};
            const Colour layerC[4] = {st.GlowColour, st.RimColour, st.OutlineColour, fill};
            float a = 0;
            Colour pre{0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                pre.R = layerC[k].R * layerA[k] + pre.R * (1 - layerA[k]);
                pre.G = layerC[k].G * layerA[k] + pre.G * (1 - layerA[k]);
                pre.B = layerC[k].B * layerA[k] + pre.B * (1 - layerA[k]);
                a = layerA[k] + a * (1 - layerA[k]);
            }
            // Where nearly transparent, the colour is the glow's, so filtering
            // at the fringe blends toward the glow instead of toward black.
            Colour c = a > 1e-3f ? tools::Scale(pre, 1 / a) : st.GlowColour;
            float keep = Smooth(0.0f, 0.02f, a);
            c = tools::Mix(st.GlowColour, c, keep);
            t.Colour.Set(x, y, c);
            t.Alpha->At(x, y) = a;
        }
    // Two blank pixels all round: the texture repeats, and filtering must not
    // pull the far edge in.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) t.Alpha->At(x, y) = 0;
    return t;
}

} // namespace

TTexture MakeLogo(tools::TFace& face) {
    TLetteringStyle st;
    st.Text = "MIRVOLAN";
    st.Width = 1024;
    st.Height = 256;
    st.Stretch = 1.0; // drawn 4 : 1, as the picture is
    st.Slant = 0.2;
    st.Margin = 44;
    st.MaxCapShare = 0.6;
    st.Outline = 6;
    st.Rim = 2.5f;
    st.Glow = 11;
    st.Bevel = 4;
    st.Top = {1.0f, 1.0f, 1.0f};
    st.Upper = {0.42f, 0.68f, 1.0f};
    st.Lower = {0.04f, 0.10f, 0.38f};
    st.Bottom = {0.45f, 0.85f, 1.0f};
    st.OutlineColour = {0.02f, 0.02f, 0.08f};
    st.RimColour = {1.0f, 0.78f, 0.3f};
    st.GlowColour = {1.0f, 0.42f, 0.08f};
    return Letter(face, st);
}

TTexture MakeGameOver(tools::TFace& face) {
    TLetteringStyle st;
    st.Text = "GAME OVER";
    st.Width = 512;
    st.Height = 128;
    // Shown 3 : 1 from a 4 : 1 picture: the lettering is painted a third wider
    // so that it looks right once squeezed.
    st.Stretch = 4.0 / 3.0;
    st.Slant = 0.15;
    st.Margin = 22;
    st.MaxCapShare = 0.58;
    st.Outline = 3.5f;
    st.Rim = 1.5f;
    st.Glow = 6;
    st.Bevel = 2.5f;
    st.Top = {1.0f, 0.97f, 0.55f};
    st.Upper = {1.0f, 0.55f, 0.05f};
    st.Lower = {0.45f, 0.02f, 0.0f};
    st.Bottom = {1.0f, 0.32f, 0.02f};
    st.OutlineColour = {0.08f, 0.0f, 0.0f};
    st.RimColour = {1.0f, 0.9f, 0.4f};
    st.GlowColour = {1.0f, 0.12f, 0.04f};
    return Letter(face, st);
}

} // namespace texpic
