// Homing missiles: the target choice, the turn toward a target on every side,
// the smoke trail and the burst at the end of the flight.
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/AlienWorld.h"
#include "world/Particles.h"

#include <cmath>

namespace {

using testsupport::AlienWorld;
using testsupport::ProbeNasty;

class MissilesTest : public AlienWorld {
protected:
    // The base set-up comes first because it makes the World and the Ship used here. The box
    // sprites give missiles of both sides a shape under the names they look up.
    void SetUp() override {
        AlienWorld::SetUp();
        testsupport::AddBoxSprite(*World->SpriteDatabase, "HOMINGMISSILE", 0.5f);
        testsupport::AddBoxSprite(*World->SpriteDatabase, "BADHOMINGMISSILE", 0.5f);
        Ship->Position = {0, 0, -5000}; // out of every test's way
    }
    // A player missile flying at 100 along +z from the origin, in the world.
    THomingMissile* Launch(bool enemy = false) {
        auto m = std::make_unique<THomingMissile>(World.get(), enemy);
        m->Phase = 1;
        m->Velocity = {0, 0, 100};
        // Equal to the length of the velocity, so steering changes the direction while the speed
        // stays at 100.
        m->LaunchSpeed = 100;
        m->Lifetime = 5;
        m->SingleHit = 1;
        m->Damage = 50;
        // The world owns the missile from here on. The pointer is good until RemoveDeadObjects
        // frees it.
        return static_cast<THomingMissile*>(World->AddObject(std::move(m)));
    }
    ProbeNasty* Alien(const TVector3& at) {
        auto n = std::make_unique<ProbeNasty>(World.get());
        n->SetSprite("liner");
        // Less than the missile's damage of 50, so a single hit kills.
        n->SetShields(10);
        n->Position = at;
        return static_cast<ProbeNasty*>(World->AddObject(std::move(n)));
    }
    // Frames of the world step until the target is hit; the seconds it took, or -1.
    float FlyUntilHit(const TBasicSpriteObject& target, float seconds) {
        // Dead objects are never removed in this loop, so the target and the missile can still be
        // read after the hit. A hit in the first frame answers 0, which is why a miss has to be
        // -1.
        for (float t = 0; t < seconds; t += 0.02f) {
            World->UpdateObjects(0.02f);
            World->DetectCollisions(0.02f);
            if (target.Dead) return t;
        }
        return -1;
    }
};

TEST_F(MissilesTest, APlayerMissileReachesATargetOnEverySide) {
    struct Side {
        const char* name;
        TVector3 at;
    } sides[] = {{"ahead", {0, 0, 150}},   {"to +x", {120, 0, 20}},        {"to -x", {-120, 0, 20}},
                 {"behind", {0, 0, -120}}, {"behind to +x", {40, 0, -90}}, {"behind to -x", {-40, 0, -90}}};
    for (const Side& side : sides) {
        // Each side starts with empty lists; otherwise an alien or a missile left from the side
        // before could be the one that hits or is hit.
        World->KillAllObjects();
        World->RemoveDeadObjects(0);
        THomingMissile* m = Launch();
        ProbeNasty* target = Alien(side.at);
        // Five seconds at 100 a second make a path of 500, enough to turn round and reach targets
        // at most 150 away.
        const float t = FlyUntilHit(*target, 5);
        EXPECT_GE(t, 0) << side.name;
        EXPECT_EQ(m->Dead, 1) << side.name << ": single-hit";
    }
}

TEST_F(MissilesTest, AmongSeveralAliensAPlayerMissileTakesTheNearestInThreeDimensions) {
    THomingMissile* m = Launch();
    // Its full distance is about 60.8, from 60 up and 10 ahead, though only 10 on the play plane.
    // The alien at 40 must win, and the third is about 104 away.
    Alien({0, 60, 10}); // the nearest on the play plane, but high above it
    ProbeNasty* nearest = Alien({0, 0, 40});
    Alien({30, 0, 100});
    int32_t nearestIndex = -1;
    // FindTarget answers an index into Nasties, so the wanted alien's place in that list is needed
    // for the comparison.
    for (size_t i = 0; i < World->Nasties.size(); ++i)
        if (World->Nasties[i].get() == nearest) nearestIndex = static_cast<int32_t>(i);
    ASSERT_GE(nearestIndex, 0);
    // Eleven picks among three miss a given alien about once in 86 choices.
    int chosen = 0;
    for (int k = 0; k < 50; ++k) chosen += m->FindTarget() == nearestIndex;
    // The choice is random: (2/3) to the 11th is about 1 in 86, so 50 choices miss less than once
    // on average. Allowing five misses keeps the test steady.
    EXPECT_GE(chosen, 45);
}

TEST_F(MissilesTest, ATargetStraightBehindIsTurnedTowardAtNinetyDegreesASecond) {
    THomingMissile* m = Launch();
    Alien({0, 0, -200});
    World->UpdateObjects(0.1f);
    EXPECT_NEAR(TGameState::HeadingOf(m->Velocity), 351, 0.01) << "0 - 90 x 0.1, across 0/360";
    World->UpdateObjects(0.1f);
    // After the first step the error is 171 degrees, so the faster rate applies: 360 x 0.1 = 36,
    // and 351 - 36 = 315.
    EXPECT_NEAR(TGameState::HeadingOf(m->Velocity), 351 - 4 * 90 * 0.1, 0.01)
        << "an error under 180 turns at 360 a second";
    // Turning must not change the speed.
    EXPECT_FLOAT_EQ(std::hypot(m->Velocity.x, m->Velocity.z), 100);
}

TEST_F(MissilesTest, WithoutATargetOrWithADeadOneOrRightOnItTheMissileFliesStraightOn) {
    THomingMissile* m = Launch();
    World->UpdateObjects(0.1f);
    EXPECT_EQ(m->TargetIndex, -1);
    EXPECT_EQ(m->Velocity.x, 0);

    ProbeNasty* a = Alien({100, 0, 0});
    // Still in the Nasties list, so the target search itself has to pass over it.
    a->Dead = 1; // killed this frame, freed at its end
    World->UpdateObjects(0.1f);
    EXPECT_EQ(m->Velocity.x, 0) << "never steers at a dead alien";
    EXPECT_EQ(m->TargetIndex, -1);

    World->KillAllObjects();
    World->RemoveDeadObjects(0);
    // The old missile was freed by the removal above, so the pointer must be set anew before it is
    // used.
    m = Launch();
    m->Position = {5, 0, 5};
    ProbeNasty* b = Alien({5, 0, 5});
    b->Collidable = 0;
    // Moved directly with no time passing, so the missile stays exactly on its target and the
    // direction to it has length zero.
    m->Move(0.0f);
    EXPECT_EQ(m->Velocity.x, 0);
    EXPECT_EQ(m->Velocity.z, 100) << "right on its target: nothing to turn to";
    // Dividing by that zero length would show up here as a value that is not finite.
    EXPECT_TRUE(std::isfinite(m->Sprite->Variables[0]));
}

TEST_F(MissilesTest, AnEnemyMissileHomesOnTheShipEvenWhileItWaitsToRespawn) {
    THomingMissile* m = Launch(true);
    EXPECT_EQ(m->IsEnemy, 1);
    EXPECT_EQ(m->FindTarget(), 0);
    Ship->Position = {200, 0, 0};
    World->RemoveDeadObjects(0);
    // The dead ship leaves the lists but keeps its place at x = 200, and the missile must go on
    // steering there.
    Ship->Dead = 1;
    World->RemoveDeadObjects(0); // the ship leaves the lists
    ASSERT_FALSE(World->ShipListed());
    World->UpdateObjects(0.1f);
    EXPECT_EQ(m->TargetIndex, 1);
    EXPECT_GT(m->Velocity.x, 0) << "turning toward +x";
}

TEST_F(MissilesTest, TheTrailSmokesInFlightAndTheFlightEndsInAOneSecondBurstThatStillHits) {
    THomingMissile* m = Launch();
    ASSERT_TRUE(m->Emitter);
    EXPECT_EQ(m->Emitter->MaxParticles, 100);
    World->UpdateObjects(0.05f);
    // 20 particles in 0.05 s are 400 a second.
    EXPECT_EQ(m->Emitter->EmittedCount, 20);
    EXPECT_EQ(m->Emitter->Speed, 0) << "the smoke stays where it was laid";
    // With the frame above these make 100 x 0.05 = 5 seconds, the whole lifetime. The missile then
    // enters phase 2 and its lifetime starts again at 1.
    for (int k = 0; k < 99; ++k) World->UpdateObjects(0.05f);
    EXPECT_EQ(m->Phase, 2);
    EXPECT_EQ(m->Lifetime, 1);
    EXPECT_EQ(m->Emitter->MaxParticles, 1000) << "the burst took the smoke's place";
    EXPECT_EQ(m->Collidable, 1);
    const float z = m->Position.z;
    for (int k = 0; k < 10; ++k) World->UpdateObjects(0.05f);
    // Ten frames of 0.05 s at a speed of 100 cover 50.
    EXPECT_NEAR(m->Position.z, z + 50, 1e-3) << "the burst follows the path";
    EXPECT_GT(m->Emitter->LiveCount(), 0);
    // Placed right on the burst, so a collision pass with no time passing is enough to show that
    // it still does damage.
    ProbeNasty* a = Alien(m->Position);
    World->DetectCollisions(0);
    EXPECT_EQ(a->Dead, 1);
    // Half a second of the burst is gone already, and 0.51 more goes past its one second.
    World->UpdateObjects(0.51f);
    EXPECT_EQ(m->Dead, 1);
}

TEST_F(MissilesTest, KillingAMissileEndsItsFlightAndItsCollisions) {
    THomingMissile* m = Launch();
    // Kill only marks the missile, which stays in its list until the next removal. It must
    // therefore stop being collidable at once.
    m->Kill();
    EXPECT_EQ(m->Dead, 1);
    EXPECT_EQ(m->Lifetime, 0);
    EXPECT_EQ(m->Collidable, 0);
}

} // namespace
