#pragma once
// Projectiles: the base of every shot, bomb and missile.
#include "world/BasicObject.h"

class TBasicWeapon : public TBasicSpriteObject {
public:
    using TBasicSpriteObject::TBasicSpriteObject;

    float Damage = 0;
    uint8_t IsEnemy = 0;   // 1: an alien's projectile; set before the object is added
    uint8_t SingleHit = 0; // 1: ends on its first hit
};
