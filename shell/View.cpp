// The projection of the game window, the camera view with its lights at the
// start of every frame, the sky box, the landscape under fog, and the overlay
// view the screens are drawn in.
#include "shell/View.h"

#include "shell/Main.h"
#include "world/BasicObject.h"
#include "world/GameState.h"
#include "world/typedefs.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Guards both divisions by the height. A height of zero or below counts as 1, so an 800 by 0
// client area gives the aspect ratio 800 instead of infinity.
int32_t DrawnHeight(int32_t ClientHeight) {
    return ClientHeight > 0 ? ClientHeight : 1;
}

} // namespace

// The height is fixed at 100 units and the width follows the aspect ratio. For 1600 by 900, 160000
// / 900 is about 177.8, so Left is about -88.9 and Right about 88.9. The product is taken in 64
// bits because 100 times a large int32_t width would not fit in 32.
TOverlayRect OverlayRectFor(int32_t ClientWidth, int32_t ClientHeight) {
    TOverlayRect r;
    const int64_t hundredWidths = int64_t{100} * ClientWidth;
    const float half = static_cast<float>(static_cast<double>(hundredWidths) / DrawnHeight(ClientHeight)) / 2;
    r.Bottom = -50;
    r.Top = 50;
    r.Left = -half;
    r.Right = half;
    r.Width = r.Right - r.Left;
    r.Height = r.Top - r.Bottom;
    return r;
}

double AspectFor(int32_t ClientWidth, int32_t ClientHeight) {
    return static_cast<double>(ClientWidth) / DrawnHeight(ClientHeight);
}

TPaintScreen ScreenForState(uint8_t State) {
    switch (State) {
    case Loading:
    case AttractSetup:
    case GameOverSetup:
        return TPaintScreen::SkyOnly;
    case Title:
    case FireHeld:
        return TPaintScreen::Title;
    case LogoLeaving:
        return TPaintScreen::LogoLeaving;
    case TextScroller:
        return TPaintScreen::TextScroller;
    case KeyScreen:
        return TPaintScreen::KeyScreen;
    case NewGameScreen:
        return TPaintScreen::NewGame;
    case GameOver:
        return TPaintScreen::GameOver;
    case DifficultyChoice:
        return TPaintScreen::DifficultyMenu;
    default:
        return TPaintScreen::PlayView; // 1, the states of a running game, and anything unknown
    }
}

// Must run again whenever the client size changes, since the projection is set nowhere else here.
// It leaves GL_PROJECTION as the current matrix mode, so SetupView and SetupOverlayView select
// GL_MODELVIEW before they load anything.
void TGameForm::FormResize() {
    if (!Context.Window.HasGL()) return;
    const int32_t w = Context.Window.ClientWidth(), h = Context.Window.ClientHeight();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, AspectFor(w, h), 1, 700);
    glDepthRange(0, 1);
}

void TGameForm::SetupView() {
    TGameState& g = *GameState;
    // The colour buffer is cleared only in this mode; otherwise the old pixels stay until
    // something is drawn over them.
    if (Wireframe == 1) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The inverse of the camera's placement. OpenGL applies the last call to a vertex first: the
    // world is moved by minus the camera position, then turned by minus yaw, then by minus pitch.
    // Another order would swing the world around the wrong point.
    glRotatef(-g.CameraPitch, 1, 0, 0);
    glRotatef(-g.CameraYaw, 0, 1, 0);
    glTranslatef(-g.CameraPos.x, -g.CameraPos.y, -g.CameraPos.z);
    // Acts as if the camera stood at CameraPos + ShakeOffset. RenderSky centres on CameraPos
    // alone, so the sky shakes too.
    if (g.ShakeTimer > 0) glTranslatef(-g.ShakeOffset.x, -g.ShakeOffset.y, -g.ShakeOffset.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, g.ViewMatrix.data());

    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    // With the depth test off the sky writes no depth either, so whatever is drawn after it lands
    // in front.
    glDisable(GL_DEPTH_TEST);
    RenderSky();

    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);

    static const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 0.1f};
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Directional lights given under the camera, so fixed in the world.
    static const GLfloat white[4] = {1, 1, 1, 1};
    static const GLfloat light0[4] = {0.5f, -1, 0.5f, 0};
    static const GLfloat light1[4] = {0, -1, 0.5f, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT1, GL_POSITION, light1);
    // Needed for the second light, whose diffuse colour is black by default, unlike that of
    // GL_LIGHT0.
    glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
}

