// The payload weapons: the nuke's launch, its sounds and its growing blast;
// the aerial bomb and the area mine set off by hits; the smoke in flight.
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/AlienWorld.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/RecordingMixer.h"
#include "world/Particles.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using testsupport::AlienWorld;
using testsupport::ProbeNasty;

// An alien that counts how often it bursts into an explosion.
class CountingNasty : public ProbeNasty {
public:
    // The counter is held by reference and belongs to the test, so the count can still be read
    // after the world has freed the alien.
    CountingNasty(TGameState* world, int& explosions) : ProbeNasty(world), explosions_(explosions) {}
    // Counts first and then hands on to ProbeNasty, so the alien still goes through its usual
    // explosion. A second call on the same alien would show up as a count above the number of
    // aliens.
    void Explode() override {
        ++explosions_;
        ProbeNasty::Explode();
    }

private:
    int& explosions_;
};

class PayloadsTest : public AlienWorld {
protected:
    void SetUp() override {
        AlienWorld::SetUp();
        // The wave files go under BaseFolder with the same names that the tests later pass to
        // Plays, so a new payload sound needs its name added here.
        for (const char* name : {"NukeBoom", "MediumBoom"})
            testsupport::WriteBytes(BaseFolder + "sounds/" + name + ".wav", testsupport::NamedWave(name));
        for (const char* name : {"NUKE", "AERIALBOMB", "HIEXAERIALBOMB", "AREAMINE"})
            testsupport::AddBoxSprite(*World->SpriteDatabase, name, 1);
        // The ship waits 5000 behind the origin, far outside the 800 a nuke's blast reaches, so it
        // cannot disturb tests about aliens. The test that wants it hurt moves it back itself.
        Ship->Position = {0, 0, -5000};
    }
    // Ownership passes to the world and the raw pointer is for looking only. It dangles once
    // RemoveDeadObjects has freed the payload, so read it before that step in any frame that may
    // end its life.
    template <class T> T* Add(std::unique_ptr<T> payload) {
        return static_cast<T*>(World->AddObject(std::move(payload)));
    }
    // Shields are set by the caller to choose the outcome: a few points for an alien that should
    // die, 1e6 for one that must survive and show how much it lost.
    ProbeNasty* Alien(const TVector3& at, float shields) {
        auto n = std::make_unique<ProbeNasty>(World.get());
        n->SetSprite("liner");
        n->SetShields(shields);
        n->Position = at;
        return static_cast<ProbeNasty*>(World->AddObject(std::move(n)));
    }
    // One frame of the world: moves, collisions, removal.
    void Frame(float dt) {
        // Removal comes last, so whatever moves and collisions mark dead in this frame is gone
        // when the call returns. Tests that must look between these steps call them one by one
        // instead.
        World->UpdateObjects(dt);
        World->DetectCollisions(dt);
        World->RemoveDeadObjects(dt);
    }
};

TEST_F(PayloadsTest, ANukeWarnsAtLaunchSmokesInFlightAndGoesOffAfterItsFuse) {
    TNuke* nuke = Add(std::make_unique<TNuke>(World.get()));
    EXPECT_EQ(World->MessageLines[0], "WARNING - NUCLEAR WEAPON LAUNCHED");
    EXPECT_EQ(World->MessageLines[1], "2 SECOND FUSE");
    EXPECT_EQ(nuke->Damage, 0);
    nuke->Velocity = {0, 0, 100};
    Frame(0.125f);
    EXPECT_GT(nuke->Emitter->LiveCount(), 0) << "a trail of smoke in flight";
    // With the frame above this makes 16 steps of 0.125 s. That step is exact in binary, so the
    // fuse of 2 lands on exactly 0 and not a rounding error below it, which is what the phase
    // check relies on.
    for (int k = 0; k < 15; ++k) Frame(0.125f);
    EXPECT_EQ(nuke->Phase, 1) << "2 seconds burnt is not below 0";
    Frame(0.01f);
    EXPECT_EQ(nuke->Phase, 2);
    EXPECT_EQ(nuke->Timer, 8);
    EXPECT_EQ(nuke->Collidable, 0);
    EXPECT_EQ(Plays("NukeBoom"), 4);
    EXPECT_EQ(World->NukeTimer, 8);
    EXPECT_EQ(World->ShakeTimer, 5);
    EXPECT_EQ(nuke->Emitter->MaxParticles, 1000);
    EXPECT_EQ(nuke->Emitter->BaseVelocity.y, 10);
    EXPECT_EQ(nuke->Emitter->Speed, 100);
}

