// The attract and menu screens: the title with its dropping logo and
// instructions, the logo flying out, the text scroller on the play plane, the
// key screen, the difficulty menu, the new-game fade and the game-over picture.
// They draw the game state and never change it.
#include "shell/Main.h"

#include "assets/TextureManager.h"
#include "assets/TrueType.h"
#include "platform/Clock.h"
#include "shell/VexaStrings.h"
#include "world/GameState.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

// TextLine takes these in pairs, one colour for the lower edge of the letters and one for the
// upper. Green replaces Red as the upper colour to mark the current row of a menu.
constexpr TTextColour Yellow{1, 1, 0, 1}, Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Orange{1, 0.5f, 0, 1};

// Milliseconds since the screen began, as an unsigned difference so that the
// tick count's wrap does no harm.
float Elapsed(uint32_t start) {
    return static_cast<float>(static_cast<uint32_t>(platform::Clock().TickCount() - start));
}

// PictureQuad leaves texturing switched off, so a screen that draws the logo and then text must
// call this in between.
void TextState() {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

// Call it before OverlayPreamble: that draws the landscape, which would otherwise not get the new
// brightness in this frame.
void SetLights(float f) {
    const GLfloat diffuse[4] = {f, f, f, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
}

} // namespace

TTrueTypeFontRenderer& TGameForm::Text() {
    if (!TextRenderer) TextRenderer = std::make_unique<TTrueTypeFontRenderer>();
    return *TextRenderer;
}

void TGameForm::TextLine(const std::string& Line, float X, float Y, float Size, bool Centred,
                         const TTextColour& Lower, const TTextColour& Upper) {
    TTrueTypeFontRenderer& text = Text();
    // The order matters, because DrawText is given no string and draws what RenderText prepared
    // last.
    text.RenderText(64, Line);
    text.DrawText(Centred, Lower, X, Y, Size, Upper);
}

// For example, a 0.05 s frame at 60 Hz counts as 3 periods, so a per-period step is taken three
// times over.
float TGameForm::RefreshPeriods() const {
    return FrameTime * static_cast<float>(Refresh());
}

// Splits the block at carriage returns and answers how many lines were completed. Text after the
// last return is not stored. From "AB\rC\rD" with a Limit of 5 it stores "AB" and "C" and answers
// 2.
int32_t DecodeScrollLines(const uint8_t* Block, size_t Size, size_t Start, int32_t Limit,
                          std::vector<std::string>& Lines) {
    // Sizing the list to Limit first keeps every index j below in range; entries that are not
    // reached stay empty, and a negative Limit gives an empty list.
    Lines.assign(static_cast<size_t>(std::max(Limit, 0)), std::string());
    std::string line;
    int32_t j = 0;
    for (size_t i = Start; i < Size && j < Limit; ++i) {
        const char c = static_cast<char>(Block[i]);
        if (c == '\r') {
            Lines[static_cast<size_t>(j)] = line;
            line.clear();
            ++j;
        } else {
            line += c;
        }
    }
    return j;
}

// Compares the key names, not the codes. The default bindings give both fire actions the same key,
// so the short form appears until one is redefined.
std::string TitleFireLine(const std::string& Primary, const std::string& Secondary) {
    if (Primary == Secondary) return "1) Press fire (" + Primary + ") to start";
    return "1) Press fire (" + Primary + " or " + Secondary + ") to start";
}

void TGameForm::Decode() {
    ScrollLineCount = DecodeScrollLines(ScrollerBlock, ScrollerBlockSize, ScrollerStartOffset,
                                        ScrollerLineLimit, ScrollLines);
}

namespace {

// The landscape needs the world view, so it is drawn before the switch to the overlay view.
// SetupOverlayView also fills Overlay, so callers read its measures only after this call. With the
// depth test off, whatever is drawn later lies on top.
void OverlayPreamble(TGameForm& form) {
    form.RenderScenery();
    glFlush();
    form.SetupOverlayView();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

// A picture quad of the named texture, Width x Height with its lower-left
// corner at (X, Y, Z). A texture the list lacks draws nothing.
void PictureQuad(TGameForm& form, const char* name, float X, float Y, float Z, float Width, float Height) {
    // A missing list or a texture without a GL name also returns here, before any GL state is
    // touched.
    const TGameTexture* texture =
        form.GameState->Textures ? form.GameState->Textures->FindTexture(name) : nullptr;
    if (!texture || texture->GLTexture == 0) return;
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture->GLTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    // The texture's v runs downwards: 1 belongs to the lower edge of the quad and 0 to the upper.
    glTexCoord2f(0, 1);
    glVertex3f(X, Y, Z);
    glTexCoord2f(1, 1);
    glVertex3f(X + Width, Y, Z);
    glTexCoord2f(1, 0);
    glVertex3f(X + Width, Y + Height, Z);
    glTexCoord2f(0, 0);
    glVertex3f(X, Y + Height, Z);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

// Centred on x = 0 and four times as wide as high: an overlay 60 units high gives a logo of 40 by
// 10 starting at x = -20.
void LogoQuad(TGameForm& form, float Y, float Z) {
    const float h = form.Overlay.Height;
    PictureQuad(form, "logo", -h / 3, Y, Z, 2 * h / 3, h / 6);
}

// The logo flying out: it falls from its resting place while it comes toward the viewer.
void LeavingLogo(TGameForm& form, float elapsed) {
    // At elapsed 0 this is the title's resting place, so the logo does not jump between screens.
    // With a height of 60 it is 30 units lower and 200 nearer after one second.
    const TOverlayRect& o = form.Overlay;
    LogoQuad(form, (o.Top - o.Height / 3) - (elapsed / 1000) * o.Height / 2, 200 * elapsed / 1000);
}

} // namespace

void TGameForm::DrawTitleScreen() {
    TShellGlobals& shell = Shell();
    OverlayPreamble(*this);
    const TOverlayRect& o = Overlay;
    const float elapsed = Elapsed(StateStartTick);
    // FormPaint counts the frame after drawing, so this sets up the drop on the first paint of the
    // state. The logo starts just above the window and falls 32 units a second.
    if (GameState->FramesInState == 0) {
        LogoStep = 32.0f / static_cast<float>(Refresh());
        LogoPos = o.Top + o.Height / 6;
    }
    // The head-up display is absent for the first second, then slides down during the next: at
    // 1500 ms the offset is 10.
    if (elapsed > 1000) DrawHud(elapsed <= 2000 ? 20 * (1 - (elapsed - 1000) / 1000) : 0, false);

    const float rest = o.Top - o.Height / 3;
    float logoY = rest;
    // The position is drawn before it is stepped, and a step past the resting place is replaced by
    // the resting place itself.
    if (!(LogoPos < rest)) {
        logoY = LogoPos;
        LogoPos -= LogoStep * RefreshPeriods();
    }
    LogoQuad(*this, logoY, 0);

    if (elapsed > 2000) {
        TextState();
        std::array<std::string, 7> lines;
        std::copy(TitleLines.begin(), TitleLines.end(), lines.begin());
        // The second line is rebuilt each frame from the current bindings, so redefined fire keys
        // show up here.
        lines[1] = TitleFireLine(GetKeyName(shell.KeyBindings[4]), GetKeyName(shell.KeyBindings[5]));
        float y = logoY - o.Height / 15;
        for (const std::string& line : lines) {
            TextLine(line, 0, y, o.Height / 20, true, Yellow, Red);
            y -= o.Height / 20;
        }
        glDisable(GL_TEXTURE_2D);
    }
}

void TGameForm::DrawLogoLeaving() {
    OverlayPreamble(*this);
    const float elapsed = Elapsed(StateStartTick);
    // The HUD block rises out of the window as the logo leaves.
    DrawHud(16 * elapsed / 2000, false);
    LeavingLogo(*this, elapsed);
}

void TGameForm::DrawTextScroller() {
    TGameState& g = *GameState;
    RenderScenery();
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    // The text lies on the play plane, reading left to right, its up along +z.
    glLoadMatrixf(g.ViewMatrix.data());
    // Together the two turns carry a text point (x, y, 0) to (-x, 0, y) in the world.
    glRotatef(-90, 1, 0, 0);
    glRotatef(180, 0, 0, 1);
    glEnable(GL_COLOR_MATERIAL);
    Text();
    float y = g.CameraPos.z + ScrollPos;
    for (int32_t i = 0; i < ScrollLineCount && i < static_cast<int32_t>(ScrollLines.size()); ++i) {
        // Lines outside this stretch of z are skipped without being rendered. With the camera at z
        // = 100 and ScrollPos 0, the third line at 84 passes the near limit of 80, while the
        // fourth at 76 does not.
        if (g.CameraPos.z - 20 < y && y < g.PlayCorners[0].z)
            TextLine(ScrollLines[static_cast<size_t>(i)], g.CameraPos.x, y, 7.5f, true, Orange, Red);
        y -= 8;
    }
}

void TGameForm::DrawKeyScreen() {
    TShellGlobals& shell = Shell();
    OverlayPreamble(*this);
    DrawHud(0, false);
    TextState();
    const TOverlayRect& o = Overlay;
    const float lh = o.Height / 24;
    float y = o.Top - o.Height / 25 - o.Height / 35 - 0.5f - o.Height / 10;
    TextLine("Keyboard Controls", 0, y, lh, true, Yellow, Red);
    y -= 2 * lh;
    for (int32_t i = 0; i < 8; ++i) {
        // RedefineRow alone picks the marked row; a value outside 0 to 7 marks none.
        const bool redefining = i == shell.RedefineRow;
        const TTextColour& upper = redefining ? Green : Red;
        const std::string name = GetKeyName(shell.KeyBindings[static_cast<size_t>(i)]);
        TextLine(ActionNames[static_cast<size_t>(i)], -o.Width / 4, y, lh, false, Yellow, upper);
        TextLine(redefining ? "<" + name + ">" : name, 0, y, lh, false, Yellow, upper);
        y -= lh;
    }
    y -= lh;
    TextLine("Camera Movement", -o.Width / 4, y, lh, false, Yellow, Red);
    TextLine("F10", 0, y, lh, false, Yellow, Red);
    y -= 2 * lh;
    for (const char* line : {"Press Space to redefine the keys", "Press F1 to restore default key settings",
                             "Press Escape to save settings and exit"}) {
        TextLine(line, 0, y, lh, true, Yellow, Red);
        y -= lh;
    }
    glDisable(GL_TEXTURE_2D);
}

void TGameForm::DrawNewGameScreen() {
    const float elapsed = Elapsed(StateStartTick);
    // Clamped so that the light stays at zero after the first second instead of going negative. At
    // 250 ms f is 0.75 and the ambient light 0.15.
    const float f = std::max(0.0f, 1 - elapsed / 1000);
    SetLights(f);
    const GLfloat ambient[4] = {0.2f * f, 0.2f * f, 0.2f * f, 0.1f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    OverlayPreamble(*this);
    DrawHud(0, false);
    LeavingLogo(*this, elapsed);
}

// The picture rises and holds until 4000 ms; then the lights fade, the head-up display lifts and
// the picture flies at the viewer, all on the same clock. At 4500 ms the lights are at 0.5, the
// offset is 8 and z is 100.
void TGameForm::DrawGameOverScreen() {
    const float elapsed = Elapsed(StateStartTick);
    SetLights(elapsed < 4000 ? 1.0f : std::max(0.0f, 1 - (elapsed - 4000) / 1000));
    OverlayPreamble(*this);
    const TOverlayRect& o = Overlay;
    DrawHud(elapsed < 4000 ? 0 : 16 * (elapsed - 4000) / 1000, false);
    if (GameState->FramesInState == 0) {
        // Sized to climb from the bottom edge to the middle in two seconds: with Bottom at -30 and
        // 60 Hz, 0.25 a period for 120 periods.
        LogoStep = std::fabs(o.Bottom) / (2 * static_cast<float>(Refresh()));
        LogoPos = o.Bottom;
    }
    float y = 0;
    if (!(LogoPos > 0)) {
        y = LogoPos;
        LogoPos += LogoStep * RefreshPeriods();
    }
    const float z = elapsed < 4000 ? 0 : 200 * (elapsed - 4000) / 1000;
    PictureQuad(*this, "gameover", -o.Height / 4, y, z, o.Height / 2, o.Height / 6);
}

void TGameForm::DrawDifficultyMenu() {
    TShellGlobals& shell = Shell();
    OverlayPreamble(*this);
    const TOverlayRect& o = Overlay;
    LogoQuad(*this, o.Top - o.Height / 3, 0);
    DrawHud(0, false);
    TextState();
    const float lh = o.Height / 24;
    float y = o.Top - o.Height / 3 - o.Height / 15;
    TextLine("So, how good do you think you are?", 0, y, lh, true, Yellow, Red);
    y -= 2 * lh;
    for (int32_t i = 0; i < 4; ++i) {
        const std::string name = DifficultyNames[static_cast<size_t>(i)];
        // Brackets and green mark the chosen level, compared afresh each frame, so a change of
        // Difficulty shows at the next paint.
        if (i == shell.Difficulty)
            TextLine("< " + name + " >", 0, y, lh, true, Yellow, Green);
        else
            TextLine(name, 0, y, lh, true, Yellow, Red);
        y -= lh;
    }
    y -= 2 * lh;
    for (const char* line :
         {"Use up and down to choose", "Then press fire to start", "Press Escape to for main menu"}) {
        TextLine(line, 0, y, lh, true, Yellow, Red);
        y -= lh;
    }
    glDisable(GL_TEXTURE_2D);
}
