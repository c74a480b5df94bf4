// The four bosses: the shared boss machine step by step, the hit reactions,
// shield regeneration and the big explosion; the missile boss's docked
// missiles and its turn; the cheesewire boss's beams.
#include "world/Bosses.h"

#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/AlienWorld.h"
#include "world/Objects.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using testsupport::AlienWorld;

namespace {

// The four datums of a cheesewire model: at -x, -z, +x and +z, Reach from its middle.
std::unique_ptr<TMesh> CheeseModel(float Reach, int32_t Datums = 4) {
    // Names count from 1 but the tests' beam indices from 0, so beam 1 belongs to _DATUMlaser2 at
    // -z. Opposite datums are two indices apart. Asking for fewer than four leaves out the last
    // ones, which is how a model without its full set is made.
    auto mesh = testsupport::BoxModel("BIGCHEESE", 1);
    const float at[4][3] = {{-Reach, 0, 0}, {0, 0, -Reach}, {Reach, 0, 0}, {0, 0, Reach}};
    for (int32_t i = 0; i < Datums; ++i) {
        auto datum = std::make_unique<TACObject>(mesh.get());
        datum->Name = "_DATUMlaser" + std::to_string(i + 1);
        datum->IsDatum = 1;
        datum->Slot = i + 2;
        datum->Centre = {at[i][0], at[i][1], at[i][2]};
        mesh->Root->AddKid(std::move(datum));
    }
    return mesh;
}

// Base for the boss tests: it puts a playing world and a repeatable random sequence in place and
// offers helpers that build bosses and count what they fire.
class BossTest : public AlienWorld {
protected:
    void SetUp() override {
        AlienWorld::SetUp();
        // Strafe times, directions and launches are drawn at random, so a fixed seed makes each
        // run take the same course.
        platform::Rng().SetSeed(1234);
        World->SetState(Playing);
    }
    TSpritePrototype* Sprite(const std::string& name) { return World->SpriteDatabase->FindPrototype(name); }
    // The z at which a boss ends its entry: a quarter of the visible height below the first play
    // corner.
    float Station() const { return World->PlayCorners[0].z - World->VisibleHeight / 4; }
    // A boss of the class bound to the sprite, listed with the given shields.
    template <class Boss> Boss* Make(const std::string& sprite, TVector3 at, float shields = 1000) {
        // The boss is fully set up before AddObject takes it over; the pointer returned is
        // borrowed and valid as long as the world keeps the object.
        auto boss = std::make_unique<Boss>(World.get());
        boss->SetSpritePrototype(Sprite(sprite));
        boss->Trajectory = std::make_unique<TBasicTrajectory>(boss.get(), 0.0f);
        boss->Position = at;
        boss->SetShields(shields);
        return static_cast<Boss*>(World->AddObject(std::move(boss)));
    }
    // Maps the class numbers 10 to 13 to boss types with their sprites. The default branch serves
    // 13, and would serve an unknown number too.
    TBasicBoss* MakeOfClass(int32_t aiClass, TVector3 at) {
        switch (aiClass) {
        case 10:
            return Make<TNastyBoss>("BOSS", at);
        case 11:
            return Make<TNastyBoss2>("BOSS2", at);
        case 12:
            return Make<TCheesewireBoss>("BIGCHEESE", at);
        default:
            return Make<TMissileBoss>("MISSILEBOSS", at);
        }
    }
    // A player's bolt, as the collision pass hands one to its target.
    std::unique_ptr<TLaser> PlayerBolt() {
        // The bolt matters as the source of a hit. The tests pass the amount to TakeDamage
        // themselves, so the Damage set here does not decide what the boss loses. The caller owns
        // the bolt; a temporary one lives until the end of the call it is passed to.
        auto bolt = std::make_unique<TLaser>(World.get(), 0);
        bolt->Damage = 10;
        return bolt;
    }
    // The enemy shots a boss fired: bolts and aimed missiles, not its homing missiles.
    int Shots() const {
        int n = 0;
        // The comparison is true, and adds one, when the object is not a homing missile.
        for (const auto& o : World->EnemyWeapons) n += dynamic_cast<THomingMissile*>(o.get()) == nullptr;
        return n;
    }
};

} // namespace

// Runs the same table for the four bosses, with the class number as parameter. The table's
// functions reach the fixture through a BossPhases reference, which does not give access to
// protected members, so those they need are made public here.
class BossPhases : public BossTest, public testing::WithParamInterface<int32_t> {
public:
    using BossTest::Shots;
    using BossTest::Station;
    TShip* TheShip() { return Ship; }
    TGameState& TheWorld() { return *World; }
};

