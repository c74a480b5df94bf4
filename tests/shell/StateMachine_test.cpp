#include "tests/support/GameFormFixture.h"
#include "frame/DispMode.h"
#include "frame/DotUtils.h"
#include "platform/Clock.h"
#include "platform/Joystick.h"
#include "platform/Keyboard.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "tests/support/GameFolder.h"
#include "tests/support/WorldFixture.h"
#include "world/Objects.h"
#include "world/typedefs.h"

#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::ProbeObject;

namespace {

// The game form on a window with no screen, driven by a fake clock in fixed steps.
class StateMachineTest : public testsupport::GameFormFixture {
protected:


    // One frame of the given length.
    void Frame(double ms) {
        // The clock moves before the form runs, so this frame sees the given length as its own.
        Clock.Advance(ms);
        // Starts true so that the form has to clear it. Left true, it would say that no more idle
        // calls are wanted, and the frames would stop.
        bool done = true;
        Form->AppEventsIdle(done);
        EXPECT_FALSE(done);
    }
    // Runs frames until the state differs from its value at the call; answers
    // the seconds that took, or -1 after the limit.
    double SecondsUntilStateLeaves(double stepMs, double limitSeconds) {
        // Only the state at the end of a frame is compared, so one passed through inside a frame
        // goes unseen. The time is counted in whole steps, which is why callers allow about one
        // step of error.
        uint8_t start = State();
        double t = 0;
        while (t < limitSeconds) {
            Frame(stepMs);
            t += stepMs / 1000;
            if (State() != start) return t;
        }
        return -1;
    }
    // The new game screen needs more than 2000 ms, hence 2001, and that same frame also makes the
    // first play step. A failed ASSERT here leaves only this helper, not the test that called it.
    void StartGame() {
        Frame(10); // attract set-up and title
        Form->NewGame();
        ASSERT_EQ(State(), NewGameScreen);
        Frame(2001);
        ASSERT_EQ(State(), Playing);
    }
};

} // namespace

TEST_F(StateMachineTest, StartsInTheAttractSetUpWithTheGameCamera) {
    EXPECT_EQ(State(), AttractSetup);
    EXPECT_TRUE(Window.IsOpen());
    EXPECT_EQ(World().CameraPitch, -60);
    EXPECT_EQ(World().CameraHeight, 100);
    Frame(10);
    EXPECT_EQ(State(), Title) << "the set-up passes to the title in the same frame";
    // Two states ran in that frame, but it was painted once.
    EXPECT_EQ(Window.Swaps, 1);
}

TEST_F(StateMachineTest, AttractSequenceRunsWithItsTimings) {
    Frame(100);
    ASSERT_EQ(State(), Title);
    // Each row: the state left, and the seconds it lasted at 100 ms frames.
    struct Step {
        uint8_t from, to;
        double seconds;
    };
    // The scroller's lines are decoded as the title ends; it lasts until they have all passed.
    auto scroll = [&] { return (8.0 * Form->ScrollLineCount + World().VisibleHeight + 10) / 5 + 1; };
    const Step steps[] = {{Title, LogoLeaving, 15.0}, {LogoLeaving, TextScroller, 2.0}, {TextScroller, Title, 0}};
    for (const Step& s : steps) {
        ASSERT_EQ(State(), s.from);
        const double expected = s.from == TextScroller ? scroll() : s.seconds;
        if (s.from == TextScroller) { EXPECT_GT(Form->ScrollLineCount, 20); }
        double t = SecondsUntilStateLeaves(100, 300);
        EXPECT_NEAR(t, expected, 0.21) << "state " << int(s.from);
        EXPECT_EQ(State(), s.to) << "after state " << int(s.from) << " (the scroller's end goes through 2)";
    }
}

