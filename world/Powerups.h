#pragma once
// The power-ups aliens drop and the ship collects.
#include "world/BasicObject.h"

class TPowerup : public TBasicSpriteObject {
public:
    TPowerup(TGameState* gameState, uint8_t powerUpType) : TBasicSpriteObject(gameState), PowerUpType(powerUpType) {}

    uint8_t PowerUpType = 0;
};