// One step of the shared machine: what the test does before the frames, how
// many frames of 0.25 s follow, and what must hold afterwards.
struct TPhaseRow {
    const char* What;
    // May be null, as may Check, when a row has nothing to prepare or nothing further to test.
    std::function<void(BossPhases&, TBasicBoss&)> Before;
    int32_t Frames;
    // With Frames at 0 these are the states left by Before alone, such as the plan a hit makes at
    // once.
    int32_t State, Next; // Next -1: not checked
    std::function<void(BossPhases&, TBasicBoss&)> Check;
};

// One boss goes through the whole table, so the rows depend on their order: each starts with the
// state, timers and position the one before it left.
TEST_P(BossPhases, TheSharedMachineRunsItsPhasesAtFixedSteps) {
    // Close to its station, so that the entry is short and no beam charge
    // builds up in the cheesewire boss before the table is done.
    TBasicBoss* boss = MakeOfClass(GetParam(), {0, 0, Station() + 19});
    // A quarter is exact in binary, so timers stepped by it gather no rounding error. At the entry
    // speed of 20 a frame covers 5 units, and four such steps cover the 19 units to the station.
    const float dt = 0.25f;
    // Shared by reference between a row's Before, which notes the count, and its Check, which
    // takes the difference.
    int shotsBefore = 0;
    auto hit = [](BossPhases&, TBasicBoss& b) { b.TakeDamage(nullptr, 5); };
    const TPhaseRow rows[] = {
        {"constructed entering, with its men and a fire timer at 0", nullptr, 0, BossEnter, BossChoose,
         [](BossPhases&, TBasicBoss& b) {
             EXPECT_EQ(b.FireTimer, 0);
             EXPECT_EQ(b.Anger, 0);
             EXPECT_EQ(b.AlienMen, 8);
         }},
        {"the first frame fires a burst of two while entering",
         [&](BossPhases& t, TBasicBoss&) { shotsBefore = t.Shots(); }, 1, BossEnter, -1,
         [&](BossPhases& t, TBasicBoss& b) {
             EXPECT_EQ(t.Shots() - shotsBefore, 2);
             EXPECT_EQ(b.Velocity.z, -20);
             // The timer started at 0, so without a refill after the burst it would now stand at
             // -0.25.
             EXPECT_GT(b.FireTimer, -dt);
         }},
        {"a hit during the entry only lowers the shields",
         [](BossPhases&, TBasicBoss& b) {
             // A value other than 0, because a hit outside the entry sets the timer to 0; finding
             // 0.75 afterwards proves that this hit did not.
             b.FireTimer = 0.75f;
             b.TakeDamage(nullptr, 100);
         },
         0, BossEnter, BossChoose,
         [](BossPhases&, TBasicBoss& b) {
             // Exactly 1000 - 100: regeneration in the first frame could not lift the shields
             // above their starting value.
             EXPECT_EQ(b.GetShields(), 900);
             EXPECT_EQ(b.FireTimer, 0.75f);
             EXPECT_EQ(b.Anger, 0);
         }},
        {"down at 20 a second to the station, then choose", nullptr, 4, BossChoose, -1,
         [](BossPhases& t, TBasicBoss& b) { EXPECT_LT(b.Position.z, t.Station()); }},
        {"choose plans a slow strafe", nullptr, 1, BossPlan, BossSlowStrafe, nullptr},
        {"a boss on the centre line strafes toward -x at 10 for 4 to 8 s", nullptr, 1, BossSlowStrafe, -1,
         [](BossPhases&, TBasicBoss& b) {
             // At x = 0 the boss counts as being on the right-hand side, so it sets off to the
             // left. The plan frame chooses the velocity and the time; the movement itself shows
             // in the next row.
             EXPECT_EQ(b.StrafeVelocity, -10);
             EXPECT_GE(b.PhaseTimer, 4);
             EXPECT_LE(b.PhaseTimer, 8);
         }},
        {"strafing", nullptr, 1, BossSlowStrafe, -1,
         [](BossPhases&, TBasicBoss& b) {
             EXPECT_EQ(b.Velocity.x, -10);
             EXPECT_EQ(b.Velocity.z, 0);
         }},
        {"a hit makes it fire back and plan a fast strafe", hit, 0, BossPlan, BossFastStrafe,
         [](BossPhases&, TBasicBoss& b) {
             // A timer at 0 makes the next frame fire, which the following row counts as two
             // shots.
             EXPECT_EQ(b.FireTimer, 0);
             EXPECT_GT(b.Anger, 0);
             EXPECT_LE(b.Anger, 0.4f);
         }},
        {"the fast strafe at 30 either way, with the burst fired back",
         [&](BossPhases& t, TBasicBoss&) { shotsBefore = t.Shots(); }, 1, BossFastStrafe, -1,
         [&](BossPhases& t, TBasicBoss& b) {
             EXPECT_EQ(std::fabs(b.StrafeVelocity), 30);
             EXPECT_EQ(t.Shots() - shotsBefore, 2) << "the plan frame's burst is the plain one";
         }},
        {"anger above 1 plans a charge",
         [](BossPhases&, TBasicBoss& b) {
             // The hit adds something above 0 and at most 0.4, so starting from 1 it is sure to
             // pass the limit.
             b.Anger = 1;
             b.TakeDamage(nullptr, 5);
         },
         0, BossPlan, BossCharge, nullptr},
        {"the charge starts calm, for 4 s", nullptr, 1, BossCharge, -1,
         [](BossPhases&, TBasicBoss& b) {
             // The anger is spent when the charge begins; otherwise the next small hit would plan
             // another one.
             EXPECT_EQ(b.Anger, 0);
             // Still the full 4 s, as the plan frame sets the timer without counting it down.
             EXPECT_EQ(b.PhaseTimer, 4);
         }},
        {"charging at 30 straight at the ship", nullptr, 1, BossCharge, -1,
         [](BossPhases& t, TBasicBoss& b) {
             // The direction is taken from the position after the frame. That works because a step
             // along the line to a ship at rest does not change the line's direction.
             const TVector3 s = t.TheShip()->Position;
             TVector3 d{s.x - b.Position.x, s.y - b.Position.y, s.z - b.Position.z};
             const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
             EXPECT_NEAR(b.Velocity.x, 30 * d.x / l, 1e-3);
             EXPECT_NEAR(b.Velocity.z, 30 * d.z / l, 1e-3);
         }},
        {"a calm hit keeps the charge", hit, 0, BossCharge, -1, nullptr},
        {"the ship lost: the charge gives up in the same frame",
         [](BossPhases& t, TBasicBoss&) { t.TheWorld().SetState(RespawnWait); }, 1, BossPlan, BossReturn,
         [](BossPhases& t, TBasicBoss&) { t.TheWorld().SetState(Playing); }},
        {"back up toward the station at 20", nullptr, 2, BossReturn, -1,
         [](BossPhases&, TBasicBoss& b) {
             // Two frames are needed: the first turns the plan into the return, the second sets
             // the upward velocity. The boss is still below its station after the charge, or the
             // return would end at once.
             EXPECT_EQ(b.Velocity.x, 0);
             EXPECT_EQ(b.Velocity.z, 20);
         }},
        {"hit by the ship: withdraw", [](BossPhases& t, TBasicBoss& b) { b.TakeDamage(t.TheShip(), 5); }, 0,
         BossPlan, BossReturn, nullptr},
    };
    for (const TPhaseRow& row : rows) {
        SCOPED_TRACE(row.What);
        // Preparation, frames and checks run in this order, and the states are compared before the
        // row's own check, which may change the world back for the rows after it.
        if (row.Before) row.Before(*this, *boss);
        for (int32_t f = 0; f < row.Frames; ++f) boss->Move(dt);
        EXPECT_EQ(boss->BossState, row.State);
        if (row.Next >= 0) { EXPECT_EQ(boss->NextBossState, row.Next); }
        if (row.Check) row.Check(*this, *boss);
        // Stops the table here, since the later rows need a living boss.
        ASSERT_FALSE(boss->Dead);
    }
}

