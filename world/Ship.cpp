#include "world/Ship.h"

#include "world/Missiles.h"

TShip::TShip(TGameState* gameState) : TBasicSpriteObject(gameState) {}

TShip::~TShip() = default;

void TShip::ClearInventory() { Inventory.clear(); }
