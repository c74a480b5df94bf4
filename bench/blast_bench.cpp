// A nuke that kills 200 aliens in one frame: the frame of the kill (200
// explosions, exploding models and their first particles made at once) and
// the second after it, while the explosions burn. Each run counts the memory
// the kill adds (glibc's allocated bytes, its peak over that second) and the
// frame times. WorldStep times the world alone (updates with every particle,
// collisions, removal); Frame adds the paint pass of the game form at
// 1024 x 768 and needs a display.
#include "assets/ACUtility.h"
#include "bench/GameStart.h"
#include "assets/TextureManager.h"
#include "frame/DispMode.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/GlobalsGuard.h"
#include "world/Objects.h"

#include <GL/gl.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <unistd.h>

namespace {

// WorldStep passes this step to all three of its passes, so 60 calls make one simulated second
// however long they take to compute.
constexpr float kFrame = 1.0f / 60;

// The count covers the whole process, so only the difference between two readings says anything
// about the blast.
size_t AllocatedBytes() {
    return mallinfo2().uordblks;
}

// A closed box of 12 triangles: enough polygons for the bursting copy to scatter.
std::unique_ptr<TMesh> BoxModel(float h) {
    auto mesh = std::make_unique<TMesh>(nullptr);
    auto material = std::make_unique<TACMaterial>();
    material->DrawColour = {0.3f, 0.8f, 0.4f, 1};
    material->Alpha = 1;
    mesh->Materials.push_back(std::move(material));
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    mesh->Root->Slot = -1;
    auto hull = std::make_unique<TACObject>(mesh.get());
    hull->Name = "hull";
    hull->Slot = 1;
    // Corners 0 to 3 go round the face at z = -h and 4 to 7 go round the one at z = h in the same
    // order, so corner k + 4 lies straight across from corner k.
    hull->Vertices = std::make_shared<std::vector<TVertex3>>(std::vector<TVertex3>{
        {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});
    // Each pair of rows is one side of the box, cut along a shared diagonal: {0, 1, 2} and {0, 2,
    // 3} share the edge 0-2. All rows wind the same way relative to the outside; reversing one
    // would turn that triangle against the rest.
    const int16_t faces[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 4, 5}, {0, 5, 1},
                                  {3, 2, 6}, {3, 6, 7}, {0, 3, 7}, {0, 7, 4}, {1, 5, 6}, {1, 6, 2}};
    for (const auto& f : faces) {
        TACSurface s;
        s.Material = 1;
        for (int16_t v : f) s.Refs.push_back({v, 0, 0, v});
        hull->Surfaces.push_back(s);
    }
    mesh->Root->AddKid(std::move(hull));
    // This has to follow AddKid, because the hull's surfaces can be reached from the mesh only
    // once the hull hangs under Root.
    mesh->ForEachSurface(SetSurfaceNormal);
    mesh->MinX = mesh->MinY = mesh->MinZ = -h;
    mesh->MaxX = mesh->MaxY = mesh->MaxZ = h;
    mesh->DefaultScale = {1, 1, 1};
    return mesh;
}

// With an empty Move the aliens do not steer away from the grid spots NukeKills200 gives them, so
// they are all still in the blast when the damage is dealt.
class TStillAlien : public TBasicNasty {
public:
    using TBasicNasty::TBasicNasty;
    void Move(float dt) override {}
};

// The assignment destroys any sprite database the world already had. The prototypes get solid box
// models, as the explosions need polygons to break up.
void AddSprites(TGameState& world) {
    world.SpriteDatabase = std::make_unique<TSpriteDatabase>(world.Textures.get());
    for (const char* name : {"ALIEN", "NUKE"}) {
        auto p = std::make_unique<TSpritePrototype>();
        p->Name = name;
        p->Mesh = BoxModel(2.5f);
        p->DefaultShields = 30;
        world.SpriteDatabase->AddPrototype(std::move(p));
    }
}

// The measures of one run; times are in milliseconds and AddedMB is in units of 1024 * 1024 bytes.
// Report also uses one as a running maximum, which relies on the zero defaults.
struct TFigures {
    double KillMs = 0, NextMeanMs = 0, NextMaxMs = 0, AddedMB = 0;
    int32_t Killed = 0, Explosions = 0;
};

// Sets a nuke off, lets its blast grow for a second, then puts 200 aliens
// inside it, all killed by the next frame's damage. Frame runs one whole frame.
TFigures NukeKills200(TGameState& world, const std::function<void()>& frame) {
    // Seeding again on each run gives every run the same random sequence, so differences in time
    // do not come from different explosions.
    platform::Rng().SetSeed(99);
    auto made = std::make_unique<TNuke>(&world);
    made->Position = {0, 0, 100};
    made->Timer = 0;
    // The world owns the nuke from here on; this pointer is only borrowed and lasts no longer than
    // the object in the world.
    TNuke* nuke = static_cast<TNuke*>(world.AddObject(std::move(made)));
    // At 1/60 s a frame this is a little over one second. The aliens are added only afterwards, so
    // that a grown blast meets them all at once.
    for (int k = 0; k < 61; ++k) frame();
    benchmark::DoNotOptimize(nuke->Phase);
    for (int k = 0; k < 200; ++k) {
        auto alien = std::make_unique<TStillAlien>(&world);
        alien->SetSprite("alien");
        // Rows of 20 aliens one unit apart, ten rows deep, around the nuke at z = 100: x runs from
        // -10 to 9 and z from 95 to 104. Alien 47 gets x = 7 - 10 = -3 and z = 100 + 2 - 5 = 97.
        alien->Position = {static_cast<float>(k % 20) - 10, 0, 100 + static_cast<float>(k / 20) - 5};
        world.AddObject(std::move(alien));
    }
    using clock = std::chrono::steady_clock;
    TFigures f;
    // Read after the aliens are in place, so their own memory is part of the baseline and not of
    // the memory added.
    const size_t before = AllocatedBytes();
    auto t0 = clock::now();
    frame();
    auto t1 = clock::now();
    f.KillMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    // This holds only while the 200 aliens are the only nasties in the world; another one would
    // lower the figure.
    f.Killed = 200 - world.NastyCount();
    for (const auto& o : world.Others) f.Explosions += dynamic_cast<TExplosion*>(o.get()) != nullptr;
    // Starting from the reading after the kill frame makes sure that frame's allocations count
    // even if memory only shrinks afterwards.
    size_t peak = AllocatedBytes();
    double total = 0;
    for (int k = 0; k < 60; ++k) {
        t0 = clock::now();
        frame();
        t1 = clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        total += ms;
        f.NextMaxMs = std::max(f.NextMaxMs, ms);
        // Memory is read between frames, outside the timed span, so the reading does not add to
        // the frame times.
        peak = std::max(peak, AllocatedBytes());
    }
    f.NextMeanMs = total / 60;
    // Both readings become doubles before the subtraction, since a peak below the baseline would
    // wrap round in size_t.
    f.AddedMB = (static_cast<double>(peak) - static_cast<double>(before)) / (1024.0 * 1024.0);
    // Killing comes first and removal then takes the dead objects out. The painted benchmark uses
    // one world for all its runs, so leftovers would weigh on the next run.
    world.KillAllObjects();
    world.RemoveDeadObjects(0);
    return f;
}

// Each figure takes its own maximum, so one report can mix runs: kill frames of 4 and 3 ms with
// means of 2 and 5 ms report 4 and 5.
void Report(benchmark::State& state, const std::vector<TFigures>& runs) {
    TFigures worst;
    for (const TFigures& f : runs) {
        worst.KillMs = std::max(worst.KillMs, f.KillMs);
        worst.NextMeanMs = std::max(worst.NextMeanMs, f.NextMeanMs);
        worst.NextMaxMs = std::max(worst.NextMaxMs, f.NextMaxMs);
        worst.AddedMB = std::max(worst.AddedMB, f.AddedMB);
        worst.Killed = std::max(worst.Killed, f.Killed);
        worst.Explosions = std::max(worst.Explosions, f.Explosions);
    }
    state.counters["kill_frame_ms"] = worst.KillMs;
    state.counters["next_second_mean_ms"] = worst.NextMeanMs;
    state.counters["next_second_max_ms"] = worst.NextMaxMs;
    state.counters["explosions_MB"] = worst.AddedMB;
    state.counters["killed"] = worst.Killed;
    state.counters["explosions"] = worst.Explosions;
}

// Removal comes last so that aliens killed by this frame's collisions are already gone when
// NukeKills200 counts the survivors.
void WorldStep(TGameState& world) {
    world.UpdateObjects(kFrame);
    world.DetectCollisions(kFrame);
    world.RemoveDeadObjects(kFrame);
}

void NukeKills200WorldStep(benchmark::State& state) {
    testsupport::GlobalsGuard globals;
    std::vector<TFigures> runs;
    for (auto _ : state) {
        TGameState world("/tmp/", 0);
        AddSprites(world);
        world.SetNewShip(std::make_unique<TShip>(&world));
        world.RelistShip();
        world.Ship->Position = {0, 0, -5000}; // well out of the blast
        world.ComputeViewVolume({0, 100, 0}, -60);
        const TFigures f = NukeKills200(world, [&] { WorldStep(world); });
        // Under UseManualTime only this value counts, in seconds: a 12 ms kill is passed as 0.012.
        // Set-up, the growing blast and the second after the kill stay out of the benchmark's
        // time.
        state.SetIterationTime(f.KillMs / 1000);
        runs.push_back(f);
    }
    Report(state, runs);
}

// A game folder holding the font, the particle texture and a sprite file with the ship.
struct TScratchGame {
    TScratchGame() {
        namespace fs = std::filesystem;
        // The process id keeps two benchmark processes running at once from sharing, and deleting,
        // the same folder.
        folder = fs::temp_directory_path() / ("mirvolan_blast_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder / "Meshes");
        fs::create_directories(folder / "Textures" / "Fonts");
        fs::create_directories(folder / "Textures" / "Game");
        std::ofstream(folder / "Meshes" / "sprites.txt") << "sprite raven3 { defaultshields 100; }\n";
        const fs::path build(MIRVOLAN_BINARY_DIR);
        std::error_code ec;
        // Copy errors land in ec and are passed over here; a missing font or particle texture is
        // reported later, when the game starts or the texture is loaded.
        for (const char* file : {"Fonts/Font.bmp", "Game/particle.bmp", "Game/particle_mask.bmp"})
            fs::copy_file(build / "Textures" / file, folder / "Textures" / file, ec);
    }
    ~TScratchGame() { std::filesystem::remove_all(folder); }
    std::string Path() const { return folder.string() + "/"; }
    std::filesystem::path folder;
};

void NukeKills200Frame(benchmark::State& state) {
    // Declared outside the call so that the folder is deleted only after the started game is done
    // with it.
    TScratchGame game;
    benchsupport::WithStartedGame(
        state, game.Path(), "the game could not start: is the build's font made?", [&](TGameForm& form) {
            TGameState& world = *form.GameState;
            // Nothing returns here after an error: the benchmark loop below then runs no
            // iterations, and Report gets an empty list.
            if (!world.Textures->LoadTexture("PARTICLE", "particle.bmp", "particle_mask.bmp", 0, 30))
                state.SkipWithError("no particle texture: is the build's data made?");
            AddSprites(world);
            form.NewGame();
            world.SetState(Playing);
            world.Ship->Position = {0, 10, -5000};
            // From a height of 100, looking 60 degrees down, the line of sight meets y = 0 about
            // 58 units ahead, near z = 98 and so close to the nuke at z = 100.
            world.CameraPos = {0, 100, 40};
            world.CameraPitch = -60;
            world.CameraYaw = 180;
            world.ComputeViewVolume(world.CameraPos, world.CameraPitch);
            std::vector<TFigures> runs;
            for (auto _ : state) {
                const TFigures f = NukeKills200(world, [&] {
                    WorldStep(world);
                    form.FormPaint();
                    // OpenGL may only queue the drawing; waiting for it to finish puts its full
                    // cost into this frame's time.
                    glFinish();
                });
                state.SetIterationTime(f.KillMs / 1000);
                runs.push_back(f);
            }
            Report(state, runs);
            world.KillAllObjects();
            world.RemoveDeadObjects(0);
        });
}

// The initializer runs before main, so the benchmarks are listed by the time the library looks for
// them.
const bool registered = [] {
    // The iteration count is fixed because the library sees only the short kill frame, while each
    // run really computes 122 frames; left to itself it could repeat them very many times.
    benchmark::RegisterBenchmark("NukeKills200/WorldStep", NukeKills200WorldStep)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "blast bench: no display, the painted frame is skipped\n");
        return true;
    }
    // The final 0 leaves a value already set in the environment alone. With this one set, SDL does
    // not catch SIGINT and SIGTERM, so Ctrl-C still ends a run.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    setenv("MIRVOLAN_NO_DIALOGS", "1", 0);
    benchmark::RegisterBenchmark("NukeKills200/Frame", NukeKills200Frame)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