// Turns the class number into a readable test name. The number must lie between 10 and 13, because
// it indexes the array directly: 12 gives entry 2, Cheesewire.
std::string BossName(const testing::TestParamInfo<int32_t>& info) {
    static const char* const names[] = {"Boss", "Boss2", "Cheesewire", "Missile"};
    return names[info.param - 10];
}

INSTANTIATE_TEST_SUITE_P(EveryBoss, BossPhases, testing::Values(10, 11, 12, 13), BossName);

// Unlike a hit without a source, which leaves the entry running, a hit by the ship breaks it off
// at once and plans a return.
TEST_F(BossTest, AShipCollisionEndsTheEntryAndTheBossStrafesAtOnce) {
    auto* boss = Make<TNastyBoss>("BOSS", {0, 0, Station() + 60});
    boss->TakeDamage(Ship, 5);
    EXPECT_EQ(boss->BossState, BossPlan);
    boss->Move(0.1f);
    EXPECT_EQ(boss->BossState, BossReturn);
    boss->Move(0.1f);
    EXPECT_EQ(boss->BossState, BossChoose) << "above its station the return ends at once";
    // One frame turns choose into a plan, the next turns the plan into the strafe.
    boss->Move(0.1f);
    boss->Move(0.1f);
    EXPECT_EQ(boss->BossState, BossSlowStrafe);
}