TEST_F(StateMachineTest, AttractCameraLoopsOverTheBackdrop) {
    Frame(10);
    // A tenth of a second at 40 units a second carries the camera from 10249 to 10253, past the
    // turning point, and it comes out at -750.
    World().CameraPos.z = 10249;
    Frame(100); // 40 units a second
    EXPECT_NEAR(World().CameraPos.z, 10253 - 10253 - 750, 1e-3) << "jumps back once past 10250";
    EXPECT_EQ(World().CameraPos.y, 100);
}

TEST_F(StateMachineTest, NewGameThenTheFirstLevel) {
    Frame(10);
    Form->NewGame();
    EXPECT_EQ(State(), NewGameScreen);
    ASSERT_NE(World().Ship, nullptr);
    EXPECT_TRUE(World().ShipListed());
    EXPECT_EQ(World().Ship->Lives, 5);
    EXPECT_FLOAT_EQ(World().Ship->GetShields(), 100);
    EXPECT_EQ(World().Ship->Anchor.z, -30);
    // 1000 ms is not enough, and the next frame brings the total to 2001. That second frame is
    // 1001 ms long, so the blink timer loses 1.001 s from its 5.
    Frame(1000);
    EXPECT_EQ(State(), NewGameScreen);
    Frame(1001); // more than 2000 ms on the tick count
    EXPECT_EQ(State(), Playing) << "7 to 14 to 8 in one frame";
    EXPECT_EQ(Form->Config->Level, 1);
    EXPECT_EQ(Form->Config->LevelLength, 7000);
    EXPECT_EQ(World().MessageLines[0], "LEVEL 1");
    EXPECT_EQ(World().Ship->Velocity.z, 50);
    EXPECT_FLOAT_EQ(World().BlinkTimer, 5 - 1.001f) << "set at the level start, then one play frame";
    // The new level starts the payload bay's slide, which is still in its first state when the
    // frame ends.
    EXPECT_EQ(Form->BayState, 1);
}

TEST_F(StateMachineTest, AGameStartsWithItsShipsLookAndJustANukeWhichTheNextLevelKeeps) {
    using TItem = std::array<int32_t, 2>; // type and charges
    auto payload = [&] {
        std::vector<TItem> items;
        for (const auto& item : World().Ship->Inventory) items.push_back({item->ItemType, item->Count});
        return items;
    };
    Frame(10);
    Form->NewGame();
    const TShip& ship = *World().Ship;
    EXPECT_EQ(ship.Scale.x, 0.8f);
    EXPECT_EQ(ship.Scale.y, 0.8f);
    EXPECT_EQ(ship.Scale.z, 0.8f);
    EXPECT_EQ(ship.Colour.x, 0.5f);
    EXPECT_EQ(ship.Colour.y, 0.7f);
    EXPECT_EQ(ship.Colour.z, 1.0f);
    // Whatever the ship holds as the new-game screen ends gives way to one Nuke.
    World().Ship->AddInventoryItem(17, 6, 20);
    Frame(2001);
    ASSERT_EQ(State(), Playing);
    EXPECT_EQ(payload(), (std::vector<TItem>{{18, 1}}));
    // A later level neither clears the payload nor adds another Nuke.
    World().Ship->AddInventoryItem(17, 6, 20);
    World().Ship->Velocity = {0, 0, 0};
    World().Ship->Anchor.z = 7251;
    Frame(20);
    ASSERT_EQ(Form->Config->Level, 2);
    EXPECT_EQ(payload(), (std::vector<TItem>{{18, 1}, {17, 20}}));
}