TEST_F(PayloadsTest, ANukesGrowingBlastKillsEverythingInItsReachOnceAndNothingBeyond) {
    TNuke* nuke = Add(std::make_unique<TNuke>(World.get()));
    // The fuse goes off below 0, not at 0, so starting at 0 leaves it to the first step of 0.01 to
    // take it over the edge.
    nuke->Timer = 0; // goes off at its first move
    std::vector<ProbeNasty*> far;
    int explosions = 0;
    for (int k = 0; k < 8; ++k) {
        auto n = std::make_unique<CountingNasty>(World.get(), explosions);
        n->SetSprite("liner");
        n->SetShields(40);
        // The eight stand at z 100 to 660 and x 0 to 70. The farthest is about 664 from the
        // origin, well inside the final reach of 800.
        n->Position = {k * 10.0f, 0, 100.0f + 80 * k};
        World->AddObject(std::move(n));
    }
    // The huge shields keep this one alive through the blast, so that the moment it starts to be
    // hurt can be observed.
    ProbeNasty* at400 = Alien({0, 0, 400}, 1e6f);
    far.push_back(Alien({0, 0, 850}, 1)); // beyond the 800 it ever reaches
    Frame(0.01f);
    ASSERT_EQ(nuke->Phase, 2);
    // Taken after the frame that sets the nuke off, as the level that must stay unchanged until
    // the blast has grown to 400.
    const float full = at400->GetShields();
    // The nuke is freed with the frame that ends its blast.
    for (int frame = 0; frame < 900 && !World->PlayerWeapons.empty(); ++frame) {
        World->UpdateObjects(0.01f);
        World->DetectCollisions(0.01f);
        // Timer counts down from 8, so a value above 4.01 means that less than 4 s of the blast
        // have passed. The check has to stand before the removal, because the last removal frees
        // the nuke and the pointer with it.
        if (nuke->Timer > 4.01f) { EXPECT_EQ(at400->GetShields(), full) << "400 away is not hurt before 4 s"; }
        World->RemoveDeadObjects(0.01f);
    }
    EXPECT_LT(at400->GetShields(), full);
    for (ProbeNasty* n : far) EXPECT_EQ(n->GetShields(), 1) << "beyond the blast";
    // The two left are the strong alien at 400 and the one at 850.
    EXPECT_EQ(World->NastyCount(), 2) << "every alien in reach was killed and removed";
    EXPECT_EQ(explosions, 8) << "each killed once";
}

TEST_F(PayloadsTest, ANukeBlastAlsoDestroysTheShipInsideItsRadius) {
    Ship->Position = {0, 0, 300};
    Ship->SetShields(100);
    TNuke* nuke = Add(std::make_unique<TNuke>(World.get()));
    nuke->Timer = 0;
    // Stops at the first frame in which the ship has left the list. The limit of 800 frames of
    // 0.01 s is 8 s, the length of the blast.
    for (int frame = 0; frame < 800 && World->ShipListed(); ++frame) Frame(0.01f);
    EXPECT_FALSE(World->ShipListed());
    EXPECT_EQ(Ship->Lives, 4) << "one life";
}

