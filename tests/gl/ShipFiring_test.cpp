// The ship firing its quad cannon, drawn through the play view's steps with a
// simple chase camera: bolts ahead of the ship, engine glows at its tail.
#include "assets/TextureManager.h"
#include "frame/DispMode.h"
#include "frame/DotUtils.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/GameFolder.h"
#include "world/Objects.h"
#include "tests/support/GlobalsGuard.h"

#include <GL/glu.h>

namespace {

class ShipFiringGL : public testsupport::GLTestWindow {
protected:
    void SetUp() override {
        GLTestWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        folder.CopyFromBuild("Textures/Fonts/Font.bmp");
        form = std::make_unique<TGameForm>(offscreen, choices, folder.Path());
        form->NewGame();
        form->GameState->SetState(Playing);
    }
    void TearDown() override {
        if (glow.GLTexture) glDeleteTextures(1, &glow.GLTexture);
        form.reset();
        GLTestWindow::TearDown();
    }
    void MakeGlowTexture() {
        std::vector<uint32_t> white(16, 0xffffffffu);
        glGenTextures(1, &glow.GLTexture);
        glBindTexture(GL_TEXTURE_2D, glow.GLTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        glow.Width = glow.Height = 4;
    }
    // The camera behind and above the ship, looking ahead and down.
    void Camera() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, double(Width) / Height, 1, 500);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 14, -12, 0, 0, 14, 0, 1, 0);
        glGetFloatv(GL_MODELVIEW_MATRIX, form->GameState->ViewMatrix.data());
    }
    // Each object drawn from the camera's matrix with its state saved around it.
    void DrawObject(TBasicOBject& o) {
        glLoadMatrixf(form->GameState->ViewMatrix.data());
        glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT);
        o.Draw();
        glPopAttrib();
    }
    // Where a world point lands in the window, y from the top.
    std::pair<int, int> OnScreen(const TVector3& p) {
        GLdouble model[16], proj[16], x, y, z;
        GLint view[4];
        for (int i = 0; i < 16; ++i) model[i] = form->GameState->ViewMatrix[i];
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, view);
        gluProject(p.x, p.y, p.z, model, proj, view, &x, &y, &z);
        return {static_cast<int>(x), Height - 1 - static_cast<int>(y)};
    }

    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::TMemoryLogSink& log = Globals.Log;
    platform::TRecordingNotifier& notices = Globals.Notices;
    platform::FakeClock& clock = Globals.Clock;
    platform::TNullWindow offscreen; // the form's own window; the test's window holds the context
    TDotDispModeDlg choices;
    testsupport::GameFolder folder;
    std::unique_ptr<TGameForm> form;
    TGameTexture glow;
};

} // namespace

TEST_F(ShipFiringGL, BoltsFlyAheadOfTheShipAndItsEnginesGlow) {
    TGameState& g = *form->GameState;
    TShip& ship = *g.Ship;
    MakeGlowTexture();
    ship.GlowTexture = &glow;
    ship.Position = {0, 0, 0};
    ship.Velocity = {0, 0, 50};
    ship.Size = {10, 2, 8};
    ship.CannonBoost = 1; // the widest plain bolts
    ship.ThrustForward = 1;
    ASSERT_NEAR(form->Fire(8, 0), 80, 1e-3);
    ASSERT_EQ(g.PlayerWeapons.size(), 4u);
    g.ComputeViewVolume({0, 100, -10}, -60);
    for (auto& bolt : g.PlayerWeapons) bolt->Move(0.1f); // 15 units on

    Camera();
    glDisable(GL_LIGHTING);
    DrawObject(ship);
    for (auto& bolt : g.PlayerWeapons) DrawObject(*bolt);

    // Each bolt's bright core reaches back from its nose; look a little behind it.
    int lit = 0;
    for (auto& bolt : g.PlayerWeapons) {
        const TVector3 core{bolt->Position.x, 0, bolt->Position.z - 2.5f};
        auto [x, y] = OnScreen(core);
        ASSERT_TRUE(x > 2 && x < Width - 3 && y > 2 && y < Height - 3)
            << "bolt off the picture at " << x << "," << y;
        auto c = PixelAt(x, y);
        EXPECT_GT(c[0], 150) << "red-yellow at " << x << "," << y << ": " << int(c[0]) << "," << int(c[1])
                             << "," << int(c[2]);
        EXPECT_LT(c[2], 60);
        lit += c[0] > 150;
    }
    EXPECT_EQ(lit, 4);
    // Between the inner bolts, and behind the ship, the picture stays dark.
    auto [gx, gy] = OnScreen({0, 0, 20 - 2.5f});
    EXPECT_TRUE(testsupport::ColourNear(PixelAt(gx, gy), 0, 0, 0, 20)) << "between the inner pair";
    auto [bx, by] = OnScreen({0, 0, -6});
    EXPECT_TRUE(testsupport::ColourNear(PixelAt(bx, by), 0, 0, 0, 20)) << "behind the ship";

    // The big engine glows, additive orange, sit in the ship's frame at 0.2 of
    // (length, +-width/10).
    auto [ex, ey] = OnScreen({0.2f * 8, 0, 0});
    auto e = PixelAt(ex, ey);
    EXPECT_GT(e[0], 100) << "engine glow " << int(e[0]) << "," << int(e[1]) << "," << int(e[2]);
    EXPECT_GT(e[0], e[1]);
    EXPECT_LT(e[2], 40);
}

TEST_F(ShipFiringGL, AShipWithoutModelOrGlowTextureDrawsNothingAndDoesNotFail) {
    TShip& ship = *form->GameState->Ship;
    ship.GlowTexture = nullptr;
    ship.SetShields(180);          // would show the halo
    ship.SelectedPayloadType = 16; // and the plasma glow
    ship.PlasmaCharge = 100;
    ship.PlasmaChargeMax = 500;
    ship.LoadMissile(9, 0); // a docked missile without a model
    Camera();
    DrawObject(ship);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    auto mean = MeanColour(0, 0, Width, Height);
    EXPECT_LT(mean[0] + mean[1] + mean[2], 1.0);
}