TEST_F(StateMachineTest, PassingTheLevelEndBuildsTheNextLevel) {
    StartGame();
    World().Ship->Velocity = {0, 0, 0}; // parked, so only the test moves it
    // The level is 7000 long, so the end is at 7250. Standing exactly on it does not count, but
    // 7251 does.
    World().Ship->Anchor.z = 7250;
    Frame(20);
    EXPECT_EQ(Form->Config->Level, 1) << "the end lies beyond length + 250";
    World().Ship->Anchor.z = 7251;
    // The ship is 49 ahead of its anchor, and that lead must survive the move: the anchor goes to
    // -750 and the ship to -701. The new level gives back the speed of 50, so the 20 ms frame adds
    // 1 to both.
    World().Ship->Position.z = 7300;
    auto* probe = World().AddObject(std::make_unique<ProbeObject>(&World()));
    probe->Position.z = 7400;
    Frame(20);
    EXPECT_EQ(State(), Playing);
    EXPECT_EQ(Form->Config->Level, 2);
    EXPECT_EQ(World().MessageLines[0], "LEVEL 2");
    // The world moved back to the start of the track with the ship ahead of its
    // anchor; the new level's first play frame then flew both on at 50 a second.
    EXPECT_EQ(World().Ship->Anchor.z, -750 + 1);
    EXPECT_EQ(World().Ship->Position.z, -750 + 49 + 1);
    EXPECT_EQ(probe->Position.z, 7400 - 8050);
}

TEST_F(StateMachineTest, LosingTheShipRunsThreeStatesInOneFrameAndRespawnsAfterTwoSeconds) {
    StartGame();
    // The probe counts its moves, which shows how often the world was advanced within one frame.
    auto* probe = static_cast<ProbeObject*>(World().AddObject(std::make_unique<ProbeObject>(&World())));
    TShip* ship = World().Ship;
    ship->Dead = 1;
    probe->Moves = 0;
    Frame(50);
    EXPECT_EQ(State(), RespawnWait) << "8, then 10 (no nuke blast), then 9";
    EXPECT_EQ(probe->Moves, 3) << "the world advanced in states 8, 10 and 9";
    // The ship leaves the object list but is not freed. World().Ship still points to it, and the
    // respawn lists the same object again with its shields refilled.
    EXPECT_FALSE(World().ShipListed());
    EXPECT_NEAR(World().BlinkTimer, 8 - 0.05 - 0.05, 1e-4) << "counted down in states 8 and 9";
    double t = SecondsUntilStateLeaves(50, 10);
    EXPECT_NEAR(t, 2.0, 0.06);
    EXPECT_EQ(State(), Playing);
    EXPECT_EQ(World().Ship, ship);
    EXPECT_TRUE(World().ShipListed());
    EXPECT_EQ(ship->Dead, 0);
    EXPECT_FLOAT_EQ(ship->GetShields(), 100);
}

TEST_F(StateMachineTest, ANukeBlastHoldsTheShipDestroyedState) {
    StartGame();
    // With no blast running, the destroyed state is over within the frame. A timer of 1 holds it
    // for that second before the respawn wait begins.
    World().NukeTimer = 1;
    World().Ship->Dead = 1;
    Frame(50);
    EXPECT_EQ(State(), ShipDestroyed);
    double t = SecondsUntilStateLeaves(50, 5);
    EXPECT_NEAR(t, 1.0, 0.06);
    EXPECT_EQ(State(), RespawnWait);
}

TEST_F(StateMachineTest, LastLifeLostEndsInASixSecondGameOver) {
    StartGame();
    // With 0 lives there is nothing left to respawn with, so the wait leads on to the game over
    // set-up. Here the ship is freed, where a respawn would keep it.
    World().Ship->Lives = 0;
    World().Ship->Dead = 1;
    Frame(50);
    EXPECT_EQ(State(), GameOver) << "8, 10, 9, 11, 12 in one frame";
    EXPECT_EQ(World().Ship, nullptr);
    double t = SecondsUntilStateLeaves(100, 20);
    EXPECT_NEAR(t, 6.0, 0.11);
    EXPECT_EQ(State(), Title) << "game over returns to the attract set-up, which passes to the title";
}