TEST_F(PayloadsTest, ANukeTouchedDuringItsFuseIsDestroyedWithoutABlast) {
    TNuke* nuke = Add(std::make_unique<TNuke>(World.get()));
    Alien(nuke->Position, 10);
    // Collisions alone, with no time passing, so the fuse cannot burn and the contact is the sole
    // cause of what follows.
    World->DetectCollisions(0);
    EXPECT_EQ(nuke->Dead, 1);
    EXPECT_EQ(Plays("NukeBoom"), 0);
}

TEST_F(PayloadsTest, AnAerialBombTouchedDuringItsFuseGoesOffNextFrameAndTheContactDoesNoDamage) {
    auto made = std::make_unique<TAerialBomb>(World.get(), 1.0f);
    made->Velocity = {0, 0, 60};
    made->PostBlastVelocity = {0, 0, 50};
    TAerialBomb* bomb = Add(std::move(made));
    ProbeNasty* touched = Alien(bomb->Position, 10);
    // The contact just makes the bomb untouchable and leaves it in phase 1. The change to phase 2
    // waits for the next update, and the alien first loses shields in the update after that.
    World->DetectCollisions(0);
    EXPECT_EQ(touched->GetShields(), 10);
    EXPECT_EQ(bomb->Collidable, 0);
    EXPECT_EQ(bomb->Phase, 1);
    World->UpdateObjects(0.01f);
    EXPECT_EQ(bomb->Phase, 2);
    EXPECT_EQ(bomb->Velocity.z, 50) << "the post-blast velocity";
    EXPECT_EQ(Plays("MediumBoom"), 1);
    World->UpdateObjects(0.01f);
    EXPECT_LT(touched->GetShields(), 10) << "the blast hurts it";
}

TEST_F(PayloadsTest, HighExplosiveBombsReachHalfAsFarAgainAndHitHalfAsHardAgain) {
    // The blast's reach at its start: 15 x power; an alien just inside it for
    // the strong bomb, just outside it for the plain one.
    for (float power : {1.0f, 1.5f}) {
        // Clears the bomb and alien of the round before, which would otherwise still be burning or
        // taking damage in this one.
        World->KillAllObjects();
        World->RemoveDeadObjects(0);
        auto made = std::make_unique<TAerialBomb>(World.get(), power);
        made->Timer = 0;
        TAerialBomb* bomb = Add(std::move(made));
        EXPECT_EQ(bomb->Sprite->Prototype->Name, power > 1 ? "HIEXAERIALBOMB" : "AERIALBOMB");
        // At 1e6 a float moves in steps of 0.0625, so the loss is only known to about 0.03. The
        // tolerance of 0.05 below allows for that; the expected loss for power 1.5 is about 3.6.
        ProbeNasty* a = Alien({0, 0, 20}, 1e6f);
        World->UpdateObjects(0.01f); // goes off
        World->UpdateObjects(0.01f);
        const float taken = 1e6f - a->GetShields();
        if (power == 1)
            EXPECT_EQ(taken, 0) << "20 away is beyond 15.15";
        else
            EXPECT_NEAR(taken, 2000 * 1.5f * 0.01f * (1 - 20 / (22.5f * (1 + 0.01f))), 0.05f);
    }
}