// Starts just below the station, so that choosing leads to a strafe; two frames then take the boss
// through the plan.
TEST_F(BossTest, AStrafePlanPicksItsDirectionByTheSideAndEndsBeyondEightTenths) {
    auto* boss = Make<TNastyBoss>("BOSS", {-5, 0, Station() - 1});
    boss->BossState = BossChoose;
    boss->Move(0.1f);
    boss->Move(0.1f);
    EXPECT_EQ(boss->StrafeVelocity, 10) << "left of the centre line it moves right";
    // The smaller x of the two corners is taken, so the test does not depend on which of them is
    // the left one.
    float left = std::min(World->PlayCorners[0].x, World->PlayCorners[1].x);
    // One unit past eight tenths of the way to the left edge, enough to end the strafe before its
    // time runs out.
    boss->Position.x = 0.8f * left - 1;
    boss->Move(0.1f);
    EXPECT_EQ(boss->BossState, BossChoose);
}

// Regeneration here is 10 a second: half a second lifts 500 to 505. From 990, two seconds would
// give 1010, but the starting value of 1000 caps it.
TEST_F(BossTest, ShieldsRegenerateUpToTheirStartingValue) {
    auto* boss = Make<TNastyBoss>("BOSS", {0, 0, Station() + 50});
    ASSERT_EQ(boss->MaxShields, 1000);
    boss->SetShields(990);
    boss->Move(2);
    EXPECT_EQ(boss->GetShields(), 1000);
    boss->Move(2);
    EXPECT_EQ(boss->GetShields(), 1000);
    boss->SetShields(500);
    boss->Move(0.5f);
    EXPECT_FLOAT_EQ(boss->GetShields(), 505);
}

// Twice the visible width puts the boss well outside. It is marked dead without the explosion and
// sound that a kill brings.
TEST_F(BossTest, ABossFarOutsideTheViewIsRemovedWithoutAKill) {
    auto* boss = Make<TNastyBoss>("BOSS", {World->VisibleWidth * 2, 0, Station()});
    boss->Move(0.1f);
    EXPECT_EQ(boss->Dead, 1);
    EXPECT_EQ(Count<TExplosion>(World->Others), 0);
    EXPECT_EQ(Plays("MediumBoom"), 0);
}

// The first hit is already fatal with 2000 against 1000 shields. The second hit and the direct
// Kill then try to set off the death again, and nothing may be added twice: burst, power-up, men
// or sound.
TEST_F(BossTest, AKilledBossBurstsWithTheBigExplosionOnceAndDropsItsPowerUp) {
    auto* boss = Make<TNastyBoss>("BOSS", {3, 0, 80});
    boss->CarriesPowerUp = 1;
    boss->PowerUpType = 4;
    boss->TakeDamage(PlayerBolt().get(), 2000);
    boss->TakeDamage(PlayerBolt().get(), 2000);
    boss->Kill();
    EXPECT_EQ(boss->Dead, 1);
    // The big explosion is told apart by its five emitters; a plain Explode makes three or four.
    int big = 0;
    for (const auto& o : World->Others)
        if (auto* e = dynamic_cast<TExplosion*>(o.get()); e && e->Count == 5) {
            ++big;
            EXPECT_EQ(e->Remaining, 8);
            EXPECT_EQ(e->Size.x, boss->Size.x);
            EXPECT_EQ(e->Position.x, 3);
        }
    EXPECT_EQ(big, 1);
    EXPECT_EQ(Count<TExplodingSprite>(World->Others), 1);
    EXPECT_EQ(Count<TPowerup>(World->Others), 1);
    EXPECT_EQ(Count<TAlienMan>(World->Others), 8);
    EXPECT_EQ(Plays("MediumBoom"), 1);
}

// The difficulty's factor counts for class 10 alone: 100 becomes 120 at 1.2 and 10 at 0.1. The
// other three take a fixed tenth, 10 of 100, whatever the factor says.
TEST_F(BossTest, HomingMissilesHurtEachBossByItsOwnFactor) {
    struct Case {
        int32_t aiClass;
        float factor; // the difficulty's homing factor
        float damage; // of a homing missile of 100
    };
    const Case cases[] = {{10, 1.2f, 120}, {10, 0.1f, 10}, {11, 1.2f, 10}, {12, 1.2f, 10}, {13, 0.25f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aiClass) + " at " + std::to_string(c.factor));
        World->HomingVsBossFactor = c.factor;
        TBasicBoss* boss = MakeOfClass(c.aiClass, {0, 0, Station()});
        // Set past the entry, during which a hit would not make the boss react.
        boss->BossState = BossSlowStrafe;
        THomingMissile missile(World.get(), false);
        boss->TakeDamage(&missile, 100);
        // No frame has run since the boss was made, so no regeneration blurs the loss.
        EXPECT_NEAR(boss->GetShields(), 1000 - c.damage, 1e-3);
        if (c.aiClass == 12)
            EXPECT_EQ(boss->BossState, BossSlowStrafe) << "homing hits do not stir the cheesewire boss";
        else
            EXPECT_EQ(boss->BossState, BossPlan);
        boss->Dead = 1;
    }
}