TEST_F(StateMachineTest, EndingTheGameInPlayGivesATwoSecondGameOver) {
    StartGame();
    // The ship is still alive and listed here, unlike after a last life lost, and that is what
    // makes this game over two seconds long instead of six.
    World().SetState(GameOverSetup); // what Escape in play does
    Frame(50);
    EXPECT_EQ(State(), GameOver);
    EXPECT_EQ(World().RespawnTimer, 2 - 0.05f) << "removing the listed ship reset the timer to 2";
    EXPECT_EQ(World().Ship, nullptr);
    EXPECT_TRUE(World().Others.empty());
    // The 50 ms frame above has already used part of the two seconds: 2 - 0.05 = 1.95.
    double t = SecondsUntilStateLeaves(100, 20);
    EXPECT_NEAR(t, 1.95, 0.11);
}

TEST_F(StateMachineTest, AShipLostOnTheFrameItPassesTheEndDoesNotChangeTheLevel) {
    StartGame();
    // 7300 is past the end at 7250, but the death is dealt with first. The anchor stays there
    // through the respawn, so the level ends on a later frame.
    World().Ship->Anchor.z = 7300;
    World().Ship->Dead = 1;
    Frame(50);
    EXPECT_EQ(Form->Config->Level, 1);
    EXPECT_EQ(State(), RespawnWait);
    // The answer is not needed, since the assertion that follows catches a wait that never ended.
    SecondsUntilStateLeaves(50, 5);
    ASSERT_EQ(State(), Playing);
    Frame(50);
    EXPECT_EQ(Form->Config->Level, 2) << "the level ends under the living ship";
}

TEST_F(StateMachineTest, AStallLongerThanALevelEndsItOnceAndTheFrameReturns) {
    StartGame();
    // A watch on the world: the frame loops if it keeps updating it.
    auto* watch = static_cast<ProbeObject*>(World().AddObject(std::make_unique<ProbeObject>(&World())));
    // An exception is used because a failed expectation would only be noted, and an endless frame
    // would go on looping. The limit of 20 is far above the two moves expected.
    watch->OnMove = [](ProbeObject& self) {
        if (self.Moves > 20) throw std::runtime_error("the frame never ends");
    };
    // 200 s at 50 a second carries the ship past the end of a level from its
    // start: the first level ends, the second is built and flown through in
    // its first play run, and there the frame stops; the third is built next
    // frame.
    Frame(200000);
    // 200 s at 50 a second is 10000 units, while a level runs from -750 to 7250, or 8000. One step
    // is therefore enough to fly through a whole level.
    EXPECT_EQ(Form->Config->Level, 2);
    EXPECT_EQ(State(), NextLevel);
    EXPECT_EQ(watch->Moves, 2) << "a play run in each level";
    Frame(20);
    EXPECT_EQ(Form->Config->Level, 3);
    EXPECT_EQ(State(), Playing);
    EXPECT_EQ(watch->Moves, 3);
}

TEST_F(StateMachineTest, HitsBelowFullShieldsShakeTheCamera) {
    StartGame();
    struct Case {
        float before, after, amplitude;
    };
    // Only a drop that ends below 100 shakes the camera: 100 to 60 gives 10 and 60 to 0 gives 20.
    // A drop from 150 to 120 stays above full, and 50 to 70 is a gain, so neither does.
    for (const Case& c : {Case{100, 60, 10}, Case{60, 0, 20}, Case{150, 120, 0}, Case{50, 70, 0}}) {
        World().ShakeTimer = 0;
        World().ShakeAmplitude = 0;
        TShip* ship = World().Ship;
        ship->SetShields(c.before);
        auto* hitter = static_cast<ProbeObject*>(World().AddObject(std::make_unique<ProbeObject>(&World())));
        // The shields change while the world is being updated, so the frame sees a value from
        // before the hit and one from after it. Hitters stay in the world for the later cases, so
        // each strikes once; otherwise the first would keep setting 60. The case is captured by
        // value because the hitter outlives this pass of the loop.
        hitter->OnMove = [ship, c, hit = false](ProbeObject&) mutable {
            if (!hit) ship->SetShields(c.after);
            hit = true;
        };
        Frame(10);
        EXPECT_FLOAT_EQ(World().ShakeAmplitude, c.amplitude) << c.before << " to " << c.after;
        if (c.amplitude > 0) {
            // The hit starts a shake of one second, and the same 10 ms frame already counts it
            // down.
            EXPECT_NEAR(World().ShakeTimer, 1 - 0.01, 1e-4);
        }
        if (ship->Dead || ship->GetShields() <= 0) ship->SetShields(100);
    }
}

