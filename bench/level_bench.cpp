// A whole level flown headless: the game form on a window with no screen, a
// fake clock advanced in fixed 1/60 s steps, no input, and a ship nothing can
// hit, from the level's start to the start of the next. The figure that
// matters is "sim_s/s": simulated seconds per wall-clock second.
#include "frame/DispMode.h"
#include "frame/DotUtils.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "world/Objects.h"
#include "world/typedefs.h"
#include "tests/support/GlobalsGuard.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The hull has no vertices or surfaces, as nothing is shown on the null window; the model's size
// comes from the bounds alone, so h = 2.5 gives a box 5 units across.
std::unique_ptr<TMesh> Box(const std::string& name, float h) {
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Name = name;
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    auto hull = std::make_unique<TACObject>(mesh.get());
    hull->Name = "hull";
    hull->Slot = 1;
    mesh->Root->AddKid(std::move(hull));
    mesh->MinX = mesh->MinY = mesh->MinZ = -h;
    mesh->MaxX = mesh->MaxY = mesh->MaxZ = h;
    mesh->DefaultScale = {1, 1, 1};
    return mesh;
}

// Every sprite gets the same primary weapon, including those of class 0; the callers vary only
// size, class and first appearance.
void AddSprite(TSpriteDatabase& db, const std::string& name, float h, uint8_t aiClass,
               float firstAppearance) {
    auto p = std::make_unique<TSpritePrototype>();
    p->Name = name;
    p->Mesh = Box(name, h);
    p->AIClass = aiClass;
    p->FirstAppearance = firstAppearance;
    p->PrimaryWeapon = "bomb1";
    db.AddPrototype(std::move(p));
}

void FlyWholeLevel(benchmark::State& state) {
    // Declared first so that it is destroyed last, since the clock used throughout is a reference
    // into it.
    testsupport::GlobalsGuard globals;
    platform::FakeClock& clock = globals.Clock;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mirvolan_level_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Meshes");
    std::ofstream(folder / "Meshes" / "sprites.txt") << "sprite raven3 { defaultshields 100; }\n";
    // An empty handler keeps a request to exit, made by the game, from ending the benchmark
    // process.
    Shell().ExitProgram = [] {};
    platform::TNullWindow window;
    TDotDispModeDlg choices;
    choices.DisableSoundCheckbox = true;
    {
        // The inner block destroys the form before its window and choices, and before the folder
        // it was given is deleted.
        TGameForm form(window, choices, folder.string() + "/");
        TGameState& world = *form.GameState;
        // This replaces the form's database with hand-made sprites, so a run does not depend on
        // the game's own model files.
        world.SpriteDatabase = std::make_unique<TSpriteDatabase>(nullptr);
        AddSprite(*world.SpriteDatabase, "RAVEN3", 3, 0, 0);
        struct Row {
            const char* name;
            uint8_t aiClass;
            float first;
        };
        for (const Row& r : {Row{"LINER", 1, 1}, Row{"DELTA", 2, 1}, Row{"HOMER", 3, 1},
                             Row{"SPHERE1", 4, 3.8f}, Row{"FLY1", 5, 4.5f}, Row{"BOSS", 10, 1}})
            AddSprite(*world.SpriteDatabase, r.name, 2.5f, r.aiClass, r.first);
        for (const char* other : {"ALIENMAN1", "ALIENMAN2", "BOMB1", "BIG_MISSILE"})
            AddSprite(*world.SpriteDatabase, other, 1, 0, 0);
        Shell().Difficulty = static_cast<int32_t>(state.range(0));
        const double stepMs = 1000.0 / 60;
        double simulated = 0;
        int64_t frames = 0;
        // The fake clock moves only when told to, so each call advances it by one step of about
        // 16.7 ms before the idle handler runs a frame.
        auto frame = [&] {
            clock.Advance(stepMs);
            bool done = true;
            form.AppEventsIdle(done);
        };
        for (auto _ : state) {
            state.PauseTiming();
            frame();
            form.NewGame();
            world.Ship->Collidable = 0;
            // A jump of just over two seconds takes the game past the wait before the level. It is
            // not added to the simulated time.
            clock.Advance(2001);
            frame(); // into level 1
            state.ResumeTiming();
            const int32_t level = form.Config->Level;
            // The check on the state ends the loop if play stops for another reason, when the
            // level number might never change.
            while (form.Config->Level == level && world.State == Playing) {
                frame();
                simulated += stepMs / 1000;
                ++frames;
            }
            state.PauseTiming();
            world.SetState(GameOverSetup);
            frame();
            // The timer must be running again when the iteration ends, because the library stops
            // it itself after the last one.
            state.ResumeTiming();
        }
        // A rate counter is divided by the measured time, which leaves out the paused parts: 60
        // simulated seconds flown in half a second give 120.
        state.counters["sim_s/s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
        state.counters["frames/s"] =
            benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(folder);
}

// The argument becomes the difficulty, so the level is flown at 1 and at 3. Real time makes the
// rates count per wall-clock second.
BENCHMARK(FlyWholeLevel)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
