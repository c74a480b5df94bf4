// The hit glow, the explosion and the exploding sprite: their timings, their
// emitters and the model copy that flies apart.
#include "assets/ACUtility.h"
#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienWorld.h"
#include "world/Particles.h"

namespace {

using testsupport::AlienWorld;

// The world, the ship and the sprite database come from the base fixture, so an effect built on
// World.get() can be moved by hand without entering the object lists.
class EffectsTest : public AlienWorld {};

TEST_F(EffectsTest, AHitGlowGrowsFadesAndEndsInTheFirstFrameBelowZero) {
    // The lifetime 0.25 and the step 0.125 are exact in binary floating point, so two moves leave
    // exactly 0. That is what lets the test tell "below 0" from "0 or below".
    THitGlow glow(World.get(), 0.25f);
    glow.Velocity = {0, 0, 40};
    EXPECT_EQ(glow.GlowScale, 1);
    EXPECT_EQ(glow.Texture, nullptr) << "no texture list: it still moves and ends";
    glow.Move(0.125f);
    EXPECT_FLOAT_EQ(glow.GlowScale, 3.5f);
    // 40 a second for 0.125 s is 5.
    EXPECT_FLOAT_EQ(glow.Position.z, 5);
    glow.Move(0.125f);
    EXPECT_EQ(glow.Dead, 0) << "exactly 0 left is not below 0";
    glow.Move(0.01f);
    EXPECT_EQ(glow.Dead, 1);
}

TEST_F(EffectsTest, AnExplosionScattersItsEmittersThenEmitsFromItsPositionUntilItsTimeIsOut) {
    // A fixed seed makes the scatter and the particle counts the same on every run, which the
    // lower bound on the burst relies on.
    platform::Rng().SetSeed(11);
    TExplosion e(World.get(), 3, 2, 9, {100, 0, 50});
    ASSERT_EQ(e.Emitters.size(), 3u);
    for (const auto& emitter : e.Emitters) {
        // Each emitter may start up to half of the size argument away on an axis: 9 / 2 = 4.5.
        EXPECT_NEAR(emitter->Position.x, 100, 4.5f);
        EXPECT_NEAR(emitter->Position.z, 50, 4.5f);
        EXPECT_EQ(emitter->EndSizeMin.x, 3.5f);
        EXPECT_EQ(emitter->EndSizeMax.x, 3);
        EXPECT_FLOAT_EQ(emitter->LifeMax, 0.5f);
        EXPECT_EQ(emitter->RateDecay, 250);
        EXPECT_EQ(emitter->AngleMin, -180);
    }
    // Both are set after construction, so the loop shows that Move hands the current position and
    // speed on to the emitters in every frame.
    e.Velocity = {0, 0, 10};
    e.ParticleSpeed = 20;
    int32_t most = 0;
    for (int frame = 0; frame < 100; ++frame) {
        e.Move(0.02f);
        int32_t live = 0;
        for (const auto& emitter : e.Emitters) {
            EXPECT_EQ(emitter->Position.z, e.Position.z);
            EXPECT_EQ(emitter->Speed, 20);
            live += emitter->LiveCount();
        }
        most = std::max(most, live);
        EXPECT_EQ(e.Dead, 0) << frame;
    }
    // The largest count of any frame is compared, because the live particles rise and fall over
    // the two seconds.
    EXPECT_GT(most, 300) << "a burst of particles";
    // The 100 frames of 0.02 s add up to the whole 2 seconds, and this one goes past them.
    e.Move(0.02f);
    EXPECT_EQ(e.Dead, 1) << "dead just after its 2 seconds";
}

TEST_F(EffectsTest, TheExplosionsPoolHoldsEveryParticleItCanHaveAliveAtOnce) {
    // At 60 and at 10 frames a second no particle is ever held back.
    for (float dt : {1 / 60.0f, 0.1f}) {
        TExplosion e(World.get(), 1, 2, 20, {0, 0, 0});
        TParticleEmitter& emitter = *e.Emitters[0];
        int32_t most = 0;
        for (float t = 0; t < 2; t += dt) {
            e.Move(dt);
            most = std::max(most, emitter.LiveCount());
        }
        // The bound is strict: a count that reached MaxParticles could mean that an emission had
        // been held back.
        EXPECT_LT(most, emitter.MaxParticles) << dt;
        // Keeps an explosion that emits next to nothing from passing the pool check.
        EXPECT_GT(emitter.EmittedCount, 200);
    }
    EXPECT_EQ(TExplosion::PoolSize(8), 1050) << "a boss's long explosion";
    EXPECT_EQ(TExplosion::PoolSize(1000), 2000) << "never more than a full pool";
}

TEST_F(EffectsTest, AnExplodingSpriteScattersItsOwnCopyAndEndsAfterFourSeconds) {
    auto alien = std::make_unique<testsupport::ProbeNasty>(World.get());
    alien->SetSprite("liner");
    alien->Velocity = {3, 0, -7};
    // Of takes over the alien's motion and gives the burst a mesh of its own, so the scatter can
    // write into the surfaces without touching the model that other sprites draw.
    auto burst = TExplodingSprite::Of(*alien);
    ASSERT_TRUE(burst->Sprite->Mesh);
    EXPECT_EQ(burst->Sprite->OwnsMesh, 1);
    EXPECT_NE(burst->Sprite->Mesh, alien->Sprite->Mesh);
    int scattered = 0;
    burst->Sprite->Mesh->ForEachSurface([&](TACObject&, TACSurface& s) {
        for (int16_t spin : s.Spin) EXPECT_TRUE(spin >= 0 && spin < 100);
        for (float v : s.Velocity) EXPECT_TRUE(v >= -5 && v < 5);
        // Zero lies inside the tested range, so surfaces left unscattered would pass the checks
        // above. Counting the nonzero velocities rules that out.
        scattered += s.Velocity != std::array<float, 3>{};
    });
    EXPECT_GT(scattered, 0);
    alien->Sprite->Mesh->ForEachSurface([](TACObject&, TACSurface& s) {
        EXPECT_EQ(s.Velocity, (std::array<float, 3>{})) << "the shared model is left alone";
    });
    // 32 x 0.125 is exactly 4 seconds, and the alien's x velocity of 3 carries the burst to 3 x 4
    // = 12.
    for (int k = 0; k < 32; ++k) burst->Move(0.125f);
    EXPECT_FLOAT_EQ(burst->Position.x, 12);
    EXPECT_EQ(burst->Dead, 0) << "an age of exactly 4 is not past it";
    burst->Move(0.01f);
    EXPECT_EQ(burst->Dead, 1);
}

TEST_F(EffectsTest, AnExplodingSpriteWithoutAModelOfItsOwnScattersNothing) {
    // No sprite is set here: Start has no mesh to scatter, and Move must still add up the age.
    TExplodingSprite burst(World.get());
    burst.Start();
    burst.Move(1);
    EXPECT_EQ(burst.Age, 1);

    // Bound to the prototype's model, which every liner shares: starting the
    // burst must leave that model whole.
    TExplodingSprite shared(World.get());
    shared.SetSprite("liner");
    ASSERT_TRUE(shared.Sprite->Mesh);
    ASSERT_EQ(shared.Sprite->OwnsMesh, 0);
    shared.Start();
    int surfaces = 0;
    shared.Sprite->Mesh->ForEachSurface([&](TACObject&, TACSurface& s) {
        // The count proves that the model has surfaces. With none, the checks for zero would pass
        // without testing anything.
        ++surfaces;
        EXPECT_EQ(s.Spin, (std::array<int16_t, 3>{}));
        EXPECT_EQ(s.Velocity, (std::array<float, 3>{}));
    });
    EXPECT_GT(surfaces, 0);
}

} // namespace
