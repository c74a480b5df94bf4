// An explosion half-way through its burst, drawn from above in a real window
// with the game's own particle texture: a hot core fading to red at its rim,
// dark beyond. The frame is kept as explosion_midburst.bmp in the build folder.
#include "assets/TextureManager.h"
#include "frame/DotUtils.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "tests/gl/TestModels.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/GameFolder.h"
#include "tests/support/GlobalsGuard.h"
#include "tests/support/ImageFiles.h"
#include "world/Objects.h"

#include <GL/glu.h>

namespace {

class ExplosionGL : public testsupport::GLTestWindow {
protected:
    void SetUp() override {
        GLTestWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* file :
             {"particle.bmp", "particle_mask.bmp", "haloeffect.bmp", "haloeffect_mask.bmp"})
            folder.CopyFromBuild(std::string("Textures/Game/") + file);
        world = std::make_unique<TGameState>(folder.Path(), 0);
    }
    void TearDown() override {
        world.reset();
        GLTestWindow::TearDown();
    }
    // Straight down on the play plane, +z up the picture, 60 units across.
    void Camera() {
        glViewport(0, 0, Width, Height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, double(Width) / Height, 1, 500);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 52, 0, 0, 0, 0, 0, 0, 1);
        glGetFloatv(GL_MODELVIEW_MATRIX, world->ViewMatrix.data());
        // Back faces are culled in play.
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void Draw(TBasicOBject& o) {
        glLoadMatrixf(world->ViewMatrix.data());
        glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT);
        o.Draw();
        glPopAttrib();
    }
    std::pair<int, int> OnScreen(float x, float z) {
        GLdouble model[16], proj[16], wx, wy, wz;
        GLint view[4];
        for (int i = 0; i < 16; ++i) model[i] = world->ViewMatrix[static_cast<size_t>(i)];
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, view);
        gluProject(x, 0, z, model, proj, view, &wx, &wy, &wz);
        return {static_cast<int>(wx), Height - 1 - static_cast<int>(wy)};
    }
    // Half a second of a standard explosion of size 20 at the origin.
    std::unique_ptr<TExplosion> MidBurst() {
        platform::Rng().SetSeed(2024);
        auto e = std::make_unique<TExplosion>(world.get(), 4, 2, 20, TVector3{0, 0, 0});
        e->ParticleSpeed = 20;
        for (int frame = 0; frame < 30; ++frame) e->Move(1 / 60.0f);
        return e;
    }

    testsupport::GlobalsGuard Globals; // before the world built on it, so it restores last
    testsupport::GameFolder folder;
    std::unique_ptr<TGameState> world;
};

TEST_F(ExplosionGL, MidBurstTheCoreIsHotTheRimRedAndBeyondItDark) {
    ASSERT_NE(world->Textures->LoadTexture("PARTICLE", "particle.bmp", "particle_mask.bmp", 0, 30), nullptr);
    auto explosion = MidBurst();
    ASSERT_NE(explosion->Emitters[0]->Texture, nullptr);
    Camera();
    Draw(*explosion);

    platform::TPicture picture = testsupport::MakePicture(
        Width, Height, [&](int32_t x, int32_t y) { return testsupport::TColour(PixelAt(x, y)); });
    testsupport::WriteBytes(std::string(MIRVOLAN_BINARY_DIR) + "/explosion_midburst.bmp",
                            testsupport::Bitmap24(picture));

    auto [cx, cy] = OnScreen(0, 0);
    const auto core = MeanColour(cx - 4, cy - 4, cx + 4, cy + 4);
    EXPECT_GT(core[0], 200) << "a white-hot to yellow core: " << core[0] << "," << core[1] << "," << core[2];
    EXPECT_GT(core[1], 120);
    EXPECT_GE(core[0], core[1]);
    EXPECT_GE(core[1], core[2]);

    // Far out, where only the oldest particles drift, it is red and dim; past
    // them, black.
    auto [fx, fy] = OnScreen(27, 27);
    EXPECT_TRUE(testsupport::ColourNear(PixelAt(fx, fy), 0, 0, 0, 8)) << "beyond the burst";
    int lit = 0, reddish = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            auto c = PixelAt(x, y);
            if (c[0] > 30) ++lit;
            if (c[0] > 30 && c[0] > 2 * c[1] && c[0] > 2 * c[2]) ++reddish;
        }
    EXPECT_GT(lit, Width * Height / 20) << "a burst, not a spark";
    EXPECT_LT(lit, Width * Height * 9 / 10) << "not the whole picture";
    EXPECT_GT(reddish, 50) << "red towards the rim";
}

