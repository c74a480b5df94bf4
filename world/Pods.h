#pragma once
// The wing pods that fly beside the ship and fire with its secondary weapon.
#include "world/BasicObject.h"

class TPod : public TBasicSpriteObject {
public:
    using TBasicSpriteObject::TBasicSpriteObject;
    // Fires the pod's bolts when its cool-down allows.
    void Fire();

    int32_t Level = 0; // 0, 1 or 2
    int32_t Side = 0;  // 0 or 1
    float FireCooldown = 0;
};