// With boss and ship at the same point, the direction between them has length zero, and dividing
// by it would give NaN. The charge must then stand still, and the yaw and the shots must stay
// finite.
TEST_F(BossTest, ABossRightOnTheShipNeitherNormalisesNothingNorTurnsByNaN) {
    for (int32_t aiClass : {10, 11, 12, 13}) {
        SCOPED_TRACE(aiClass);
        TBasicBoss* boss = MakeOfClass(aiClass, Ship->Position);
        boss->BossState = BossCharge;
        boss->PhaseTimer = 4;
        // Makes this very frame fire, so that there are aimed shots to examine.
        boss->FireTimer = 0;
        const size_t before = World->EnemyWeapons.size();
        boss->Move(0.1f);
        EXPECT_EQ(boss->Velocity.x, 0);
        EXPECT_EQ(boss->Velocity.z, 0);
        for (float v : boss->Sprite->Variables) EXPECT_TRUE(std::isfinite(v));
        // Guards the loop below, which would pass without checking anything if no shot had been
        // fired.
        ASSERT_GT(World->EnemyWeapons.size(), before);
        for (size_t i = before; i < World->EnemyWeapons.size(); ++i) {
            const TVector3& v = World->EnemyWeapons[i]->Velocity;
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
        boss->Dead = 1;
    }
}

// The missile boss.

TEST_F(BossTest, TheMissileBossDocksSixtyFourMissilesInFourPods) {
    // Missiles are indexed by pod, row and column. Rows and columns are spread from -1.5 to 1.5
    // around the pod's middle, so the first missile of pod 0 sits at x = -14 and y = -2.5. Pods 2
    // and 3 mirror pods 0 and 1 in x.
    auto* boss = Make<TMissileBoss>("MISSILEBOSS", {0, 0, 100});
    const float podX[4] = {-12.5f, -12.5f, 12.5f, 12.5f}, podY[4] = {-1, 1, -1, 1};
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                const THomingMissile* m = boss->Missiles[size_t(p)][size_t(r)][size_t(c)].get();
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(m->Position.x, c - 1.5f + podX[p]);
                EXPECT_EQ(m->Position.y, r - 1.5f + podY[p]);
                // Docked positions are relative to the boss: z is 0 although the boss stands at
                // 100.
                EXPECT_EQ(m->Position.z, 0);
                EXPECT_EQ(m->Phase, 0);
                EXPECT_EQ(m->IsEnemy, 1);
                // Speed, lifetime and damage are already set while the missile is docked in phase
                // 0; the launch moves it to phase 1.
                EXPECT_EQ(m->Velocity.z, 100);
                EXPECT_EQ(m->LaunchSpeed, 100);
                EXPECT_EQ(m->Lifetime, 7);
                EXPECT_EQ(m->Damage, 25);
                EXPECT_EQ(m->SingleHit, 1);
                EXPECT_EQ(m->Sprite->Variables[0], 0);
            }
}

// LaunchMissile takes pod, column and row, while the array is indexed by pod, row and column: the
// call with 1, 3, 0 empties Missiles[1][0][3]. The missile moves from the boss to the world, so
// its slot is null afterwards.
TEST_F(BossTest, ALaunchHandsTheDockedMissileToTheWorldOnce) {
    Ship->MissileSound = World->GetSound("missile");
    auto* boss = Make<TMissileBoss>("MISSILEBOSS", {2, 0, 100});
    boss->LaunchMissile(1, 3, 0);
    ASSERT_EQ(Count<THomingMissile>(World->EnemyWeapons), 1);
    auto* m = First<THomingMissile>(World->EnemyWeapons);
    EXPECT_EQ(m->Phase, 1);
    // Here x is 2 + 3 - 1.5 - 12.5 = -9: launching turns the boss-relative position into a world
    // position.
    EXPECT_EQ(m->Position.x, 2 + 3 - 1.5f - 12.5f) << "the unturned offset from the boss";
    EXPECT_EQ(m->Position.y, 0 - 1.5f + 1);
    EXPECT_EQ(m->Position.z, 100);
    EXPECT_EQ(boss->Missiles[1][0][3], nullptr);
    EXPECT_EQ(Plays("missile"), 1);
    // The first of these calls names the slot just emptied, the second has all three indices out
    // of range; neither may add a missile or play a sound.
    boss->LaunchMissile(1, 3, 0);
    boss->LaunchMissile(7, -1, 9);
    EXPECT_EQ(Count<THomingMissile>(World->EnemyWeapons), 1) << "an empty or unknown slot launches nothing";
    EXPECT_EQ(Plays("missile"), 1);
}

