// The head-up display: the shield bar with the warning notice under it, the
// lives, and the score or, while bosses live, their shield bar. The screens
// slide the whole block in and out with a vertical offset.
#include "shell/Main.h"

#include "assets/FontManager.h"
#include "assets/TrueType.h"
#include "frame/Logger.h"
#include "world/Objects.h"

#include <GL/gl.h>
#include <algorithm>
#include <string>

namespace {

struct TRgba {
    float r, g, b, a;
};
// The alpha of one half lets the scene show through wherever blending is on.
constexpr TRgba Outline{1, 1, 1, 0.5f}, Red{1, 0, 0, 0.5f}, Yellow{1, 1, 0, 0.5f}, Blue{0, 0, 1, 0.5f},
    PaleBlue{0.5f, 0.5f, 1, 0.5f}, DarkGreen{0, 0.75f, 0, 0.5f}, ScoreGreen{0, 1, 0, 0.5f};

void Colour(const TRgba& c) {
    glColor4f(c.r, c.g, c.b, c.a);
}

// GL_LINES takes vertices in pairs, so each corner is given twice, once for either edge that meets
// there.
void BarOutline(float l, float r, float b, float t) {
    glBegin(GL_LINES);
    Colour(Outline);
    glVertex3f(l, t, 0);
    glVertex3f(r, t, 0);
    glVertex3f(r, t, 0);
    glVertex3f(r, b, 0);
    glVertex3f(r, b, 0);
    glVertex3f(l, b, 0);
    glVertex3f(l, b, 0);
    glVertex3f(l, t, 0);
    glEnd();
}

// A fill quad from x0 (colour c0) to x1 (colour c1).
void FillQuad(float x0, float x1, float b, float t, const TRgba& c0, const TRgba& c1) {
    glBegin(GL_QUADS);
    // The current colour sticks to the vertices that follow, and the corners run round the quad,
    // so c0 has to be set again for the last one.
    Colour(c0);
    glVertex3f(x0, b, 0);
    Colour(c1);
    glVertex3f(x1, b, 0);
    glVertex3f(x1, t, 0);
    Colour(c0);
    glVertex3f(x0, t, 0);
    glEnd();
}

} // namespace

// Places everything as fractions of the overlay rectangle, with y growing upwards. Offset enters
// through barTop alone, and barBottom is derived from it, so all the parts slide together.
void TGameForm::DrawHud(float Offset, bool BossBar) {
    // The bars and life markers are plain colours; a texture left enabled would tint them.
    glDisable(GL_TEXTURE_2D);
    const TOverlayRect& o = Overlay;
    const float barLeft = o.Left + o.Width / 25, barRight = barLeft + o.Width / 6;
    const float barTop = o.Top - o.Height / 25 + Offset, barBottom = barTop - o.Height / 35;
    RenderShieldBar(barLeft, barRight, barBottom, barTop);
    RenderLives(barRight + 2, barRight, barBottom, barTop);
    if (BossBar)
        RenderBossBar(o.Right - o.Width / 25 - 30, o.Right - o.Width / 25, barBottom, barTop);
    else
        RenderScore(o.Right - o.Width / 25 - 30, barRight, barBottom - 0.5f, barTop);
}