TEST_F(StateMachineTest, ShakeSwingsAlongZAndKeepsItsLastOffset) {
    StartGame();
    World().ShakeTimer = 1;
    World().ShakeClock = 0;
    World().ShakeAmplitude = 10;
    Frame(1000.0 / 32); // an eighth of the 8 Hz swing's period... a quarter: sin(pi/2)
    EXPECT_NEAR(World().ShakeOffset.z, 1.0 * 10, 1e-3);
    // 40 more frames of 1/32 s make 1.25 s, enough to run out what is left of the one-second
    // shake. The offset then stays where the swing stopped and does not return to 0.
    for (int i = 0; i < 40; ++i) Frame(1000.0 / 32);
    EXPECT_EQ(World().ShakeTimer, 0);
    float last = World().ShakeOffset.z;
    Frame(100);
    EXPECT_EQ(World().ShakeOffset.z, last);
}

TEST_F(StateMachineTest, CameraHeightEasesToItsTargetAndStops) {
    StartGame();
    World().TargetCameraHeight = 80;
    World().CameraHeightChanging = 1;
    double t = 0;
    // The flag is cleared by the form on arrival, and the ten-second limit keeps a camera that
    // never arrives from hanging the test. Going from 100 to 80 takes about two seconds.
    while (World().CameraHeightChanging && t < 10) {
        Frame(100);
        t += 0.1;
    }
    EXPECT_NEAR(t, 2.0, 0.11);
    // The height must equal the target exactly, so the last step has to land on it and not merely
    // come close.
    EXPECT_EQ(World().CameraHeight, 80);
    EXPECT_NEAR(World().CameraPos.y, World().Ship->Anchor.y + 80, 1e-4);
}

TEST_F(StateMachineTest, CaptionShowsTheMeanFrameRateEvery25Frames) {
    // The caption keeps its plain title through 24 frames and changes on the 25th.
    for (int i = 0; i < 24; ++i) Frame(20);
    EXPECT_EQ(Window.Caption(), "Mirvolan");
    Frame(20);
    EXPECT_EQ(Window.Caption(), "Mirvolan -- 50 fps");
    // A frame of no measurable time has no rate and is left out of the mean.
    for (int i = 0; i < 12; ++i) Frame(10);
    Frame(0);
    // These 13 make 25 timed frames with the 12 before, so the frame of no length must not count.
    // The caption averages the rates, 1525 / 25 = 61; dividing 25 frames by their 0.64 s would
    // give 39.
    for (int i = 0; i < 13; ++i) Frame(40);
    EXPECT_EQ(Window.Caption(), "Mirvolan -- 61 fps") << "(12 x 100 + 13 x 25) / 25";
}

TEST_F(StateMachineTest, WithoutASyncedSwapAFrameWaitsOutTheRestOfTheRefreshPeriod) {
    struct Case {
        const char* Name;
        bool Synced;
        int32_t Refresh;
        double FrameMs; // what the events and the frame took since the last wait
        std::vector<double> Waits;
        double StepMs; // the next frame's time step: this one's work and its wait
    } cases[] = {
        {"an unknown refresh counts as 60 Hz", false, 0, 5, {1000.0 / 60 - 5}, 1000.0 / 60},
        {"at 75 Hz", false, 75, 5, {1000.0 / 75 - 5}, 1000.0 / 75},
        {"a frame slower than the refresh", false, 60, 40, {}, 40},
        {"the swap waits for the display itself", true, 60, 5, {}, 5},
    };
    Frame(10);
    for (const Case& c : cases) {
        Window.SwapSynced = c.Synced;
        Window.DisplayRefresh = c.Refresh;
        // The first frame settles into the case; the second is the one looked at,
        // and its step is the first one's work and wait.
        Frame(c.FrameMs);
        Clock.Waits.clear();
        Frame(c.FrameMs);
        ASSERT_EQ(Clock.Waits.size(), c.Waits.size()) << c.Name;
        for (size_t i = 0; i < c.Waits.size(); ++i) EXPECT_NEAR(Clock.Waits[i], c.Waits[i], 1e-6) << c.Name;
        EXPECT_NEAR(Form->FrameTime * 1000, c.StepMs, 0.01) << c.Name;
    }
}

