/*
 * Runs script events one at a time against a test world and checks what each leaves behind:
 * aliens, camera and ship state, messages, sounds and the answer that holds or releases the walk
 * through the script. The fixture builds an event, passes it to ExecuteEvent and reads the result
 * back from the world's lists. Waves are checked for place, path, shields and power-up carrier.
 * Tests that spawn several waves clear the world and relist the ship in between, while the count
 * of sounds keeps growing. Sorting, power-up draws and number cutting are tested apart from
 * running events.
 */
#include "world/ScriptEvents.h"

#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/AlienWorld.h"
#include "world/Objects.h"
#include "world/typedefs.h"

#include <cmath>
#include <functional>
#include <typeinfo>
#include <limits>
#include <map>
#include <set>

using testsupport::AlienWorld;
using testsupport::ProbeObject;

namespace {

class ScriptEventTest : public AlienWorld {
protected:
    void SetUp() override {
        AlienWorld::SetUp();
        // A fixed seed makes the random draws, such as aggression and the choice of carrier, the
        // same from run to run.
        platform::Rng().SetSeed(7);
    }
    std::unique_ptr<TControlGameScriptEvent> Control(uint8_t kind, float param = 0) {
        auto e = std::make_unique<TControlGameScriptEvent>(kind);
        e->Param = param;
        return e;
    }
    // Looks the sprite up by name and leaves Prototype null when there is none, which one test
    // relies on. The factors start at 1, so a wave keeps its plain strength unless a test changes
    // them. What Param means depends on the sprite: a side, a count, an x position or a number of
    // beams.
    std::unique_ptr<TSpawnGameScriptEvent> Spawn(const std::string& sprite, float param = 0,
                                                 int32_t count = 0) {
        auto e = std::make_unique<TSpawnGameScriptEvent>();
        e->Prototype = World->SpriteDatabase->FindPrototype(sprite);
        e->Param = param;
        e->Count = count;
        e->ShieldFactor = 1;
        e->Aggression = 0;
        e->WeaponStrength = 1;
        return e;
    }
    // Answers 1 while the event holds up the walk and 0 when the walk may go on. The third
    // argument stays at 1.5 for the tests that use this helper.
    int32_t Run(TBaseGameScriptEvent& e, float dt = 0.02f) { return World->ExecuteEvent(&e, dt, 1.5f); }
    // The static cast holds as long as everything on the Nasties list derives from TBasicNasty.
    // The pointers are borrowed from the world and go stale when the aliens are removed.
    std::vector<TBasicNasty*> Aliens() {
        std::vector<TBasicNasty*> out;
        for (const auto& o : World->Nasties) out.push_back(static_cast<TBasicNasty*>(o.get()));
        return out;
    }
    // The flag is 0 or 1, so the sum is the number of carriers.
    int Carriers() {
        int n = 0;
        for (TBasicNasty* a : Aliens()) n += a->CarriesPowerUp;
        return n;
    }
    // Adds up all three sounds, so a test can count waves without knowing which of them was
    // played.
    int WaveSounds() {
        return Plays("BackgroundSecondLayer1") + Plays("BackgroundSecondLayer2") +
               Plays("BackgroundSecondLayer3");
    }
};

} // namespace

TEST_F(ScriptEventTest, EveryClassCarriesItsOwnKinds) {
    TSpawnGameScriptEvent spawn;
    TMessageGameScriptEvent message("Hello", 1, 2, 3);
    TCameraShakeGameScriptEvent shake(0.5f, 4);
    EXPECT_EQ(spawn.Kind, 0);
    EXPECT_EQ(message.Kind, 8);
    EXPECT_EQ(message.Lines[0], "Hello");
    EXPECT_EQ(message.Lines[1], "");
    EXPECT_EQ(message.TriggerZ, 0);
    EXPECT_EQ(message.RestTime, 2);
    EXPECT_EQ(shake.Kind, 9);
    EXPECT_EQ(shake.Magnitude, 4);
    for (uint8_t kind = 1; kind <= 7; ++kind) EXPECT_EQ(TControlGameScriptEvent(kind).Kind, kind);
}

