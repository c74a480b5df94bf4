#pragma once
// Missiles: homing and unguided.
#include "world/Weapons.h"

class THomingMissile : public TBasicWeapon {
public:
    using TBasicWeapon::TBasicWeapon;
};