// The wait stands where a synced swap would block: after the picture is
// swapped and before the next pump, so that what a frame acts on is what the
// pump just read, not events a refresh old.
TEST_F(StateMachineTest, TheRefreshWaitFollowsTheSwapAndTheNextPumpFollowsTheWait) {
    struct Journal {
        std::vector<std::string> Entries;
    } journal;
    struct JournalClock : platform::FakeClock {
        explicit JournalClock(Journal& j) : journal(j) {}
        void Wait(double milliseconds) override {
            journal.Entries.push_back("wait");
            FakeClock::Wait(milliseconds);
        }
        Journal& journal;
    };
    struct JournalWindow : platform::TNullWindow {
        JournalWindow(Journal& j, platform::FakeClock& c) : journal(j), clock(c) {}
        void PumpEvents(platform::IWindowEvents& events) override {
            journal.Entries.push_back("pump");
            if (++pumps == 4) events.OnClose();
            clock.Advance(1); // the events take a little time
        }
        void SwapBuffers() override {
            journal.Entries.push_back("swap");
            TNullWindow::SwapBuffers();
        }
        Journal& journal;
        platform::FakeClock& clock;
        int pumps = 0;
    };
    JournalClock clock(journal);
    platform::IClock& before = platform::Clock();
    platform::SetClock(&clock);
    JournalWindow window(journal, clock);
    window.SwapSynced = false;
    window.DisplayRefresh = 60;
    {
        TGameForm form(window, Choices, Folder.Path());
        journal.Entries.clear();
        form.ShowModal();
    }
    platform::SetClock(&before);
    const std::vector<std::string> expected = {"pump", "swap", "wait", "pump", "swap", "wait",
                                               "pump", "swap", "wait", "pump"};
    EXPECT_EQ(journal.Entries, expected);
    // Each wait makes up the refresh period from the end of the one before,
    // events included, as a synced swap would.
    ASSERT_EQ(clock.Waits.size(), 3u);
    for (size_t i = 0; i < clock.Waits.size(); ++i) EXPECT_NEAR(clock.Waits[i], 1000.0 / 60 - 1, 1e-3) << i;
}

TEST_F(StateMachineTest, StartUpTimeIsNotTheFirstFramesTimeStep) {
    // A window that closes itself after a few frames.
    struct ClosingWindow : platform::TNullWindow {
        // The close arrives on the third call, before that frame is painted, so two swaps are
        // counted.
        void PumpEvents(platform::IWindowEvents& events) override {
            if (++Pumps == 3) events.OnClose();
        }
        int Pumps = 0;
    };
    // A clock of its own, and the fixture's back afterwards.
    testsupport::GlobalsGuard slowStart;
    ClosingWindow closing;
    auto game = std::make_unique<TGameForm>(closing, Choices, Folder.Path());
    // The minute passes between building the form and showing it, as a slow load would make it.
    slowStart.Clock.Advance(60000); // a minute of loading and key waits
    game->ShowModal();
    EXPECT_TRUE(game->Closed());
    EXPECT_EQ(closing.Swaps, 2);
    EXPECT_EQ(game->GameState, nullptr) << "closing frees the world";
}