TEST_F(ScriptEventTest, AControlEventOfAnotherClasssKindDoesNothing) {
    // A control event made with the kind of a spawn, a message or a shake is
    // no spawn, message or shake: nothing is read as a field it lacks.
    World->ShakeTimer = 0;
    World->MessageLines = {"A", "B", "C"};
    // 0, 8 and 9 are the kinds of the spawn, message and shake classes; 10 and 255 lie beyond the
    // kinds checked above. The object is a control event throughout, so treating it by its kind
    // alone would read fields it does not have.
    for (uint8_t kind : {0, 8, 9, 10, 255}) {
        auto e = Control(kind, 5);
        EXPECT_EQ(Run(*e), 0) << int(kind);
    }
    EXPECT_EQ(World->ShakeTimer, 0);
    EXPECT_EQ(World->MessageLines[0], "A");
    EXPECT_TRUE(World->Nasties.empty());
    EXPECT_EQ(WaveSounds(), 0);
}

TEST_F(ScriptEventTest, ControlKindsSteerTheAutoPilotCameraAndAliens) {
    auto brake = Control(1), accelerate = Control(3), retreat = Control(7);
    EXPECT_EQ(Run(*brake), 0);
    EXPECT_EQ(Ship->AutoPilot, 1);
    EXPECT_EQ(Run(*accelerate), 0);
    EXPECT_EQ(Ship->AutoPilot, 2);

    struct Camera {
        uint8_t kind;
        float target;
    };
    // Param is a percentage: 30 gives a factor of 1.3. Kind 5 multiplies the height, 100 to 130,
    // and kind 6 divides by the same factor, 100 to about 76.9, so equal values undo each other.
    for (const Camera& c : {Camera{5, 130}, Camera{6, 100 / 1.3f}}) {
        World->CameraHeight = 100;
        // Cleared for each case, so the flag checked below must have been set by this event.
        World->CameraHeightChanging = 0;
        auto e = Control(c.kind, 30);
        EXPECT_EQ(Run(*e), 0);
        EXPECT_EQ(World->CameraHeightChanging, 1);
        EXPECT_NEAR(World->TargetCameraHeight, c.target, 1e-3) << int(c.kind);
    }

    auto alien = std::make_unique<TNasty1>(World.get());
    // Kept before the move, because the unique_ptr is empty once the world owns the alien.
    TNasty1* a = alien.get();
    World->AddObject(std::move(alien));
    EXPECT_EQ(Run(*retreat), 0);
    EXPECT_EQ(a->Mode, 1);
}

TEST_F(ScriptEventTest, WaitsHoldTheWalkUntilTimeOrTheLastAlienHasGone) {
    // Elapsed time is tested before the frame is added. The four pending runs bring it to 0.3,
    // 0.6, 0.9 and 1.2; the fifth finds 1.2 past the wait of 1 and answers 0. The limit of 100
    // ends the loop if the wait never finishes.
    auto wait = Control(4, 1);
    int pending = 0;
    while (Run(*wait, 0.3f) == 1 && pending < 100) ++pending;
    EXPECT_EQ(pending, 4) << "0.3 s frames add up to at least 1 s after four of them";
    // The elapsed time is not reset at the end, so the same event does not wait a second time.
    EXPECT_EQ(Run(*wait, 0.3f), 0) << "good for one run only";
    auto none = Control(4, 0);
    EXPECT_EQ(Run(*none), 0);

    auto clear = Control(2);
    EXPECT_EQ(Run(*clear), 0);
    auto alien = std::make_unique<TNasty1>(World.get());
    // Marked dead before it joins the list, to show that the wait looks at the list and not at who
    // is alive. It ends after RemoveDeadObjects has run.
    alien->Dead = 1;
    World->AddObject(std::move(alien));
    EXPECT_EQ(Run(*clear), 1) << "even a dead alien not yet removed is listed";
    World->RemoveDeadObjects(0);
    EXPECT_EQ(Run(*clear), 0);
}

