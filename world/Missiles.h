#pragma once
// Missiles: homing and unguided.
#include "world/Weapons.h"

#include <memory>

class TParticleEmitter;

// A steering missile with a smoke trail and a final burst. It first sits
// docked on its carrier (drawn by the carrier, in no list); the launch puts it
// in flight and in the world.
class THomingMissile : public TBasicWeapon {
public:
    // A docked missile (Phase 0) of the given side with its sprite bound.
    THomingMissile(TGameState* gameState, bool enemy);
    ~THomingMissile() override;

    void Draw() override;
    void Move(float dt) override;
    void Kill() override;

    // An index into the aliens' list to steer at, 0 for an enemy missile (its
    // target is the ship), -1 for none.
    int32_t FindTarget() const;

    float Lifetime = 0; // seconds of flight left; then the burst's time left
    int32_t TargetIndex = -1;
    float LaunchSpeed = 0;                     // units per second
    uint8_t Phase = 0;                         // 0 docked, 1 flying, 2 burst
    std::unique_ptr<TParticleEmitter> Emitter; // the smoke trail, then the burst

private:
    // Where the missile steers this frame; false when it has nothing to steer at.
    bool TargetPosition(TVector3& At);
};

// The aliens' unguided missile: aimed once at launch and flown straight.
class TNastyDumbMissile : public TBasicWeapon {
public:
    explicit TNastyDumbMissile(TGameState* gameState);

    void Move(float dt) override;

    float Lifetime = 0; // seconds; a missile still on screen outlives it
};

// The trail of smoke a missile or a payload in flight lays behind it.
std::unique_ptr<TParticleEmitter> MakeSmokeTrail(TGameState* gameState);
// Lays the trail of an object at Position flying with Velocity; the smoke
// stays where it was laid.
void LaySmoke(TParticleEmitter& Trail, const TVector3& Position, const TVector3& Velocity, float dt);