TEST_F(BossTest, TheMissileBossLaunchesNowAndThenAndKeepsItsDockedMissilesWhenKilled) {
    auto* boss = Make<TMissileBoss>("MISSILEBOSS", {0, 0, Station()});
    boss->BossState = BossChoose;
    // Far enough in the past for the first launch to satisfy the 4 s rule whenever it comes.
    float lastLaunch = -100;
    size_t launched = 0;
    // 600 frames of 0.05 s make 30 s, long enough to expect at least two launches.
    for (int f = 0; f < 600; ++f) {
        boss->Move(0.05f);
        // Keep the boss where it is: only the launches are watched here.
        boss->Position = {0, 0, Station()};
        const size_t now = static_cast<size_t>(Count<THomingMissile>(World->EnemyWeapons));
        if (now > launched) {
            // A launch releases one missile or a pair within one frame, so the count never jumps
            // by more than 2.
            EXPECT_LE(now - launched, 2u);
            EXPECT_GE(f * 0.05f - lastLaunch, 4 - 1e-3) << "at least 4 s between launches";
            lastLaunch = f * 0.05f;
            launched = now;
        }
    }
    EXPECT_GE(launched, 2u);
    boss->Kill();
    // Removing the dead boss also destroys the missiles still in its slots, because the boss owns
    // them; the launched ones belong to the world by then.
    World->RemoveDeadObjects(0);
    EXPECT_EQ(static_cast<size_t>(Count<THomingMissile>(World->EnemyWeapons)), launched)
        << "launched missiles fly on, docked ones go with the boss";
}

TEST_F(BossTest, TheSecondMissileOfAPairLeavesFromThePodAcross) {
    auto* boss = Make<TMissileBoss>("MISSILEBOSS", {0, 0, Station()});
    // A state number that none of the boss phases uses, so the boss neither strafes nor returns
    // while it goes on launching.
    boss->BossState = 99; // holds still
    int pairs = 0;
    // Pairs come at random, so the loop runs until four have been seen; the limit of 20000 frames
    // keeps it from running on if none ever came.
    for (int f = 0; f < 20000 && pairs < 4; ++f) {
        const size_t before = World->EnemyWeapons.size();
        boss->Move(0.05f);
        std::vector<const THomingMissile*> launched;
        // New weapons are appended, so those of this frame start at the old size. Bolts fired in
        // the same frame are filtered out by the cast.
        for (size_t i = before; i < World->EnemyWeapons.size(); ++i)
            if (auto* m = dynamic_cast<const THomingMissile*>(World->EnemyWeapons[i].get()))
                launched.push_back(m);
        // A frame with a single missile or none says nothing about pairs.
        if (launched.size() < 2) continue;
        ++pairs;
        // The same row and column of the pod mirrored in x: level, 25 across.
        EXPECT_EQ(std::fabs(launched[1]->Position.x - launched[0]->Position.x), 25) << "pair " << pairs;
        EXPECT_EQ(launched[1]->Position.y, launched[0]->Position.y) << "pair " << pairs;
    }
    EXPECT_EQ(pairs, 4);
}

TEST_F(BossTest, TheMissileBossTurnsAtALimitedRateAcrossTheSeam) {
    auto* boss = Make<TMissileBoss>("MISSILEBOSS", {0, 0, Station()});
    boss->BossState = 99; // holds still
    // A reference into the sprite's variables, so it follows the yaw as Move changes it.
    float& yaw = boss->Sprite->Variables[0];
    yaw = 10;
    // The ship a little to the +x side: the heading away from it lies just below 360.
    Ship->Position = {5, 0, 0};
    // At 30 degrees a second a frame may turn 3 degrees, and 40 frames 120, far more than the
    // short way from 10 down through 0 needs.
    const float dt = 0.1f;
    for (int f = 0; f < 40; ++f) {
        const float before = yaw;
        boss->Move(dt);
        EXPECT_GE(yaw, 0);
        EXPECT_LT(yaw, 360);
        float step = std::fabs(yaw - before);
        // Crossing the seam looks like a huge jump: from 1 to 358 the plain difference is 357, and
        // the short way round is 360 - 357 = 3.
        step = std::min(step, 360 - step);
        EXPECT_LE(step, 30 * dt + 1e-3) << "frame " << f;
    }
    // The vector runs from the ship to the boss, so this is the heading away from the ship, the
    // one the boss settles on.
    const float heading = TGameState::HeadingOf({boss->Position.x - 5, 0, boss->Position.z});
    EXPECT_GT(heading, 350);
    EXPECT_NEAR(yaw, heading, 2) << "turned down through 0 to face the ship";
}

// The cheesewire boss.

class CheesewireTest : public BossTest {
protected:
    TCheesewireBoss* MakeCheese(TVector3 at, int32_t datums = 4, int32_t beams = 1) {
        // The model is exchanged on the prototype before the boss is bound to it, and the datums
        // are looked up after the binding, since they belong to the new model.
        Sprite("BIGCHEESE")->Mesh = CheeseModel(2, datums);
        auto* boss = Make<TCheesewireBoss>("BIGCHEESE", at);
        boss->FindDatums();
        boss->BeamCount = beams;
        boss->BossState = 99; // no movement of its own unless a test asks
        return boss;
    }
};