TEST_F(ScriptEventTest, MessageAndShakeEvents) {
    // The first line is shown in capitals, while the other two appear as written. The three
    // numbers add up to the 6 expected in MessageTimes, 1 + 3 + 2.
    TMessageGameScriptEvent message("warning", 1, 3, 2);
    message.Lines[1] = "second";
    message.Lines[2] = "third";
    EXPECT_EQ(Run(message), 0);
    EXPECT_EQ(World->MessageLines[0], "WARNING");
    EXPECT_EQ(World->MessageLines[1], "second");
    EXPECT_EQ(World->MessageLines[2], "third");
    EXPECT_EQ(World->MessageTimes[2], 6);

    // Starts away from 0, so the check below shows that a new shake restarts the clock.
    World->ShakeClock = 3;
    TCameraShakeGameScriptEvent shake(1.5f, 12);
    EXPECT_EQ(Run(shake), 0);
    EXPECT_EQ(World->ShakeTimer, 1.5f);
    EXPECT_EQ(World->ShakeClock, 0);
    EXPECT_EQ(World->ShakeAmplitude, 12);
}

TEST_F(ScriptEventTest, EventsWithoutAShipOrAPrototypeDoNothing) {
    auto noPrototype = Spawn("NOSUCH", 0, 5);
    ASSERT_EQ(noPrototype->Prototype, nullptr);
    EXPECT_EQ(Run(*noPrototype), 0);
    EXPECT_TRUE(World->Nasties.empty());
    EXPECT_EQ(World->ExecuteEvent(nullptr, 0.02f, 1), 0);

    // The ship goes after the missing prototype has been tried, so each half has one cause. LINER
    // does have a prototype, which leaves the missing ship as the reason nothing spawns.
    World->FreeShip();
    auto brake = Control(1), accelerate = Control(3);
    auto line = Spawn("LINER", 0, 5);
    EXPECT_EQ(Run(*brake), 0);
    EXPECT_EQ(Run(*accelerate), 0);
    EXPECT_EQ(Run(*line), 0);
    EXPECT_TRUE(World->Nasties.empty());
}

TEST_F(ScriptEventTest, SortingIsAnExchangeSortThatLeavesOrderedListsAlone) {
    struct Case {
        std::vector<float> added;
        std::vector<int> order; // indexes of the added events, as sorted
    };
    // Equal keys show the method. In 40, 20, 20, 60 the 40 is swapped past both 20s and they keep
    // their order. In 30, 20, 20, 10 the first pass swaps 30 with 20 and that 20 with 10, and the
    // later swaps leave the two 20s reversed. A stable sort would fail the third case.
    for (const Case& c : {Case{{10, 20, 20, 20, 60}, {0, 1, 2, 3, 4}}, Case{{40, 20, 20, 60}, {1, 2, 0, 3}},
                          Case{{30, 20, 20, 10}, {3, 2, 1, 0}}, Case{{}, {}}, Case{{5}, {0}}}) {
        World->ClearEvents();
        // Any value other than 0 will do, even beyond the end of a short list: it shows that
        // clearing, adding and sorting do not touch the position of the walk.
        World->NextEvent = 3;
        std::vector<TBaseGameScriptEvent*> made;
        for (float z : c.added) {
            auto e = Control(4);
            e->TriggerZ = z;
            // Events with equal TriggerZ can only be told apart by address, so the addresses are
            // kept in the order of adding.
            made.push_back(e.get());
            World->AddEvent(std::move(e));
        }
        World->SortEvents();
        ASSERT_EQ(World->Events.size(), c.order.size());
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(World->Events[i].get(), made[static_cast<size_t>(c.order[i])]) << "position " << i;
        EXPECT_EQ(World->NextEvent, 3) << "sorting and clearing leave the walk alone";
    }
    World->ClearEvents();
    EXPECT_TRUE(World->Events.empty());
    EXPECT_EQ(World->NextEvent, 3);
}

