#include "world/Payloads.h"

// The sprites, the launch warning, the flight and the blast of the payloads
// arrive with the payload weapons; until then a payload only burns its fuse.

TNuke::TNuke(TGameState* gameState) : TBasicWeapon(gameState) {}

void TNuke::Move(float dt) {
    Timer -= dt;
    if (Timer < 0) Kill();
}

TAerialBomb::TAerialBomb(TGameState* gameState, float power) : TBasicWeapon(gameState), Power(power) {}

void TAerialBomb::Move(float dt) {
    Timer -= dt;
    if (Timer < 0) Kill();
}

TAreaMine::TAreaMine(TGameState* gameState, float power) : TBasicWeapon(gameState), Power(power) {}

void TAreaMine::Move(float dt) {
    Timer -= dt;
    if (Timer < 0) Kill();
}
