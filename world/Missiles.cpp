#include "world/Missiles.h"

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