TEST_F(ScriptEventTest, ALineStartsBeyondOneEdgeAndTrailsOutward) {
    const float z = Ship->Anchor.z + 0.75f * World->VisibleHeight;
    float left = 0, right = 0;
    World->PlayfieldXRange(z, left, right);
    // Two thirds of the playfield's width, measured from x 0. A width of 90 starts the line at 60,
    // past the 45 that half the width would give.
    const float start = (right - left) / 1.5f;
    for (float param : {1.0f, 0.0f}) {
        World->KillAllObjects();
        World->RemoveDeadObjects(0);
        // The sweep above also clears the ship's place on the list, so it is put back before the
        // next event runs.
        World->RelistShip();
        auto e = Spawn("LINER", param, 8);
        e->Aggression = 3;
        e->ShieldFactor = 2;
        e->WeaponStrength = 4;
        EXPECT_EQ(Run(*e), 0);
        std::vector<TBasicNasty*> line = Aliens();
        ASSERT_EQ(line.size(), 8u);
        // Param 0 starts on the left and any member after the first stands 10 further out: -start,
        // -start - 10, and so on. The path's Direction has the opposite sign, so the line flies
        // inward. The spacing is twice the MaxExtent of 5.
        const float side = param == 0 ? -1.0f : 1.0f;
        for (size_t i = 0; i < line.size(); ++i) {
            auto* alien = dynamic_cast<TNasty1*>(line[i]);
            ASSERT_NE(alien, nullptr);
            EXPECT_EQ(alien->MaxExtent, 5);
            EXPECT_NEAR(alien->Position.x, side * (start + 10 * static_cast<float>(i)), 1e-3) << i;
            EXPECT_FLOAT_EQ(alien->Position.z, z);
            EXPECT_EQ(alien->Position.y, Ship->Anchor.y);
            auto* path = dynamic_cast<TCrossScreen*>(alien->Trajectory.get());
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->Direction, param == 0 ? 1 : -1) << "crossing toward the other side";
            EXPECT_EQ(path->FireStrength, 4);
            EXPECT_EQ(alien->WeaponStrength, 4);
            EXPECT_EQ(alien->Lifetime, 15);
            EXPECT_FLOAT_EQ(alien->GetShields(), 20) << "the prototype's 10, scaled by 2";
            EXPECT_FLOAT_EQ(alien->MaxShields, 20);
            EXPECT_GE(alien->Aggression, 1) << "drawn between 1 and the event's value";
            EXPECT_LT(alien->Aggression, 3);
            EXPECT_EQ(alien->CarriesPowerUp, 0);
        }
    }
}

TEST_F(ScriptEventTest, ALineFarAheadOfTheViewStillGetsItsEdges) {
    // A camera whose visible depths do not reach the line's z: the range
    // call writes nothing, and the far edge's half-width stands in.
    World->CameraPos = {0, 100, -1000};
    World->ComputeViewVolume(World->CameraPos, -60);
    // Guards the setup: if the line's z fell inside the visible depths, the range call would
    // succeed and the test would no longer reach the fallback.
    ASSERT_GT(Ship->Anchor.z + 0.75f * World->VisibleHeight, World->PlayCorners[0].z);
    auto e = Spawn("LINER", 1, 2);
    Run(*e);
    ASSERT_EQ(World->Nasties.size(), 2u);
    EXPECT_NEAR(World->Nasties[0]->Position.x, World->VisibleWidth / 1.5f, 1e-3);
    EXPECT_NEAR(World->Nasties[1]->Position.x, World->VisibleWidth / 1.5f + 10, 1e-3);
}

