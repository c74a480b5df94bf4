#include "world/Missiles.h"

#include "world/GameState.h"

THomingMissile::THomingMissile(TGameState* gameState, bool enemy) : TBasicWeapon(gameState) {
    IsEnemy = enemy ? 1 : 0;
    SetSprite(enemy ? "badhomingmissile" : "homingmissile");
    TargetIndex = -1;
}

// Steering, the smoke trail and the final burst arrive with the missiles;
// until then a launched missile only lives out its flight time.
void THomingMissile::Move(float dt) {
    if (Phase == 0) return;
    Lifetime -= dt;
    if (Lifetime < 0) Kill();
}

TNastyDumbMissile::TNastyDumbMissile(TGameState* gameState) : TBasicWeapon(gameState) {
    SetSprite("big_missile");
}

void TNastyDumbMissile::Move(float dt) {
    // Its velocity is already in world axes: no turn by its yaw.
    Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
    Lifetime -= dt;
    if (Lifetime < 0 && IsOffScreen(GameState->VisibleWidth / 2)) Dead = 1;
}
