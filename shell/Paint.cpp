// One painted frame: the view and the sky, the screen of the current game
// state, then the frame count and the buffer swap. The screen of a running game
// is the play view: the landscape, the world's objects, the head-up display and
// the on-screen message.
#include "assets/FontManager.h"
#include "platform/Clock.h"
#include "shell/Main.h"
#include "shell/View.h"
#include "world/BasicObject.h"
#include "world/GameState.h"

#include <GL/gl.h>

bool MessagePose(double T, const std::array<float, 3>& Times, float& Y, float& Z) {
    const double t1 = Times[0], t2 = Times[1], t3 = Times[2];
    if (!(T < t3)) return false;
    if (T < t1) {
        Y = static_cast<float>(50 - (T / t1) * 50);
        Z = 0;
    } else if (T < t2) {
        Y = 0;
        Z = 0;
    } else {
        Y = 0;
        Z = static_cast<float>((T - t2) / (t3 - t2) * 80);
    }
    return true;
}

float MessageLineStart(size_t Length) {
    return -(static_cast<float>(Length) / 2) * MessageCharWidth;
}

void TGameForm::FormPaint() {
    // A window without a rendering context (the tests' null window) shows
    // nothing, but its frames are counted and flipped all the same.
    if (GameState && Context.Window.HasGL()) {
        SetupView();
        switch (ScreenForState(GameState->State)) {
        case TPaintScreen::SkyOnly:
            break;
        case TPaintScreen::Title:
            DrawTitleScreen();
            break;
        case TPaintScreen::LogoLeaving:
            DrawLogoLeaving();
            break;
        case TPaintScreen::TextScroller:
            DrawTextScroller();
            break;
        case TPaintScreen::KeyScreen:
            DrawKeyScreen();
            break;
        case TPaintScreen::NewGame:
            DrawNewGameScreen();
            break;
        case TPaintScreen::GameOver:
            DrawGameOverScreen();
            break;
        case TPaintScreen::DifficultyMenu:
            DrawDifficultyMenu();
            break;
        case TPaintScreen::PlayView:
            PaintPlayView();
            break;
        }
    }
    if (GameState) GameState->CountFrame();
    if (Context.Window.HasGL()) glDisable(GL_BLEND);
    Context.PageFlip();
}

void TGameForm::PaintPlayView() {
    TGameState& g = *GameState;
    RenderScenery();

    // The landscape was lit by both lights at full strength; the objects get the second one dimmed.
    static const GLfloat dimmed[4] = {0.2f, 0.2f, 0.2f, 0.2f};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, dimmed);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_AUTO_NORMAL);

    // Each object may change lights, materials and switches as it likes; they
    // are put back before the next one, and each starts from the camera. Both
    // groups go in one push: Mesa loses the lights of an outer push when an
    // inner push of other groups is popped.
    for (TObjectList* list : {&g.Nasties, &g.PlayerWeapons, &g.EnemyWeapons, &g.Others})
        for (size_t i = 0; i < list->size(); ++i) {
            TBasicSpriteObject* obj = (*list)[i].get();
            if (!obj) continue;
            glLoadMatrixf(g.ViewMatrix.data());
            glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
            obj->Draw();
            glPopAttrib();
        }

    glFlush();
    SetupOverlayView();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    DrawHud(0, g.BossCount > 0);
    if (g.Ship) RenderInventory();

    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    RenderMessage();
    glDisable(GL_TEXTURE_2D);
}

void TGameForm::RenderMessage() {
    const TGameState& g = *GameState;
    const TFontLoader* font = Shell().BitmapFont;
    if (!font || font->LoadResult != FontLoaded || font->GLTexture == 0) return;

    const uint32_t elapsed = platform::Clock().TickCount() - g.MessageStart;
    float y = 0, z = 0;
    if (!MessagePose(elapsed / 1000.0, g.MessageTimes, y, z)) return;

    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The glyphs' colour is added to what lies below, which their alpha darkens.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, font->GLTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    const TVector4& lower = g.FlashColours[0];
    const TVector4& upper = g.FlashColours[1];
    for (const std::string& line : g.MessageLines) {
        if (line.empty()) break;
        float x = MessageLineStart(line.size());
        for (const char ch : line) {
            const uint8_t c = static_cast<uint8_t>(ch);
            if (c != ' ') {
                const float u0 = static_cast<float>(font->CharU0(c)),
                            u1 = static_cast<float>(font->CharU1(c));
                const float v0 = static_cast<float>(font->CharV0(c)),
                            v1 = static_cast<float>(font->CharV1(c));
                glBegin(GL_QUADS);
                glColor4f(lower.x, lower.y, lower.z, lower.w);
                glTexCoord2f(u0, v1);
                glVertex3f(x, y, z);
                glTexCoord2f(u1, v1);
                glVertex3f(x + MessageCharWidth, y, z);
                glColor4f(upper.x, upper.y, upper.z, upper.w);
                glTexCoord2f(u1, v0);
                glVertex3f(x + MessageCharWidth, y + MessageLineHeight, z);
                glTexCoord2f(u0, v0);
                glVertex3f(x, y + MessageLineHeight, z);
                glEnd();
            }
            x += MessageCharWidth;
        }
        y -= MessageLineHeight;
    }
}
