#pragma once
// The wing pods that fly beside the ship and fire with its secondary weapon.
// A pod is an ordinary world object outside every collision test; the ship
// only refers to its two.
#include "world/BasicObject.h"

class TPod : public TBasicSpriteObject {
public:
    // A pod of the level on the side, placed inside the near corner of its
    // side of the visible area at the ship's y and z. The caller adds it.
    TPod(TGameState* gameState, int32_t level, int32_t side);

    void Draw() override;
    void Move(float dt) override;
    // The sprite of the new level, animated for the pod's side; the pod
    // cannot fire for 0.15 s after.
    void SetLevel(int32_t level);
    // One volley of Level + 1 green bolts, unless the cool-down still runs.
    void Fire();

    // The sprite of a level's pod.
    static const char* SpriteName(int32_t level);

    int32_t Level = 0; // 0, 1 or 2
    int32_t Side = 0;  // 0 or 1; also its sprite behaviour
    float FireCooldown = 0;
};
