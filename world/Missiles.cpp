/*
 * Moves and draws the homing missile and the plain big missile, and lays the smoke behind the
 * first. A homing missile passes through three phases: 0 is docked and inert, 1 flies and steers,
 * and 2 is a burst that drifts on until it is marked Dead. In phase 1 Move advances the position,
 * asks TargetPosition where to go, turns the velocity and feeds the trail. One Emitter serves both
 * as trail and as burst, the second replacing the first.
 */
#include "world/Missiles.h"

#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "world/GameState.h"
#include "world/Nasties.h"
#include "world/Particles.h"
#include "world/Ship.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

void SameOnEveryAxis(TVector3& v, float value) {
    v = {value, value, value};
}

TVector3 Scaled(const TVector3& v, float f) {
    return {v.x * f, v.y * f, v.z * f};
}

} // namespace

std::unique_ptr<TParticleEmitter> MakeSmokeTrail(TGameState* gameState) {
    auto e = std::make_unique<TParticleEmitter>(gameState, 100, 400.0f);
    SameOnEveryAxis(e->StartSizeMin, 0.5f);
    SameOnEveryAxis(e->StartSizeMax, 0.5f);
    SameOnEveryAxis(e->EndSizeMax, 1.5f);
    e->StartColour = {1, 1, 0, 0.9f};
    e->EndColour = {0.4f, 0, 0, 0};
    e->LifeMin = 0.1f;
    e->LifeMax = 0.2f;
    return e;
}

void LaySmoke(TParticleEmitter& Trail, const TVector3& Position, const TVector3& Velocity, float dt) {
    Trail.Position = Position;
    // The smoke points against the flight; dividing by 100 gives a vector of length 1 at a speed
    // of 100.
    Trail.SetDirection(Scaled(Velocity, -1.0f / 100), 40);
    Trail.Speed = 0;
    Trail.Update(dt);
}

THomingMissile::THomingMissile(TGameState* gameState, bool enemy) : TBasicWeapon(gameState) {
    IsEnemy = enemy ? 1 : 0;
    SetSprite(enemy ? "badhomingmissile" : "homingmissile");
    TargetIndex = -1;
    Emitter = MakeSmokeTrail(gameState);
}

THomingMissile::~THomingMissile() = default;

// Takes the nearest of 11 random draws, repeats allowed, so the answer need not be the nearest
// alien overall. It is -1 when the list is empty or no draw hits a live one. An enemy missile does
// not search.
int32_t THomingMissile::FindTarget() const {
    if (IsEnemy) return 0;
    const auto& nasties = GameState->Nasties;
    const int32_t count = static_cast<int32_t>(nasties.size());
    if (count == 0) return -1;
    int32_t kept = -1;
    double nearest = 0;
    for (int k = 0; k < 11; ++k) {
        const int32_t i = platform::Rng().Random(count);
        const TBasicSpriteObject* o = nasties[static_cast<size_t>(i)].get();
        // An alien already killed is no target: it is freed at the end of the frame.
        if (!dynamic_cast<const TBasicNasty*>(o) || o->Dead) continue;
        const double dx = double(o->Position.x) - Position.x, dy = double(o->Position.y) - Position.y,
                     dz = double(o->Position.z) - Position.z;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (kept < 0 || d < nearest) {
            kept = i;
            nearest = d;
        }
    }
    return kept;
}

bool THomingMissile::TargetPosition(TVector3& At) {
    if (IsEnemy) {
        // The ship is steered at even while it waits to respawn.
        TargetIndex = 1;
        if (!GameState->Ship) return false;
        At = GameState->Ship->Position;
        return true;
    }
    // Searched again on each call, so the missile may change targets in flight.
    TargetIndex = FindTarget();
    if (TargetIndex < 0 || TargetIndex >= static_cast<int32_t>(GameState->Nasties.size())) return false;
    At = GameState->Nasties[static_cast<size_t>(TargetIndex)]->Position;
    return true;
}

