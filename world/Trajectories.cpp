/*
 * Turns the ship's position and a few random rolls into alien movement, one call at a time. The
 * constructors set the owner's Lifetime, and each Steer that moves its owner adds a step scaled by
 * dt to Position, most of them through MoveOwner, which doesn't test the owner itself. Steering
 * tolerates a missing owner, game state or ship: without a ship the homing, firing and
 * ship-relative parts fall away. Where a path fires, it moves first, so the roll uses the new
 * position.
 */
#include "world/Trajectories.h"

#include "platform/Random.h"
#include "world/GameState.h"
#include "world/Nasties.h"
#include "world/Ship.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// Firing chances grow with the aggression only up to 4.
float CappedAggression(const TBasicNasty& owner) {
    // An aggression of 6 counts as 4, which holds the crossing path to a window of 40 either side
    // of the ship and a firing threshold of 200.
    return std::min(owner.Aggression, 4.0f);
}

} // namespace

TBasicTrajectory::TBasicTrajectory(TBasicNasty* owner, float value) : Owner(owner), Value(value) {}

void TBasicTrajectory::Steer(TGameState* GameState, float dt) {}

void TBasicTrajectory::MoveOwner(float dt) {
    TVector3 step{Owner->Velocity.x * dt, Owner->Velocity.y * dt, Owner->Velocity.z * dt};
    VectorAdd(Owner->Position, step, Owner->Position);
}

TCrossScreen::TCrossScreen(TBasicNasty* owner, float value, int32_t direction)
    : TBasicTrajectory(owner, value), Direction(direction) {
    if (Owner) Owner->Lifetime = 15;
}

void TCrossScreen::Steer(TGameState* GameState, float dt) {
    if (!Owner) return;
    // Velocity is overwritten on each call, so a speed given to the alien elsewhere doesn't last
    // on this path.
    Owner->Velocity = {50.0f * static_cast<float>(Direction), 0, 45};
    MoveOwner(dt);
    TShip* ship = GameState ? GameState->Ship : nullptr;
    if (!ship) return;
    float c = CappedAggression(*Owner);
    float x = Owner->Position.x, sx = ship->Position.x;
    // The window and the odds both grow with c: at 2 the alien must be within 20 of the ship's x
    // and roll below 100. At 0 the window is empty and it never fires. The roll comes last, so no
    // random number is drawn outside the window.
    if (sx - 10 * c < x && x < sx + 10 * c && static_cast<float>(platform::Rng().Random(1000)) < 50 * c)
        Owner->Fire(0, FireStrength);
}

TClumsyHoming::TClumsyHoming(TBasicNasty* owner, float value) : TBasicTrajectory(owner, value) {
    if (Owner) Owner->Lifetime = 20;
}

void TClumsyHoming::Steer(TGameState* GameState, float dt) {
    if (!Owner) return;
    TShip* ship = GameState ? GameState->Ship : nullptr;
    if (ship) {
        // With dx 20 and dz 30 the alien gets x speed 34 and closes at 50 on top of the ship's own
        // z speed. When dz is exactly 0, or there is no ship, the last x and z velocity carries
        // on.
        float dx = ship->Position.x - Owner->Position.x;
        float dz = ship->Position.z - Owner->Position.z;
        // The fixed offsets make the homer swing past the ship instead of settling on it.
        if (dz > 0) {
            Owner->Velocity.x = 1.2f * dx + 10;
            Owner->Velocity.z = ship->Velocity.z + dz + 20;
        } else if (dz < 0) {
            Owner->Velocity.x = 1.2f * dx - 10;
            Owner->Velocity.z = ship->Velocity.z + dz - 20;
        }
    }
    Owner->Velocity.y = 0;
    MoveOwner(dt);
}

TDeltaSquadron::TDeltaSquadron(TBasicNasty* owner, float value) : TBasicTrajectory(owner, value) {
    if (Owner) Owner->Lifetime = 10;
}