TEST_F(StateMachineTest, FireHeldKeepsTheFrameCountAndDifficultyChoiceZeroesIt) {
    Frame(10);
    Frame(10);
    Frame(10);
    int frames = World().FramesInState;
    EXPECT_GT(frames, 0);
    platform::Keys().SetKey(17, true); // fire on the title
    Frame(10);
    // Pressing fire only reaches the holding state, and the choice of difficulty waits for the
    // release.
    EXPECT_EQ(State(), FireHeld);
    // The count runs on from the title, although the state has changed.
    EXPECT_EQ(World().FramesInState, frames + 1);
    platform::Keys().SetKey(17, false);
    Frame(10);
    EXPECT_EQ(State(), DifficultyChoice);
    EXPECT_EQ(World().FramesInState, 1) << "zeroed on entry, then the frame was painted";
}

TEST(GameFormLoading, TheShellsSoundsGoWithTheWorldThatCachedThem) {
    testsupport::GlobalsGuard globals;
    platform::TNullWindow window;
    TDotDispModeDlg choices;
    testsupport::GameFolder folder;
    // Each file holds just its own name, not wave data. The test needs the sounds to be loaded and
    // cached, not played.
    for (const char* name : {"newgame", "Keypress", "Intro1"})
        folder.Write(std::string("sounds/") + name + ".wav", name);
    auto form = std::make_unique<TGameForm>(window, choices, folder.Path());
    // The pointers must be set first, or finding them null after the form is gone would prove
    // nothing.
    ASSERT_NE(Shell().NewGameSound, nullptr);
    ASSERT_NE(Shell().KeypressSound, nullptr);
    ASSERT_NE(Shell().IntroSound, nullptr);
    form.reset();
    EXPECT_EQ(Shell().NewGameSound, nullptr) << "a later game form must not play a freed sound";
    EXPECT_EQ(Shell().KeypressSound, nullptr);
    EXPECT_EQ(Shell().IntroSound, nullptr);
}

TEST(GameFormLoading, StepsAreLoggedAndTheFirstFailureIsFatal) {
    testsupport::GlobalsGuard globals;
    platform::TMemoryLogSink& log = globals.Log;
    bool ended = false;
    // The replacement only sets a flag and returns, so the form's constructor comes back after a
    // fatal error and its state can be looked at.
    Shell().ExitProgram = [&] { ended = true; };
    platform::TNullWindow window;
    TDotDispModeDlg choices;
    {
        // This folder has scripts and models that load but no sounds. That gives a warning, which
        // does not end the program.
        testsupport::GameFolder good;
        TGameForm form(window, choices, good.Path());
        EXPECT_EQ(form.GameState->State, AttractSetup);
        EXPECT_NE(form.GameState->Mixer, nullptr) << "sound is on unless the dialog turns it off";
        EXPECT_TRUE(log.Contains("Create Game Engine  [DONE]"));
        EXPECT_TRUE(log.Contains("Preloading All Models  [DONE]"));
        EXPECT_TRUE(log.Contains("Preloading Sounds  [DONE]"));
        EXPECT_TRUE(log.Contains("Warnings detected.  Reinstallation may be required")) << "the sounds are missing";
        EXPECT_FALSE(ended);
    }
    // The first form logged its sound step, so the log is emptied before checking that the second
    // never reaches it.
    log.Lines.clear();
    {
        // A shield setting without a value makes the script fail to load. The form stays in its
        // loading state, and the steps after the models are skipped.
        testsupport::GameFolder broken("sprite raven3 { defaultshields ; }\n");
        TGameForm form(window, choices, broken.Path());
        EXPECT_EQ(form.GameState->State, Loading) << "the later steps do not run";
        EXPECT_TRUE(log.Contains("Error loading Mesh"));
        EXPECT_TRUE(log.Contains("There have been errors loading the sprite script files."));
        EXPECT_FALSE(log.Contains("Preloading Sounds"));
        EXPECT_TRUE(log.Contains("Fatal Errors Detected - Mirvolan cannot continue"));
        EXPECT_TRUE(ended);
    }
}
