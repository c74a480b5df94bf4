#include "world/Powerups.h"

#include "world/GameState.h"

// What a collected power-up does to the ship arrives with the power-ups;
// until then collecting one changes nothing.
void TGameState::CollectPowerUp(uint8_t PowerUpType) {}
