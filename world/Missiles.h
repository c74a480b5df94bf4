#pragma once
// Missiles: homing and unguided.
#include "world/Weapons.h"

class THomingMissile : public TBasicWeapon {
public:
    // A docked missile (Phase 0) of the given side with its sprite bound.
    THomingMissile(TGameState* gameState, bool enemy);

    void Move(float dt) override;

    float Lifetime = 0; // seconds of flight left
    int32_t TargetIndex = -1;
    float LaunchSpeed = 0; // units per second
    uint8_t Phase = 0;     // 0 docked, 1 flying, 2 burst
};

// The aliens' unguided missile: aimed once at launch and flown straight.
class TNastyDumbMissile : public TBasicWeapon {
public:
    explicit TNastyDumbMissile(TGameState* gameState);

    void Move(float dt) override;

    float Lifetime = 0; // seconds; a missile still on screen outlives it
};
