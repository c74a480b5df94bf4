// One playing frame's world passes over full lists: the update of every object
// with its sprite step, and the visible-area computation.
#include "platform/LogSink.h"
#include "world/Objects.h"
#include "tests/support/GlobalsGuard.h"

#include <benchmark/benchmark.h>

namespace {

// Supplies a cheap Move, so that the measured time goes mainly to the world's own passes. The
// height, Position.y, stays as it is.
class Drifter : public TBasicSpriteObject {
public:
    using TBasicSpriteObject::TBasicSpriteObject;
    void Move(float dt) override {
        Position.x += Velocity.x * dt;
        Position.z += Velocity.z * dt;
    }
};

class DriftingShot : public TBasicWeapon {
public:
    using TBasicWeapon::TBasicWeapon;
    void Move(float dt) override { Position.z += Velocity.z * dt; }
};

// Moves at a fixed 10 units a second towards smaller z and does not look at Velocity.
class DriftingNasty : public TBasicNasty {
public:
    using TBasicNasty::TBasicNasty;
    void Move(float dt) override { Position.z -= 10 * dt; }
};

void UpdateAndViewVolume(benchmark::State& state) {
    testsupport::GlobalsGuard globals;
    const int perList = static_cast<int>(state.range(0));
    TGameState world("/tmp/", 0);
    for (int i = 0; i < perList; ++i) {
        auto shot = std::make_unique<DriftingShot>(&world);
        shot->Velocity = {0, 0, 200};
        world.AddObject(std::move(shot));
        auto enemy = std::make_unique<DriftingShot>(&world);
        // The same class serves as player shot and enemy shot; this flag is the difference, and it
        // is set before the world takes ownership of the object.
        enemy->IsEnemy = 1;
        world.AddObject(std::move(enemy));
        world.AddObject(std::make_unique<DriftingNasty>(&world));
        auto other = std::make_unique<Drifter>(&world);
        other->Velocity = {1, 0, 5};
        world.AddObject(std::move(other));
    }
    TVector3 camera{0, 100, 0};
    for (auto _ : state) {
        // The camera advances by one unit a pass, so the visible area is computed for a new
        // position each time.
        camera.z += 1;
        world.ComputeViewVolume(camera, -60);
        world.UpdateObjects(1.0f / 60);
        benchmark::DoNotOptimize(world.PlayCorners);
    }
    // Each round of the filling loop added four objects, so the argument 1000 counts as 4000 items
    // a pass.
    state.SetItemsProcessed(state.iterations() * perList * 4);
}

} // namespace

BENCHMARK(UpdateAndViewVolume)->Arg(1000)->Unit(benchmark::kMicrosecond);