TEST_F(ScriptEventTest, FormationsOfTheOtherWaves) {
    const float front = Ship->Anchor.z + 1.5f * World->VisibleHeight;
    {
        auto e = Spawn("DELTA", 0);
        e->ShieldFactor = 0.5f;
        e->DropsPowerUp = 1;
        Run(*e);
        std::vector<TBasicNasty*> squadron = Aliens();
        ASSERT_EQ(squadron.size(), 6u);
        // Rows of three, two and one, each centred on x 7.5 with 15 between neighbours. The row of
        // three is listed first but lies farthest away, 45 beyond the front line, and the single
        // alien leads at 15. The carrier, index 1, is the middle of that far row.
        const float xs[6] = {-7.5f, 7.5f, 22.5f, 0, 15, 7.5f};
        const float rows[6] = {3, 3, 3, 2, 2, 1};
        for (size_t i = 0; i < 6; ++i) {
            ASSERT_NE(dynamic_cast<TNastySquadron*>(squadron[i]), nullptr);
            ASSERT_NE(dynamic_cast<TDeltaSquadron*>(squadron[i]->Trajectory.get()), nullptr);
            EXPECT_FLOAT_EQ(squadron[i]->Position.x, xs[i]) << i;
            EXPECT_FLOAT_EQ(squadron[i]->Position.z, front + 15 * rows[i]) << i;
            EXPECT_FLOAT_EQ(squadron[i]->GetShields(), 15) << "30, whatever the prototype, scaled by 0.5";
            EXPECT_EQ(squadron[i]->Lifetime, 10);
            EXPECT_EQ(squadron[i]->CarriesPowerUp, i == 1 ? 1 : 0) << "the middle of the first row carries";
        }
    }
    World->KillAllObjects();
    World->RemoveDeadObjects(0);
    World->RelistShip();
    {
        // 3.9 is cut to 3 and not rounded to 4.
        auto e = Spawn("HOMER", 3.9f);
        e->DropsPowerUp = 1;
        Run(*e);
        std::vector<TBasicNasty*> homers = Aliens();
        ASSERT_EQ(homers.size(), 3u) << "trunc(Param) homers";
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_NE(dynamic_cast<TNastySpinningHomer*>(homers[i]), nullptr);
            ASSERT_NE(dynamic_cast<TClumsyHoming*>(homers[i]->Trajectory.get()), nullptr);
            EXPECT_EQ(homers[i]->Position.x, 0);
            // The homers come in single file on x 0, 40 apart, the first one on the front line
            // itself.
            EXPECT_FLOAT_EQ(homers[i]->Position.z, front + 40 * static_cast<float>(i));
        }
        EXPECT_EQ(Carriers(), 1);
    }
    World->KillAllObjects();
    World->RemoveDeadObjects(0);
    World->RelistShip();
    {
        // For these two sprites Param is the x position, taken as it is, sign included.
        auto sphere = Spawn("SPHERE1", -40);
        auto fly = Spawn("FLY1", 25);
        Run(*sphere);
        Run(*fly);
        std::vector<TBasicNasty*> both = Aliens();
        ASSERT_EQ(both.size(), 2u);
        ASSERT_NE(dynamic_cast<TNastySphere*>(both[0]), nullptr);
        ASSERT_NE(dynamic_cast<TSlowJuggernaut*>(both[0]->Trajectory.get()), nullptr);
        EXPECT_EQ(both[0]->Position.x, -40);
        EXPECT_FLOAT_EQ(both[0]->Position.z, front);
        ASSERT_NE(dynamic_cast<TNastyFly*>(both[1]), nullptr);
        ASSERT_NE(dynamic_cast<TFly*>(both[1]->Trajectory.get()), nullptr);
        EXPECT_EQ(both[1]->Position.x, 25);
        EXPECT_EQ(both[1]->Velocity.z, 0);
        EXPECT_EQ(Carriers(), 0);
    }
    // Squadron, homers, sphere and fly each add one. Clearing the world does not take back sounds
    // already played, so the count covers the whole test.
    EXPECT_EQ(WaveSounds(), 4) << "one wave sound each";
}

TEST_F(ScriptEventTest, ClassesWithoutAliensSpawnNothingButStillSound) {
    // The prototype exists, unlike in the NOSUCH case, so the event runs as far as its sound
    // although this sprite has no alien to make.
    TSpritePrototype* strafer = testsupport::AddBoxSprite(*World->SpriteDatabase, "STRAFER", 2, 7);
    auto e = Spawn("STRAFER");
    ASSERT_EQ(e->Prototype, strafer);
    Run(*e);
    EXPECT_TRUE(World->Nasties.empty());
    EXPECT_EQ(WaveSounds(), 1);
}