TEST_F(ExplosionGL, WithoutTheParticleTextureTheExplosionRunsButDrawsNothing) {
    auto explosion = MidBurst();
    EXPECT_EQ(explosion->Emitters[0]->Texture, nullptr);
    EXPECT_GT(explosion->Emitters[0]->LiveCount(), 0);
    Camera();
    Draw(*explosion);
    const auto mean = MeanColour(0, 0, Width - 1, Height - 1);
    EXPECT_LT(mean[0] + mean[1] + mean[2], 1);
}

TEST_F(ExplosionGL, APowerUpInPlaySitsOnAGreenHaloAndTheBaysModelHasNone) {
    ASSERT_NE(world->Textures->LoadTexture("HALOEFFECT", "haloeffect.bmp", "haloeffect_mask.bmp", 0, 30),
              nullptr);
    auto made = std::make_unique<TPowerup>(world.get(), puNuke);
    made->Lifetime = 3.14159265f; // the halo's pulse at its mean
    TPowerup display(world.get(), puNuke);
    auto* listed = static_cast<TPowerup*>(world->AddObject(std::move(made)));
    ASSERT_NE(listed->HaloTexture, nullptr);
    Camera();
    Draw(*listed);
    // The halo's bright ring lies at about 0.7 of its half-size, the
    // power-up's extent of 6: outside the model.
    int green = 0;
    for (auto [x, z] : {std::pair{4.2f, 0.0f}, {-4.2f, 0.0f}, {0.0f, 4.2f}, {0.0f, -4.2f}}) {
        auto [sx, sy] = OnScreen(x, z);
        auto c = PixelAt(sx, sy);
        green += c[1] > 60 && c[0] < 20 && c[2] < 20;
        EXPECT_GT(c[1], 60) << x << "," << z << ": " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    }
    EXPECT_EQ(green, 4);
    auto [cx, cy] = OnScreen(0, 0);
    EXPECT_LT(PixelAt(cx, cy)[1], 60) << "a ring, not a disc";
    Camera();
    Draw(display);
    EXPECT_LT(MeanColour(0, 0, Width - 1, Height - 1)[1], 0.5) << "no halo in the Payload Bay";
}

// Over a bright background a power-up in play shows its model in the model's
// own colours, on its halo as without one: nothing of the halo's drawing,
// its additive blending least of all, is left on for the model.
TEST_F(ExplosionGL, APowerUpsModelIsSolidOverABrightBackgroundWithOrWithoutItsHalo) {
    ASSERT_NE(world->Textures->LoadTexture("HALOEFFECT", "haloeffect.bmp", "haloeffect_mask.bmp", 0, 30),
              nullptr);
    std::vector<std::unique_ptr<TACMaterial>> materials;
    materials.push_back(testmodels::Material(0.8f, 0.2f, 0.4f));
    auto mesh = testmodels::EmptyModel(std::move(materials));
    testmodels::AddRectXZ(*mesh->Root, -2, -2, 2, 2, 1);
    for (const bool halo : {true, false}) {
        TPowerup p(world.get(), puNuke);
        p.Category = ocPowerUp; // as listed in play
        p.Lifetime = 3.14159265f;
        p.Sprite->Mesh = mesh.get();
        p.Sprite->InitAttributes();
        if (!halo) p.HaloTexture = nullptr;
        EXPECT_EQ(p.HaloTexture != nullptr, halo);
        Camera();
        glClearColor(0.9f, 0.9f, 0.8f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Lit by a white ambient light alone, the model shows its colour as it is.
        glEnable(GL_LIGHTING);
        const GLfloat white[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
        Draw(p);
        auto [cx, cy] = OnScreen(0, 0);
        for (auto [x, y] : {std::pair{cx, cy}, {cx - 5, cy + 5}, {cx + 5, cy - 5}})
            EXPECT_TRUE(testsupport::ColourNear(PixelAt(x, y), 204, 51, 102))
                << (halo ? "on the halo" : "without it");
        glDisable(GL_LIGHTING);
    }
}

} // namespace