void THomingMissile::Move(float dt) {
    if (Phase == 0) return;
    // The step uses the old velocity; the turn worked out below takes effect on the next call.
    Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
    if (Phase == 2) {
        if (Emitter) {
            Emitter->Position = Position;
            Emitter->Update(dt);
        }
        Lifetime -= dt;
        if (Lifetime < 0) Dead = 1;
        return;
    }

    float h = TGameState::HeadingOf(Velocity);
    Sprite->Variables[0] = h;
    TVector3 at;
    if (TargetPosition(at)) {
        // Height is left out: steering changes only x and z, and Velocity.y stays as launched.
        const TVector3 offset{at.x - Position.x, 0, at.z - Position.z};
        // A missile right on its target has no way to turn: it flies straight on.
        if (offset.x != 0 || offset.z != 0) {
            float d = h - TGameState::HeadingOf(offset);
            if (std::fabs(d) < 180) {
                d = std::clamp(d, -90.0f, 90.0f);
                // Turns at four times the remaining angle, so 30 degrees at dt 0.02 gives 2.4; the
                // clamp caps the rate at 360 degrees a second.
                h -= 4 * d * dt;
            } else {
                // The short way crosses the 0/360 seam, at a fixed 90 degrees a second: heading
                // 350 with the target at 10 gives d = 340, so h rises.
                h += d < 0 ? -90 * dt : 90 * dt;
            }
            // Rebuilds x and z from the heading at LaunchSpeed, the inverse of HeadingOf.
            Velocity.x = static_cast<float>(std::sin(h * kDegToRad) * LaunchSpeed);
            Velocity.z = static_cast<float>(std::cos(h * kDegToRad) * LaunchSpeed);
        }
    }
    if (Emitter) LaySmoke(*Emitter, Position, Velocity, dt);

    Lifetime -= dt;
    if (Lifetime < 0) {
        Phase = 2;
        // Lifetime is used again, now as the one second the burst may last before Dead is set.
        Lifetime = 1;
        auto burst = std::make_unique<TParticleEmitter>(GameState, 1000, 200.0f);
        SameOnEveryAxis(burst->StartSizeMin, 1.5f);
        SameOnEveryAxis(burst->StartSizeMax, 1.5f);
        SameOnEveryAxis(burst->EndSizeMin, 3.5f);
        SameOnEveryAxis(burst->EndSizeMax, 4.5f);
        burst->StartColour = {1, 1, 0.5f, 1};
        burst->EndColour = {0.4f, 0, 0, 0.9f};
        burst->LifeMin = 0.1f;
        burst->LifeMax = 0.5f;
        burst->Position = Position;
        burst->BaseVelocity = Velocity;
        burst->SetDirection(Scaled(Velocity, -1.0f / 100), 360);
        burst->Speed = 10;
        burst->RateDecay = 500;
        // Frees the smoke trail; from here Draw shows only the burst and no hull.
        Emitter = std::move(burst);
    }
}

void THomingMissile::Draw() {
    if (Phase != 2) {
        // Keeps the hull's transforms out of the matrix the emitter is drawn with.
        glPushMatrix();
        TBasicOBject::Draw();
        glPopMatrix();
    }
    if (Emitter) Emitter->Draw();
}

void THomingMissile::Kill() {
    TBasicWeapon::Kill();
    // With no lifetime left, the next Move in phase 1 starts the burst, and clearing Collidable
    // marks the missile as out of collisions meanwhile.
    Lifetime = 0;
    Collidable = 0;
}

TNastyDumbMissile::TNastyDumbMissile(TGameState* gameState) : TBasicWeapon(gameState) {
    SetSprite("big_missile");
}

void TNastyDumbMissile::Move(float dt) {
    // Its velocity is already in world axes: no turn by its yaw.
    Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
    Lifetime -= dt;
    // Both conditions must hold: an expired missile flies on while it is still in view, and one
    // off screen stays until its time is up.
    if (Lifetime < 0 && IsOffScreen(GameState->VisibleWidth / 2)) Dead = 1;
}