TEST_F(ScriptEventTest, EachBossClassSpawnsItsBossAheadOnTheCentreLineCarryingTheEventsPowerUp) {
    struct Case {
        const char* sprite;
        std::function<bool(TBasicOBject*)> isClass;
    };
    // typeid asks for the exact class, where a dynamic_cast would also accept a class derived from
    // it.
    const Case cases[] = {
        {"BOSS", [](TBasicOBject* o) { return typeid(*o) == typeid(TNastyBoss); }},
        {"BOSS2", [](TBasicOBject* o) { return typeid(*o) == typeid(TNastyBoss2); }},
        {"BIGCHEESE", [](TBasicOBject* o) { return typeid(*o) == typeid(TCheesewireBoss); }},
        {"MISSILEBOSS", [](TBasicOBject* o) { return typeid(*o) == typeid(TMissileBoss); }},
    };
    // The anchor is off zero on every axis, so the checks can tell a boss on the centre line, x 0,
    // from one placed at the ship's x of 4, and prove that y and z do follow the anchor.
    Ship->Anchor = {4, 2, 30};
    PlaceCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        World->KillAllObjects();
        World->RemoveDeadObjects(0);
        World->RelistShip();
        // BIGCHEESE uses Param as its number of beams, and 3.7 is cut to 3. Shields are the
        // prototype's 10 times 2.5, hence 25.
        auto b = Spawn(c.sprite, 3.7f);
        b->ShieldFactor = 2.5f;
        b->DropsPowerUp = 1;
        b->BossPowerUpType = 4;
        Run(*b);
        ASSERT_EQ(World->Nasties.size(), 1u);
        auto* boss = dynamic_cast<TBasicBoss*>(World->Nasties[0].get());
        ASSERT_NE(boss, nullptr);
        EXPECT_TRUE(c.isClass(boss));
        EXPECT_EQ(boss->Sprite->Prototype, b->Prototype);
        EXPECT_EQ(boss->Position.x, 0);
        EXPECT_EQ(boss->Position.y, Ship->Anchor.y);
        EXPECT_FLOAT_EQ(boss->Position.z, Ship->Anchor.z + 1.5f * World->VisibleHeight);
        EXPECT_FLOAT_EQ(boss->GetShields(), 25);
        EXPECT_FLOAT_EQ(boss->MaxShields, 25);
        EXPECT_EQ(boss->CarriesPowerUp, 1);
        EXPECT_EQ(boss->PowerUpType, 4);
        ASSERT_NE(boss->Trajectory, nullptr);
        EXPECT_EQ(typeid(*boss->Trajectory), typeid(TBasicTrajectory)) << "the boss moves itself";
        EXPECT_EQ(boss->BossState, BossEnter);
        if (auto* cheese = dynamic_cast<TCheesewireBoss*>(boss)) { EXPECT_EQ(cheese->BeamCount, 3); }
        // BossCount is checked after an update has run. It must be 1 for each boss in turn, so
        // bosses of earlier rounds may not linger in it.
        World->UpdateObjects(0.01f);
        EXPECT_EQ(World->BossCount, 1) << "the boss bar counts it";
    }
    EXPECT_EQ(WaveSounds(), 4);
}

TEST_F(ScriptEventTest, OneCarrierAWaveAndEmptyWavesAreSafe) {
    platform::Rng().SetSeed(11);
    std::set<int> carriersAt;
    // Each round needs exactly one carrier among five aliens. If the choice is even, a given place
    // stays unused over 40 rounds with a chance of about 1 in 7500, and the seed keeps the outcome
    // fixed.
    for (int round = 0; round < 40; ++round) {
        World->KillAllObjects();
        World->RemoveDeadObjects(0);
        World->RelistShip();
        auto e = Spawn("LINER", 0, 5);
        e->DropsPowerUp = 1;
        Run(*e);
        ASSERT_EQ(Carriers(), 1);
        std::vector<TBasicNasty*> line = Aliens();
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i]->CarriesPowerUp) carriersAt.insert(static_cast<int>(i));
    }
    EXPECT_EQ(carriersAt.size(), 5u) << "any member may carry";
    World->KillAllObjects();
    World->RemoveDeadObjects(0);
    World->RelistShip();
    // Counts of 0 (and a homer count that truncates to 0) draw from an empty range: nobody.
    struct Case {
        const char* sprite;
        float param;
        int32_t count;
    };
    // The line takes its size from Count and the homers from Param, so 0.7 is cut to 0 and
    // negative numbers must also give an empty wave. DropsPowerUp is set to force the carrier
    // choice with nobody to choose from.
    for (const Case& c :
         {Case{"LINER", 0, 0}, Case{"LINER", 1, -3}, Case{"HOMER", 0.7f, 0}, Case{"HOMER", -2, 0}}) {
        auto e = Spawn(c.sprite, c.param, c.count);
        e->DropsPowerUp = 1;
        Run(*e);
    }
    EXPECT_TRUE(World->Nasties.empty());
}