TEST_F(PayloadsTest, AnAreaMineArmsWhenHitRidesWithTheScreenAndBlowsOnTheSecondHit) {
    auto made = std::make_unique<TAreaMine>(World.get(), 1.0f);
    made->Velocity = {0, 0, 60};
    made->PostBlastVelocity = {0, 0, 50};
    TAreaMine* mine = Add(std::move(made));
    World->CameraPos = {0, 100, -10};
    // A hit far beyond any shields arms the mine and does not destroy it. It stays collidable so
    // that a second hit can find it.
    mine->TakeDamage(nullptr, 1e9f);
    EXPECT_EQ(mine->Collidable, 1);
    World->UpdateObjects(0.01f);
    ASSERT_EQ(mine->Phase, 2);
    EXPECT_EQ(Plays("MediumBoom"), 0) << "arming is silent";
    // Copied before the camera jumps by 500, so the later check proves that the mine kept its
    // place relative to the camera.
    const TVector3 offset = mine->CameraOffset;
    World->CameraPos.z += 500;
    // 500 frames of 0.02 s are 10 seconds, five times as long as its blast burns.
    for (int k = 0; k < 500; ++k) World->UpdateObjects(0.02f);
    EXPECT_EQ(mine->Phase, 2) << "armed, it never blows by itself";
    EXPECT_FLOAT_EQ(mine->Position.z, World->CameraPos.z + offset.z);
    ProbeNasty* a = Alien(mine->Position, 1e6f);
    // Unlike the aerial bomb, the armed mine blows within the collision step itself, with no
    // update needed in between.
    World->DetectCollisions(0);
    EXPECT_EQ(mine->Phase, 3);
    EXPECT_EQ(mine->Collidable, 0);
    EXPECT_EQ(Plays("MediumBoom"), 1);
    for (int k = 0; k < 100; ++k) World->UpdateObjects(0.02f);
    EXPECT_LT(a->GetShields(), 1e6f);
    EXPECT_EQ(mine->Dead, 0);
    World->UpdateObjects(0.02f);
    EXPECT_EQ(mine->Dead, 1) << "its blast burns 2 seconds";
}

TEST_F(PayloadsTest, AnAreaMinesBlastReachesThirtyTimesItsPowerAndWeakensWithDistance) {
    for (float power : {1.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "power " << power);
        World->KillAllObjects();
        World->RemoveDeadObjects(0);
        TAreaMine* mine = Add(std::make_unique<TAreaMine>(World.get(), power));
        mine->TakeDamage(nullptr, 1e9f);
        World->UpdateObjects(0.01f); // arms
        // The update between the two hits is needed: it moves the mine to its armed phase, and a
        // hit on an armed mine sets it off at once.
        mine->TakeDamage(nullptr, 1e9f);
        ASSERT_EQ(mine->Phase, 3);
        const float reach = 30 * power;
        struct Case {
            TVector3 offset; // from the mine, in units of its reach
            float share;     // of the full damage at the centre
        } cases[] = {
            {{0.5f, 0, 0}, 0.5f},
            {{0, 0.48f, -0.64f}, 0.2f}, // 0.8 of the reach away, beyond two thirds of it
            {{0, 0, 1.02f}, 0},
        };
        std::vector<ProbeNasty*> aliens;
        for (const Case& c : cases) {
            const TVector3& at = mine->Position;
            // The aliens join after the blast has begun, so exactly one update hurts them. At
            // power 2 the centre takes 1000 x 2 x 0.01 = 20, so the first alien loses 10, the
            // second 4 and the third nothing.
            aliens.push_back(Alien(
                {at.x + c.offset.x * reach, at.y + c.offset.y * reach, at.z + c.offset.z * reach}, 1000));
        }
        World->UpdateObjects(0.01f);
        for (size_t i = 0; i < aliens.size(); ++i)
            EXPECT_NEAR(1000 - aliens[i]->GetShields(), 1000 * power * 0.01f * cases[i].share, 1e-3f)
                << "alien " << i;
    }
}

TEST_F(PayloadsTest, ClearingTheWeaponsEndsAPayloadInAnyPhaseWithoutABlast) {
    TNuke* nuke = Add(std::make_unique<TNuke>(World.get()));
    nuke->Timer = 0;
    World->UpdateObjects(0.01f);
    ASSERT_EQ(nuke->Phase, 2);
    // The nuke is in the middle of its blast here, with nearly 8 s left on its timer, so the empty
    // list below shows that clearing does not wait for the blast to end.
    World->KillAllWeapons();
    World->RemoveDeadObjects(0);
    EXPECT_TRUE(World->PlayerWeapons.empty());
}

} // namespace
