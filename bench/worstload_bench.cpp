// The world at the heaviest load the game allows, with the game's own data:
// 400 player shots, 200 aliens, 2400 enemy shots and 1000 other objects (the
// ship, power-ups and glows), at 1/4, 1/2, 1 and 2 times that load (the
// argument is the load in percent). The aliens are real waves from the
// game's sprite file, with their models, scripts and flight paths.
// - WorldStep: one frame's object updates with their scripts, the four
//   collision passes and the removal of the dead; what died or left is made
//   again between frames, outside the timing, so every frame carries the load.
// - PlayView: the painted frame of that world at 1024 x 768 (needs a display).
#include "bench/GameStart.h"
#include "frame/DispMode.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "world/Objects.h"
#include "world/ScriptEvents.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

const std::string Bin = std::string(MIRVOLAN_BINARY_DIR) + "/";

// Fills a world to a share of the worst load and keeps it there.
class TWorstLoad {
public:
    TWorstLoad(TGameState& world, int percent) : world_(world), percent_(percent) {
        for (const char* name : {"drone", "raider", "dart", "razor", "buzzsaw", "grinder", "sphere1", "fly1"})
            if (TSpritePrototype* p = world.SpriteDatabase->FindPrototype(name))
                if (p->AIClass >= 1 && p->AIClass <= 5) waves_.push_back(p);
        if (!world.Ship) {
            world.SetNewShip(std::make_unique<TShip>(&world));
            world.RelistShip();
        }
        world.Ship->Position = {0, 0, 20};
        world.Ship->Anchor = world.Ship->Position;
        world.Ship->SetShields(1e30f);
        world.CameraPos = {0, 100, 0};
        world.CameraPitch = -60;
        world.CameraYaw = 180;
        world.ComputeViewVolume(world.CameraPos, world.CameraPitch);
    }
    bool Ready() const { return !waves_.empty(); }

    void TopUp() {
        platform::TRandom& rng = platform::Rng();
        auto field = [&] { return TVector3{rng.RandomFloat() * 120 - 60, 0, 30 + rng.RandomFloat() * 130}; };
        // Whole waves from the sprite file, placed over the field.
        while (world_.Nasties.size() < Share(200)) {
            TSpawnGameScriptEvent wave;
            wave.Prototype = waves_[static_cast<size_t>(rng.Random(static_cast<int32_t>(waves_.size())))];
            wave.Count = 6;
            wave.Param = static_cast<float>(rng.Random(3));
            wave.ShieldFactor = 1;
            wave.Aggression = 1;
            wave.WeaponStrength = 1;
            const size_t before = world_.Nasties.size();
            world_.SpawnWave(&wave, 1.0f / 60, 0.5f);
            if (world_.Nasties.size() == before) break;
            for (size_t i = before; i < world_.Nasties.size(); ++i) world_.Nasties[i]->Position = field();
        }
        while (world_.PlayerWeapons.size() < Share(400)) {
            auto shot = std::make_unique<TLaser>(&world_, static_cast<uint8_t>(rng.Random(3)));
            shot->Position = field();
            shot->Velocity = {0, 0, 150};
            shot->Damage = 20;
            world_.AddObject(std::move(shot));
        }
        while (world_.EnemyWeapons.size() < Share(2400)) {
            auto bomb = std::make_unique<TBomb1>(&world_, "bomb1");
            bomb->IsEnemy = 1;
            bomb->Damage = 10;
            bomb->Position = field();
            bomb->Velocity = {rng.RandomFloat() * 20 - 10, 0, -40};
            world_.AddObject(std::move(bomb));
        }
        for (int32_t i = 0; world_.Others.size() < Share(1000); ++i) {
            std::unique_ptr<TBasicSpriteObject> o;
            if (i % 10 == 0)
                o = std::make_unique<TPowerup>(&world_, static_cast<uint8_t>(1 + rng.Random(29)));
            else
                o = std::make_unique<THitGlow>(&world_, 0.25f);
            o->Position = field();
            world_.AddObject(std::move(o));
        }
    }

    void Step(float dt) {
        world_.UpdateObjects(dt);
        world_.DetectCollisions(dt);
        world_.RemoveDeadObjects(dt);
    }

private:
    size_t Share(int full) const { return static_cast<size_t>(full) * static_cast<size_t>(percent_) / 100; }

    TGameState& world_;
    int percent_;
    std::vector<TSpritePrototype*> waves_;
};

// Every run draws the same waves.
constexpr uint64_t kSeed = 4242;

void WorldStep(benchmark::State& state) {
    testsupport::GlobalsGuard globals(kSeed);
    {
        TGameState world(Bin, 0);
        world.State = Playing;
        if (world.LoadSprites() || !world.SpriteDatabase->FindPrototype("raven3")) {
            state.SkipWithError("the game's sprite file could not be loaded: is the data folder built?");
        } else {
            TWorstLoad load(world, static_cast<int>(state.range(0)));
            if (!load.Ready()) state.SkipWithError("no wave sprites");
            load.TopUp();
            for (auto _ : state) {
                load.Step(1.0f / 60);
                state.PauseTiming();
                load.TopUp();
                state.ResumeTiming();
            }
            state.counters["objects"] =
                static_cast<double>(world.PlayerWeapons.size() + world.Nasties.size() +
                                    world.EnemyWeapons.size() + world.Others.size());
            world.KillAllObjects();
        }
    }
}
BENCHMARK(WorldStep)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The game started from the build's data folder, as a player starts it.
void PlayView(benchmark::State& state) {
    benchsupport::WithStartedGame(
        state, Bin, "the game could not start: is the data folder built?",
        [&](TGameForm& form) {
            TGameState& world = *form.GameState;
            world.State = Playing;
            TWorstLoad load(world, static_cast<int>(state.range(0)));
            load.TopUp();
            // One step poses every sprite as its scripts say.
            load.Step(1.0f / 60);
            load.TopUp();
            for (auto _ : state) form.FormPaint();
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            world.KillAllObjects();
        },
        kSeed);
}

const bool registered = [] {
    if (!benchsupport::WindowsCanOpen("play view bench")) return false;
    benchmark::RegisterBenchmark("PlayView", PlayView)
        ->Arg(25)
        ->Arg(50)
        ->Arg(100)
        ->Arg(200)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
