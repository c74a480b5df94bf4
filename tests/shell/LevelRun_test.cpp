// Whole levels flown headless: the game form on a window with no screen, a
// fake clock in fixed steps, no input, and a ship that nothing can hit.
#include "tests/support/GameFormFixture.h"
#include "frame/DispMode.h"
#include "frame/DotUtils.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/GameFolder.h"
#include "world/Objects.h"
#include "world/typedefs.h"

#include <gtest/gtest.h>
#include <set>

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
};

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
                if (next->TriggerZ < g.CameraPos.z)
                    ASSERT_TRUE(next->Kind == EventWaitForNoAliens || next->Kind == EventWait)
                        << "only a wait holds a due event back";
            } else {
                report.reachedEnd = true;
            }
            report.autoPilots.insert(g.Ship->AutoPilot);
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
        // Braking stops the ship only when the wait for the last alien outlasts it.
        for (uint8_t pilot : {0, 1, 2})
            EXPECT_TRUE(report.autoPilots.count(pilot))
                << "the end sequence braked and accelerated: " << int(pilot);
        EXPECT_EQ(World().Ship->AutoPilot, 0) << "cruising again into the next level";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, LevelRunTest, testing::Values(0, 1, 2, 3));
