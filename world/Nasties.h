#pragma once
// Aliens and bosses.
#include "world/BasicObject.h"

#include <memory>

class TGameSound;

class TBasicTrajectory {
public:
    virtual ~TBasicTrajectory() = default;
};

class TBasicNasty : public TBasicSpriteObject {
public:
    using TBasicSpriteObject::TBasicSpriteObject;
    virtual void Fire() {}

    std::unique_ptr<TBasicTrajectory> Trajectory;
    float Lifetime = 0;
    TGameSound* DeathSound = nullptr;
    uint8_t CarriesPowerUp = 0;
    uint8_t PowerUpType = 0;
    uint8_t Mode = 0; // 0 normal, 1 retreat
    float Aggression = 0;
    float WeaponStrength = 0;
    int32_t AlienMen = 0;
};

class TBasicBoss : public TBasicNasty {
public:
    using TBasicNasty::TBasicNasty;
};
