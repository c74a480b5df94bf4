// The four collision passes at the heaviest load the game allows: 400 player
// shots, 200 aliens, 2400 enemy shots and 1000 other objects (the ship, power-ups
// and effects). One iteration is one frame's DetectCollisions.
#include "platform/LogSink.h"
#include "platform/Random.h"
#include "world/Objects.h"
#include "tests/support/GlobalsGuard.h"

#include <benchmark/benchmark.h>

namespace {

class BenchNasty : public TBasicNasty {
public:
    using TBasicNasty::TBasicNasty;
};

// Fills the world. With hits, shots are strewn over the aliens' area so some
// of every pass's pairs meet; without, each kind keeps to a band of its own,
// so every pair is tested and none meets.
void Populate(TGameState& world, bool hits) {
    platform::TRandom& rng = platform::Rng();
    rng.SetSeed(12345);
    auto spot = [&](float z0, float depth) {
        return TVector3{rng.RandomFloat() * 200 - 100, 0, z0 + rng.RandomFloat() * depth};
    };
    world.SetNewShip(std::make_unique<TShip>(&world));
    TShip* ship = world.Ship;
    ship->Size = {6, 2, 6};
    ship->Position = {0, 0, hits ? 100.0f : -50.0f};
    ship->SetShields(1e9f);
    world.RelistShip();
    for (int i = 0; i < 200; ++i) {
        auto n = std::make_unique<BenchNasty>(&world);
        n->Size = {4, 4, 4};
        n->Position = spot(hits ? 0.0f : 1000.0f, 200);
        n->SetShields(100);
        world.AddObject(std::move(n));
    }
    for (int i = 0; i < 400; ++i) {
        auto w = std::make_unique<TLaser>(&world, 1);
        w->Position = spot(hits ? 0.0f : 2000.0f, 200);
        w->Damage = 15;
        world.AddObject(std::move(w));
    }
    for (int i = 0; i < 2400; ++i) {
        auto e = std::make_unique<TBomb1>(&world, "");
        e->Size = {1, 1, 1};
        e->IsEnemy = 1;
        e->Damage = 20;
        e->Position = spot(hits ? 0.0f : 3000.0f, 200);
        world.AddObject(std::move(e));
    }
    for (int i = 0; i < 999; ++i) {
        std::unique_ptr<TBasicSpriteObject> o;
        if (i % 10 == 0)
            o = std::make_unique<TPowerup>(&world, 5);
        else
            o = std::make_unique<THitGlow>(&world, 0.25f);
        o->Size = {2, 2, 2};
        o->Position = spot(hits ? 0.0f : 4000.0f, 200);
        world.AddObject(std::move(o));
    }
}

void DetectCollisionsNoHits(benchmark::State& state) {
    testsupport::GlobalsGuard globals;
    TGameState world("/tmp/", 0);
    Populate(world, false);
    for (auto _ : state) {
        world.DetectCollisions(1.0f / 60);
        benchmark::ClobberMemory();
    }
    if (world.Others.size() != 1000) state.SkipWithError("something collided");
    world.FreeShip();
}

void DetectCollisionsWithHits(benchmark::State& state) {
    testsupport::GlobalsGuard globals;
    int64_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TGameState>("/tmp/", 0);
        Populate(*world, true);
        state.ResumeTiming();
        world->DetectCollisions(1.0f / 60);
        state.PauseTiming();
        hits += static_cast<int64_t>(world->Others.size()) - 1000;
        world->FreeShip();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["glows"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(DetectCollisionsNoHits)->Unit(benchmark::kMillisecond);
BENCHMARK(DetectCollisionsWithHits)->Unit(benchmark::kMillisecond);
