// Whole levels flown headless: the game form on a window with no screen, a
// fake clock in fixed steps, no input, and a ship that nothing can hit; each
// level's boss falls to one shot once it has arrived.
#include "tests/support/GameFormFixture.h"
#include "frame/DispMode.h"
#include "frame/DotUtils.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/GameFolder.h"
#include "world/Objects.h"
#include "world/typedefs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <typeinfo>

namespace {

class LevelRunTest : public testsupport::GameFormFixture, public testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        Shell().ExitProgram = [] {};
        for (const char* sound : {"crunch2", "pop", "zap"})
            Folder.Write(std::string("sounds/") + sound + ".wav", "x");
        GameFormFixture::SetUp();
        World().SpriteDatabase = std::make_unique<TSpriteDatabase>(nullptr);
        testsupport::AddAlienSprites(*World().SpriteDatabase);
        Shell().Difficulty = GetParam();
    }
};

// What one level showed.
struct LevelReport {
    int frames = 0;
    size_t events = 0;
    int spawnsRun = 0;
    int maxAliens = 0;
    bool aliensFlew = false;
    std::set<uint8_t> autoPilots; // every auto-pilot value seen
    bool reachedEnd = false;      // the walk passed the last event
    std::set<std::string> bosses; // the classes of the bosses met
    int bossesShot = 0;
};

// The boss each level ends with, in turn.
const char* LevelBoss(int32_t level) {
    static const char* const names[] = {"TNastyBoss", "TCheesewireBoss", "TMissileBoss", "TNastyBoss2"};
    return names[(level - 1) % 4];
}

} // namespace

TEST_P(LevelRunTest, LevelsOneToFourRunTheirEventsInOrderToTheirEnd) {
    Frame(10);
    Form->NewGame();
    ASSERT_EQ(World().State, NewGameScreen);
    World().Ship->Collidable = 0; // no hit ends the flight
    Frame(2001);
    ASSERT_EQ(World().State, Playing);
    const double stepMs = 1000.0 / 30;
    for (int32_t level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level) + " difficulty " + std::to_string(GetParam()));
        ASSERT_EQ(Form->Config->Level, level);
        LevelReport report;
        report.events = World().Events.size();
        ASSERT_GT(report.events, 6u);
        int32_t walked = 0;
        TBasicOBject* watched = nullptr;
        TVector3 watchedAt;
        std::set<TBasicOBject*> shot;
        while (Form->Config->Level == level && report.frames < 30 * 600) {
            const int32_t before = World().NextEvent;
            Frame(stepMs);
            ++report.frames;
            ASSERT_EQ(World().State, Playing);
            if (Form->Config->Level != level) break;
            TGameState& g = World();
            // The walk only moves forward, only over due events, and stops
            // at the first one that is not due or still pending.
            ASSERT_GE(g.NextEvent, before);
            for (int32_t i = walked; i < g.NextEvent; ++i) {
                TBaseGameScriptEvent* e = g.Events[static_cast<size_t>(i)].get();
                ASSERT_LT(e->TriggerZ, g.CameraPos.z) << "event " << i << " ran before it was due";
                report.spawnsRun += e->Kind == 0;
            }
            walked = g.NextEvent;
            if (g.NextEvent < static_cast<int32_t>(g.Events.size())) {
                TBaseGameScriptEvent* next = g.Events[static_cast<size_t>(g.NextEvent)].get();
                if (next->TriggerZ < g.CameraPos.z) {
                    ASSERT_TRUE(next->Kind == EventWaitForNoAliens || next->Kind == EventWait)
                        << "only a wait holds a due event back";
                }
            } else {
                report.reachedEnd = true;
            }
            report.autoPilots.insert(g.Ship->AutoPilot);
            for (size_t i = 0; i < g.Nasties.size(); ++i) {
                auto* boss = dynamic_cast<TBasicBoss*>(g.Nasties[i].get());
                if (!boss) continue;
                report.bosses.insert(TypeName(typeid(*boss)));
                if (boss->BossState >= BossEnter || !shot.insert(boss).second) continue;
                auto bolt = std::make_unique<TLaser>(&g, 0);
                bolt->Position = boss->Position;
                bolt->Lifetime = 1;
                bolt->Damage = 1e6f;
                g.AddObject(std::move(bolt));
                ++report.bossesShot;
            }
            report.maxAliens = std::max(report.maxAliens, g.NastyCount());
            // Follow one alien for a while to see that it flies.
            if (!watched && !g.Nasties.empty()) {
                watched = g.Nasties.back().get();
                watchedAt = watched->Position;
            } else if (watched) {
                bool listed = false;
                for (const auto& o : g.Nasties) listed |= o.get() == watched;
                if (!listed) {
                    watched = nullptr;
                } else if (watched->Position.x != watchedAt.x || watched->Position.z != watchedAt.z) {
                    report.aliensFlew = true;
                }
            }
        }
        EXPECT_EQ(Form->Config->Level, level + 1) << "the level ended within ten minutes";
        EXPECT_TRUE(report.reachedEnd) << "every event ran";
        EXPECT_GT(report.spawnsRun, 0);
        EXPECT_GT(report.maxAliens, 0) << "waves spawned";
        EXPECT_TRUE(report.aliensFlew);
        EXPECT_EQ(report.bosses, std::set<std::string>{LevelBoss(level)});
        EXPECT_EQ(report.bossesShot, 1) << "the boss fell to the first shot";
        // Braking stops the ship only when the wait for the last alien outlasts it.
        for (uint8_t pilot : {0, 1, 2})
            EXPECT_TRUE(report.autoPilots.count(pilot))
                << "the end sequence braked and accelerated: " << int(pilot);
        EXPECT_EQ(World().Ship->AutoPilot, 0) << "cruising again into the next level";
    }
}