// Up to a count of 4, each step shortens the beams by a quarter second, from 3 s down to 2 s, and
// the count is the number of beams. A count of 0 still fires one, and 6 behaves like 4.
TEST_F(CheesewireTest, TheBeamCountChoosesTheBeamsAndTheirTime) {
    struct Case {
        int32_t count;
        float duration;
        int beams;
    };
    // The ship straight below: datum 1 (at -z) is the nearest.
    for (const Case& c : {Case{0, 3, 1}, Case{1, 2.75f, 1}, Case{2, 2.5f, 2}, Case{3, 2.25f, 3},
                          Case{4, 2, 4}, Case{6, 2, 4}}) {
        SCOPED_TRACE(c.count);
        auto* boss = MakeCheese({0, 0, 60}, 4, c.count);
        // The charge is put beyond the firing point by hand. Moving by zero seconds then fires
        // without using up beam time, so the durations can be compared exactly.
        boss->BeamTimer = 1.5f;
        boss->Move(0);
        int on = 0;
        for (float t : boss->BeamTimes) on += t > 0;
        EXPECT_EQ(on, c.beams);
        EXPECT_EQ(boss->BeamTimes[1], c.duration);
        if (c.beams >= 2) { EXPECT_EQ(boss->BeamTimes[3], c.duration) << "the opposite beam"; }
        // The third beam may be on either side of the nearest one, so exactly one of the two
        // neighbours must be lit.
        if (c.beams == 3) { EXPECT_NE(boss->BeamTimes[0] > 0, boss->BeamTimes[2] > 0) << "one neighbour"; }
        // Firing uses up the whole charge and sends the boss back to its station.
        EXPECT_EQ(boss->BeamTimer, 0);
        EXPECT_EQ(boss->BossState, BossPlan);
        EXPECT_EQ(boss->NextBossState, BossReturn);
        boss->Dead = 1;
    }
    // One sound for each of the six cases, however many beams are lit.
    EXPECT_EQ(Plays("megalaser"), 6);
}

TEST_F(CheesewireTest, TheNearestDatumWinsTiesByItsLowerNumberAndSetsTheTurn) {
    auto* boss = MakeCheese({0, 0, 60});
    // The datums lie at (-2, 60) and (0, 58) in x and z, so their distances to the ship are made
    // of 28 and 30, and of 30 and 28: an exact tie, which goes to the lower index.
    Ship->Position = {-30, 0, 30}; // as far from datum 0 (-x) as from datum 1 (-z)
    boss->BeamTimer = 1.5f;
    boss->Move(0);
    EXPECT_GT(boss->BeamTimes[0], 0);
    EXPECT_EQ(boss->BeamTimes[1], 0);
    EXPECT_EQ(boss->RotationRate, 45) << "the datum lies on the ship's +x side";
    // The beams still burning are put out, so the next check sees those of the second firing
    // alone.
    boss->BeamTimes = {};
    Ship->Position = {30, 0, 60};
    boss->BeamTimer = 1.5f;
    boss->Move(0);
    EXPECT_GT(boss->BeamTimes[2], 0);
    // Datum 2 at x = 2 lies on the -x side of the ship at 30, so the turn is the other way.
    EXPECT_EQ(boss->RotationRate, -45);
}

// A beam has no end within reach: the ship is 100 units from the boss and is still hit. Beam times
// are set by hand here, so no charging or firing is involved.
TEST_F(CheesewireTest, ABeamHitsTheShipAlongItsWholeLineAndNothingElse) {
    auto* boss = MakeCheese({0, 0, 60});
    Ship->Position = {0, 0, -40}; // far beyond datum 1, along -z
    EXPECT_FALSE(boss->Collides(Ship)) << "no beam on";
    boss->BeamTimes[1] = 1;
    EXPECT_TRUE(boss->Collides(Ship));
    TLaser shot(World.get(), 0);
    // The shot takes the ship's own place on the lit beam, so it is the kind of object that makes
    // the difference.
    shot.Position = Ship->Position;
    EXPECT_FALSE(boss->Collides(&shot)) << "a player's shot never meets a beam";
    boss->BeamTimes = {0, 0, 0, 1};
    EXPECT_FALSE(boss->Collides(Ship)) << "beam 3 points away from the ship";
    boss->BeamTimes = {0, 1, 0, 0};
    Ship->Position = {40, 0, -40};
    EXPECT_FALSE(boss->Collides(Ship)) << "off the beam's line";
    // In the collision pass the beam costs both their shields.
    Ship->Position = {0, 0, -40};
    const float shipShields = Ship->GetShields();
    // Beam 1 is still lit from above, and with the ship back on its line the world's own pass has
    // to find the hit through the boss's Collides.
    World->DetectCollisions(0.02f);
    EXPECT_LT(Ship->GetShields(), shipShields);
    EXPECT_EQ(boss->BossState, BossPlan) << "the boss withdraws";
}