void TGameForm::RenderShieldBar(float Left, float Right, float Bottom, float Top) {
    BarOutline(Left, Right, Bottom, Top);
    // The inset of 0.2 keeps the fill clear of the outline.
    const float l = Left + 0.2f, r = Right - 0.2f, b = Bottom + 0.2f, t = Top - 0.2f;

    // Without a ship the bar shows full.
    float s = 1;
    bool overdrive = false;
    if (const TShip* ship = GameState->Ship) {
        const float shields = ship->GetShields();
        if (shields < 0) {
            s = 0;
        } else if (shields > 100) {
            overdrive = true;
            // Shields above 100 start a second, blue scale: 150 fills half of it, and from 200 on
            // the clamp below keeps it full.
            s = (shields - 100) / 100;
        } else {
            s = shields / 100;
        }
        s = std::min(s, 1.0f);
    }
    const TRgba c0 = overdrive ? Blue : Red, c1 = overdrive ? PaleBlue : Yellow;
    // The colour at the fill's tip depends on the level. At s = 0.25 it is {1, 0.5, 0}, halfway
    // from red to yellow, so a short bar looks like a full gradient cut off; a full bar ends in
    // green.
    TRgba end;
    if (overdrive)
        end = {s, s, 1, 0.5f};
    else if (s < 0.5f)
        end = {1, 2 * s, 0, 0.5f};
    else
        end = {1 - 2 * (s - 0.5f), 2 * (s - 0.5f), 0, 0.5f};
    // e is the tip of the fill and m the middle of the whole bar, where the second colour stop
    // lies.
    const float e = l + (r - l) * s, m = l + (r - l) * 0.5f;
    // Flat shading would give each quad a single colour instead of a gradient.
    glShadeModel(GL_SMOOTH);
    // Colours blend only between vertices, so a fill that reaches the middle needs a second quad
    // to pass through c1 there.
    if (s >= 0.5f) {
        FillQuad(l, m, b, t, c0, c1);
        FillQuad(m, e, b, t, c1, end);
    } else {
        FillQuad(l, e, b, t, c0, end);
    }

    const platform::ILogSink& log = LoggerWin();
    if (log.WarningCount() > 0 || log.FatalCount() > 0) {
        TextLine("Game Warnings Generated [" + std::to_string(log.WarningCount()) + "] - Press F2 to view", l,
                 b - 2.5f, 2, false, {1, 0.5f, 0, 1}, {1, 0, 0, 1});
        // The text's blending is not the overlay's.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void TGameForm::RenderBossBar(float Left, float Right, float Bottom, float Top) {
    BarOutline(Left, Right, Bottom, Top);
    const float l = Left + 0.2f, r = Right - 0.2f, b = Bottom + 0.2f, t = Top - 0.2f;
    const TGameState& g = *GameState;
    float s = 1;
    // A maximum of 0 would divide by zero, so it leaves the bar full, as do shields above the
    // maximum.
    if (!(g.BossShields > g.BossMaxShields || g.BossMaxShields == 0)) s = g.BossShields / g.BossMaxShields;
    const float e = l + (r - l) * s;
    glShadeModel(GL_SMOOTH);
    // The tip brightens with the level: {0.5, 0.875, 0} at half, yellow when full.
    FillQuad(l, e, b, t, DarkGreen, {s, 0.75f + 0.25f * s, 0, 0.5f});
}

void TGameForm::RenderLives(float Left, float Right, float Bottom, float Top) {
    const TGameState& g = *GameState;
    // Without a ship five markers stand in, and more than ten lives still draw ten.
    int32_t n = g.Ship ? g.Ship->Lives : 5;
    n = std::min(n, 10);
    // Dropping the whole part leaves the phase of the blink: 3.7 gives 0.7, which is on, and 3.2
    // gives 0.2, which is off.
    const float blinkFraction = g.BlinkTimer - static_cast<float>(static_cast<int64_t>(g.BlinkTimer));
    const bool blinkOn = g.BlinkTimer > 0 && blinkFraction > 0.5f;
    const bool allShown = g.State == Title || g.State == NewGameScreen;
    float x = Left;
    glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < n; ++i) {
        // The last marker shows only during a blink or on the two menu screens, so three lives in
        // play with the timer at 0 draw two triangles.
        if (i < n - 1 || blinkOn || allShown) {
            Colour(Yellow);
            glVertex3f(x, Bottom, 0);
            glVertex3f(x + 2, Bottom, 0);
            Colour(Red);
            glVertex3f(x + 1, Top, 0);
        }
        x += 2.5f;
    }
    glEnd();
}

void TGameForm::RenderScore(float Left, float Right, float Bottom, float Top) {
    const TFontLoader* font = Shell().BitmapFont;
    // Leaves before any GL state is touched, so a font that did not load costs only the score.
    if (!font || font->LoadResult != FontLoaded || font->GLTexture == 0) return;
    glEnable(GL_TEXTURE_2D);
    // Modulating multiplies the glyph's texels by the vertex colours, which gives the digits their
    // green to yellow fade.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    std::string text = std::to_string(GameState->Ship ? GameState->Ship->Score : 0u);
    // Pads to twelve digits, so 4200 reads 000000004200 and the digits keep their places as the
    // score grows.
    if (text.size() < 12) text.insert(0, 12 - text.size(), '0');
    float x = Left;
    for (const char ch : text) {
        const uint8_t c = static_cast<uint8_t>(ch);
        const float u0 = static_cast<float>(font->CharU0(c)), u1 = static_cast<float>(0.95 * font->CharU1(c));
        const float v0 = static_cast<float>(font->CharV0(c)), v1 = static_cast<float>(font->CharV1(c));
        // The texture's v runs downwards, so v1 goes with the bottom edge; the top edge skips a
        // twentieth of the glyph's height.
        const float d = v1 - v0;
        // Binding and filter calls are not allowed between glBegin and glEnd, so they come before
        // each digit's quad.
        glBindTexture(GL_TEXTURE_2D, font->GLTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBegin(GL_QUADS);
        Colour(ScoreGreen);
        glTexCoord2f(u0, v1);
        glVertex3f(x, Bottom, 0);
        glTexCoord2f(u1, v1);
        glVertex3f(x + 2.5f, Bottom, 0);
        Colour(Yellow);
        glTexCoord2f(u1, v0 + d / 20);
        glVertex3f(x + 2.5f, Bottom + 3.5f, 0);
        glTexCoord2f(u0, v0 + d / 20);
        glVertex3f(x, Bottom + 3.5f, 0);
        glEnd();
        x += 2.5f;
    }
    // Returns to the untextured state that DrawHud set up for its flat shapes.
    glDisable(GL_TEXTURE_2D);
}
