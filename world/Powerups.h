#pragma once
// The power-ups aliens drop and the ship collects; the same class gives the
// Payload Bay its display models, which never enter the world.
#include "world/BasicObject.h"
#include "world/PowerUpTypes.h"

class TGameTexture;

class TPowerup : public TBasicSpriteObject {
public:
    // An own-model copy of the sprite of the type's row ("defaultpowerup"
    // when the type has none), living 10 seconds.
    TPowerup(TGameState* gameState, uint8_t powerUpType);

    void Draw() override;
    void Move(float dt) override;

    float Lifetime = 10; // seconds left
    uint8_t PowerUpType = puNone;
    TGameTexture* HaloTexture = nullptr; // "haloeffect": the green halo that marks a pick-up in play
};