// Draws around CameraPos, so the camera never comes nearer to a wall. It relies on SetupView
// having loaded the camera matrix and switched lighting and the depth test off.
void TGameForm::RenderSky() {
    const TVector3 c = GameState->CameraPos;
    static const GLfloat top[3] = {41.0f / 256, 113.0f / 256, 177.0f / 256};
    static const GLfloat horizon[3] = {131.0f / 256, 188.0f / 256, 218.0f / 255};
    static const GLfloat floor[3] = {0, 0, 0};
    const float high = c.y + 1600, low = c.y - 10;
    auto at = [](float x, float y, float z) { glVertex3f(x, y, z); };

    glDisable(GL_TEXTURE_2D);
    // The two triangles of each wall segment turn opposite ways, and face
    // culling is still on from the last frame: the box is drawn whole.
    glDisable(GL_CULL_FACE);
    glBegin(GL_TRIANGLES);
    glColor3fv(top);
    at(c.x + 1000, high, c.z - 1000);
    at(c.x + 1000, high, c.z + 1000);
    at(c.x - 1000, high, c.z + 1000);
    at(c.x + 1000, high, c.z - 1000);
    at(c.x - 1000, high, c.z - 1000);
    at(c.x - 1000, high, c.z + 1000);

    glColor3fv(floor);
    at(c.x - 1000, low, c.z + 1000);
    at(c.x + 1000, low, c.z + 1000);
    at(c.x + 1000, low, c.z - 1000);
    at(c.x + 1000, low, c.z - 1000);
    at(c.x - 1000, low, c.z - 1000);
    at(c.x - 1000, low, c.z + 1000);

    for (int k = 0; k < 16; ++k) {
        // Sixteen steps of 22.5 degrees close the ring. For k = 0 the wall runs from (c.x, c.z +
        // 1000) to about (c.x + 383, c.z + 924); for k = 15, b is a full turn and meets the first
        // edge.
        const double a = k * kPi / 8, b = (k + 1) * kPi / 8;
        const float ax = c.x + static_cast<float>(1000 * std::sin(a)),
                    az = c.z + static_cast<float>(1000 * std::cos(a));
        const float bx = c.x + static_cast<float>(1000 * std::sin(b)),
                    bz = c.z + static_cast<float>(1000 * std::cos(b));
        glColor3fv(horizon);
        at(ax, low, az);
        glColor3fv(top);
        at(ax, high, az);
        at(bx, high, bz);
        glColor3fv(horizon);
        at(ax, low, az);
        at(bx, low, bz);
        glColor3fv(top);
        at(bx, high, bz);
    }
    glEnd();
}

void TGameForm::RenderScenery() {
    TGameState& g = *GameState;
    static const GLfloat ambient[4] = {0, 0, 0, 1};
    static const GLfloat diffuse[4] = {0, 1, 0, 1};
    static const GLfloat specular[4] = {0, 0, 0, 0};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);

    const TGameLevelConfiguration* config = g.Config;
    // Without a configuration the scenery is drawn with neither fog nor blending. Linear fog
    // leaves colours untouched up to FogStart and turns them to the black fog colour at FogEnd.
    if (config && config->FogEnabled != 0) {
        static const GLfloat fogColour[4] = {0, 0, 0, 1};
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogfv(GL_FOG_COLOR, fogColour);
        glFogf(GL_FOG_DENSITY, 0.35f);
        glHint(GL_FOG_HINT, GL_DONT_CARE);
        glFogf(GL_FOG_START, config->FogStart);
        glFogf(GL_FOG_END, config->FogEnd);
    }
    if (config && config->BlendScenery != 0) {
        // Blended scenery is see-through by its alpha, whatever the last frame left set.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }
    // Otherwise a glColor call could overwrite the material set above.
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glGetFloatv(GL_MODELVIEW_MATRIX, g.ViewMatrix.data());

    for (size_t i = 0; i < g.Scenery.size(); ++i) {
        // Each object starts from the camera matrix saved above, so transforms left behind by one
        // Draw do not add up in the next. Empty entries are skipped.
        glLoadMatrixf(g.ViewMatrix.data());
        if (TBasicOBject* scenery = g.Scenery[i].get()) scenery->Draw();
    }
    // Switched off whatever the configuration says, so neither effect reaches what is drawn next.
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
}

void TGameForm::SetupOverlayView() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // 30 degrees is half of the 60 degree field of view in FormResize. From d, about 86.6, the
    // plane z = 0 then spans exactly -50 to 50 in height, as OverlayRectFor assumes; change one
    // angle and the other must follow.
    const double d = 50.0 / std::tan(30.0 * kPi / 180.0);
    gluLookAt(0, 0, d, 0, 0, 0, 0, 1, 0);
    Overlay = OverlayRectFor(Context.Window.ClientWidth(), Context.Window.ClientHeight());
}