void TDeltaSquadron::Steer(TGameState* GameState, float dt) {
    if (!Owner) return;
    TShip* ship = GameState ? GameState->Ship : nullptr;
    // The speed is relative to the ship, so the gap changes by 35 a second however fast the ship
    // flies.
    Owner->Velocity = {0, 0, (ship ? ship->Velocity.z : 0.0f) - 35};
    MoveOwner(dt);
    if (!ship) return;
    float c = CappedAggression(*Owner);
    float z = Owner->Position.z, sz = ship->Position.z;
    platform::TRandom& rng = platform::Rng();
    // Chances are per call and higher once the alien is behind: at c = 4, 0.006 ahead and 0.02
    // behind. Level with the ship, neither test passes.
    if ((z > sz && rng.RandomFloat() < 0.0015f * c) || (z < sz && rng.RandomFloat() < 0.005f * c))
        Owner->Fire(1, FireStrength);
}

TSlowJuggernaut::TSlowJuggernaut(TBasicNasty* owner, float value) : TBasicTrajectory(owner, value) {
    if (Owner) Owner->Lifetime = 10;
}

void TSlowJuggernaut::Steer(TGameState* GameState, float dt) {
    if (Owner) MoveOwner(dt);
}

TFly::TFly(TBasicNasty* owner, float value) : TBasicTrajectory(owner, value) {
    if (Owner) Owner->Lifetime = 10;
    platform::TRandom& rng = platform::Rng();
    // Rolls of 0 to 3 give speeds of 50 to 200. At 720 degrees a second either way, that makes
    // circles of radius about 4 to 16.
    Speed = 50.0f * static_cast<float>(1 + rng.Random(4));
    Heading = 30;
    TurnRate = (static_cast<float>(rng.Random(2)) - 0.5f) * 1440;
    TurnTimer = 0.5f;
}

void TFly::Steer(TGameState* GameState, float dt) {
    if (!Owner) return;
    double h = Heading / 360.0 * kTwoPi;
    // The circling is added to the owner's Velocity rather than stored in it, so the circle drifts
    // with whatever velocity the alien was given.
    TVector3 step{Owner->Velocity.x * dt + static_cast<float>(std::sin(h)) * Speed * dt,
                  Owner->Velocity.y * dt,
                  Owner->Velocity.z * dt + static_cast<float>(std::cos(h)) * Speed * dt};
    Heading += TurnRate * dt;
    TurnTimer -= dt;
    if (TurnTimer < 0) {
        if (platform::Rng().Random(2) == 0) TurnRate = -TurnRate;
        // The sign must go, because a negative time would allow a reversal on each call. At 720
        // degrees a second this is 0.125 s, a quarter turn, while the first wait of 0.5 s is a
        // full circle.
        TurnTimer = std::fabs(90 / TurnRate);
    }
    TVector3& p = Owner->Position;
    VectorAdd(p, step, p);
    TShip* ship = GameState ? GameState->Ship : nullptr;
    if (!ship) return;
    const TVector3& s = ship->Position;
    if (s.z + 50 > p.z) {
        // Close to the ship, or behind it: slide toward the ship's x.
        if (p.x > s.x) p.x -= 10 * dt;
        // Tested after the slide above on purpose of position: a fly less than one step to the
        // right is carried past the ship's x and brought straight back, so it holds its place.
        if (p.x < s.x) p.x += 10 * dt;
    } else {
        // Farther ahead, flies spread outward on their own side of x = 0 until 40 beyond the ship:
        // with the ship at 10, up to 50 on the right and -30 on the left.
        if (p.x > 0 && p.x < s.x + 40) p.x += 10 * dt;
        if (p.x < 0 && p.x > s.x - 40) p.x -= 10 * dt;
    }
    // A fly that falls behind is carried along with the ship.
    if (p.z < s.z) p.z += ship->Velocity.z * dt;
}