TEST_F(ScriptEventTest, RandomPowerUpDrawsOnlyWhatTheLevelAllows) {
    struct Case {
        int32_t level, lives;
    };
    for (const Case& c : {Case{1, 5}, Case{1, 2}, Case{3, 3}, Case{6, 1}, Case{20, 4}}) {
        Config.Level = c.level;
        Ship->Lives = c.lives;
        // Works out the answer from the table itself: a MinLevel of 0 bars a row from dropping, a
        // higher one bars it until that level, and type 4 needs two lives or fewer. Changed table
        // values are therefore picked up without editing the test.
        std::set<int> expected;
        for (const auto& row : TPowerUpData)
            if (row.MinLevel != 0 && row.MinLevel <= c.level && !(row.PowerUpType == 4 && c.lives > 2))
                expected.insert(row.PowerUpType);
        std::map<int, int> seen;
        // Enough draws for the even share to show. With 10 types each expects 300 and may be off
        // by 105. The set holds types, not rows, so this check relies on each qualifying type
        // having a single row.
        const int draws = 3000;
        for (int i = 0; i < draws; ++i) ++seen[World->RandomPowerUp(0)];
        std::set<int> types;
        for (const auto& [type, n] : seen) types.insert(type);
        EXPECT_EQ(types, expected) << "level " << c.level << " lives " << c.lives;
        EXPECT_EQ(seen.count(1), 0u) << "the single cannon is never dropped";
        EXPECT_EQ(seen.count(12), 0u) << "nor the first thunderbolt";
        EXPECT_EQ(seen.count(4) > 0, c.lives <= 2) << "an extra life only with two lives or fewer";
        // Uniform over the qualifying rows.
        for (const auto& [type, n] : seen)
            EXPECT_NEAR(n, draws / double(expected.size()), draws / double(expected.size()) * 0.35);
    }
}

TEST_F(ScriptEventTest, WithNothingToDropACarrierCarriesNothing) {
    // The table is shared by the whole program, so a copy is put back before the test ends. The
    // check in between must stay an EXPECT, since a failing ASSERT would return early and leave
    // the table changed for later tests.
    auto saved = TPowerUpData;
    // 99 is above the level of 2 set below, so no row qualifies. A draw that simply repeated until
    // it hit a valid row would never return.
    for (auto& row : TPowerUpData) row.MinLevel = 99;
    Config.Level = 2;
    EXPECT_EQ(World->RandomPowerUp(0), 0) << "ends, answering no type";
    auto e = Spawn("DELTA", 0);
    e->DropsPowerUp = 1;
    Run(*e);
    TPowerUpData = saved;
    // The wave itself still arrives in full; it is just the power-up that is missing.
    EXPECT_EQ(World->Nasties.size(), 6u);
    EXPECT_EQ(Carriers(), 0);
}

TEST(ScriptValues, TruncCutsTowardZeroAndKeepsWhatNoIntegerHoldsInRange) {
    struct Case {
        float value;
        int32_t whole;
    };
    // A plain cast of a float that does not fit in an int32_t is undefined in C++, so the limits
    // are spelled out: 3e9 exceeds 2147483647 and gives that maximum, -3e9 gives the minimum, and
    // a NaN, which has no order, gives 0.
    const int32_t most = std::numeric_limits<int32_t>::max(), least = std::numeric_limits<int32_t>::min();
    for (const Case& c : {Case{2.9f, 2}, Case{-2.9f, -2}, Case{-0.5f, 0}, Case{NAN, 0}, Case{INFINITY, most},
                          Case{-INFINITY, least}, Case{3e9f, most}, Case{-3e9f, least}})
        EXPECT_EQ(Trunc(c.value), c.whole) << c.value;
}