// Three datums are not enough, and the beams are then off altogether: a charge of 5 fires nothing,
// and even a beam time set by hand hits nothing.
TEST_F(CheesewireTest, WithoutAllFourDatumsItFightsWithBoltsAlone) {
    auto* boss = MakeCheese({0, 0, 60}, 3);
    EXPECT_FALSE(boss->HasBeams());
    boss->BeamTimer = 5;
    boss->Move(0.1f);
    for (float t : boss->BeamTimes) EXPECT_EQ(t, 0);
    EXPECT_EQ(Plays("megalaser"), 0);
    boss->BeamTimes[1] = 1;
    Ship->Position = {0, 0, -40};
    EXPECT_FALSE(boss->Collides(Ship));
    EXPECT_GT(Shots(), 0) << "the bolts still fly";
}

// A bolt throws the charge back to 0, while a homing missile leaves it at 0.9.
TEST_F(CheesewireTest, HitsHoldTheBeamsBackButHomingMissilesDoNot) {
    auto* boss = MakeCheese({0, 0, Station()});
    boss->BossState = BossSlowStrafe;
    boss->BeamTimer = 0.9f;
    boss->TakeDamage(PlayerBolt().get(), 1);
    EXPECT_EQ(boss->BeamTimer, 0);
    boss->BeamTimer = 0.9f;
    THomingMissile missile(World.get(), false);
    boss->TakeDamage(&missile, 10);
    EXPECT_EQ(boss->BeamTimer, 0.9f);
    // The charge builds by a ninth a second, a quarter more while charging.
    boss->BossState = BossChoose;
    boss->BeamTimer = 0;
    // 0.9 s at a ninth a second adds 0.1.
    boss->Move(0.9f);
    EXPECT_NEAR(boss->BeamTimer, 0.1f, 1e-6);
    boss->BossState = BossCharge;
    boss->PhaseTimer = 4;
    // While charging, the same 0.9 s adds 0.1 and another 0.225, which brings the 0.1 from before
    // to 0.425.
    boss->Move(0.9f);
    EXPECT_NEAR(boss->BeamTimer, 0.1f + 0.9f / 4 + 0.1f, 1e-6);
    boss->BossState = BossReturn;
    // The return first clears the 0.425, then the frame adds its usual 0.1.
    boss->Move(0.9f);
    EXPECT_NEAR(boss->BeamTimer, 0.1f, 1e-6) << "a return starts the charge again";
}

TEST_F(CheesewireTest, ItsYawStaysWithinACircleAndBeamsShrinkWhileTheShipRespawns) {
    auto* boss = MakeCheese({0, 0, Station()});
    for (float rate : {45.0f, -45.0f}) {
        boss->RotationRate = rate;
        // At 45 degrees a second a frame turns 22.5 degrees, so 100 frames go round more than six
        // times in each direction and cross the seam again and again.
        for (int f = 0; f < 100; ++f) {
            boss->BeamTimer = 0; // no beams to turn the rate
            boss->Move(0.5f);
            ASSERT_GE(boss->Sprite->Variables[0], 0);
            ASSERT_LE(boss->Sprite->Variables[0], 360);
        }
    }
    // One long beam, one short and one that is off. After a frame of 0.1 s the long one is cut
    // down to 0.4, the short one has just counted down to 0.2, and the one that is off does not go
    // below zero.
    boss->BeamTimes = {2, 0.3f, 0, 2};
    World->SetState(RespawnWait);
    boss->Move(0.1f);
    EXPECT_FLOAT_EQ(boss->BeamTimes[0], 0.4f);
    EXPECT_FLOAT_EQ(boss->BeamTimes[1], 0.2f);
    EXPECT_EQ(boss->BeamTimes[2], 0);
}

TEST_F(CheesewireTest, AChargeKeepsWithinFourTenthsOfTheHalfWidth) {
    auto* boss = MakeCheese({0, 0, Station()});
    float left = -1, right = 1;
    World->PlayfieldXRange(boss->Position.z, left, right);
    // One unit beyond the limit on the right, with the ship further out still, so a plain charge
    // would carry the boss outward. The sideways speed must be held at zero while it goes on down
    // toward the ship.
    boss->Position.x = 0.4f * right + 1;
    Ship->Position = {right, 0, 0};
    boss->BossState = BossCharge;
    boss->PhaseTimer = 4;
    boss->Move(0.01f);
    EXPECT_EQ(boss->Velocity.x, 0);
    EXPECT_LT(boss->Velocity.z, 0);
}