// The end of each of the first four levels, with the random waves skipped
// and the generator seeded once the level is built: the end sequence brings
// the level's boss, the player's shots wear it down through its reactions,
// and the kill lets the level end.
TEST_P(LevelRunTest, EachEndSequenceBringsItsBossAndTheFightEndsInAKill) {
    for (const char* boss : {"BOSS", "BOSS2", "BIGCHEESE", "MISSILEBOSS"})
        World().SpriteDatabase->FindPrototype(boss)->DefaultShields = 300;
    Frame(10);
    Form->NewGame();
    World().Ship->Collidable = 0;
    Frame(2001);
    ASSERT_EQ(World().State, Playing);
    const double stepMs = 1000.0 / 30;
    for (int32_t level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level) + " difficulty " + std::to_string(GetParam()));
        TGameState& g = World();
        if (level > 1) {
            ASSERT_EQ(Form->Config->Level, level);
        }
        platform::Rng().SetSeed(uint64_t(1000 + 10 * level + GetParam()));
        // Straight to the end sequence: every event there shares one trigger.
        const float end = Form->Config->LevelLength - 500;
        while (g.NextEvent < int32_t(g.Events.size()) && g.Events[size_t(g.NextEvent)]->TriggerZ < end)
            ++g.NextEvent;
        for (auto& o : g.Nasties) o->Dead = 1;
        const float skip = end - 150 - g.Ship->Anchor.z;
        g.Ship->Anchor.z += skip;
        g.Ship->Position.z += skip;

        TBasicBoss* boss = nullptr;
        bool bossGone = false;
        std::set<int32_t> states;
        int shots = 0, frames = 0;
        bool bigBang = false;
        while (Form->Config->Level == level && frames < 30 * 300) {
            Frame(stepMs);
            ++frames;
            if (Form->Config->Level != level) break;
            if (!boss && !bossGone)
                for (auto& o : g.Nasties)
                    if ((boss = dynamic_cast<TBasicBoss*>(o.get()))) break;
            bool listed = false;
            for (auto& o : g.Nasties) listed |= boss && o.get() == boss;
            if (listed) {
                ASSERT_EQ(TypeName(typeid(*boss)), LevelBoss(level));
                ASSERT_TRUE(std::isfinite(boss->Position.x) && std::isfinite(boss->Position.z));
                states.insert(boss->BossState);
                if (auto* cheese = dynamic_cast<TCheesewireBoss*>(boss)) {
                    EXPECT_EQ(cheese->BeamCount, 1);
                    EXPECT_FLOAT_EQ(g.TargetCameraHeight, 130) << "the camera rose for the beams";
                }
                // The player's cannon: a bolt of 50 five times a second once the boss has arrived.
                if (boss->BossState < BossEnter && frames % 6 == 0) {
                    auto bolt = std::make_unique<TLaser>(&g, 0);
                    bolt->Position = boss->Position;
                    bolt->Lifetime = 1;
                    bolt->Damage = 50;
                    g.AddObject(std::move(bolt));
                    ++shots;
                }
            } else if (boss) {
                bossGone = true; // freed: never look at it again
                boss = nullptr;
            }
            for (auto& o : g.Others)
                if (auto* e = dynamic_cast<TExplosion*>(o.get()); e && e->Count == 5 && e->Remaining > 7)
                    bigBang = true;
        }
        EXPECT_TRUE(bossGone) << "the boss came and went";
        EXPECT_TRUE(bigBang) << "it was killed, not lost off screen";
        EXPECT_EQ(Form->Config->Level, level + 1) << "and the level ended";
        for (int32_t s :
             {int32_t(BossEnter), int32_t(BossChoose), int32_t(BossPlan), int32_t(BossFastStrafe)})
            EXPECT_TRUE(states.count(s)) << "the fight went through state " << s;
        EXPECT_GT(shots, 3) << "a fight, not a single shot";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, LevelRunTest, testing::Values(0, 1, 2, 3));
