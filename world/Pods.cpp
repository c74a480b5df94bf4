/*
 * Keeps a wing pod near a station ten units to one side of the ship and fires its laser volleys.
 * Move chases that station and runs the cool-down to exactly zero, the one value at which Fire
 * lets a volley go. The level picks the sprite, the number of bolts and their damage; the side
 * picks the station and the sprite behaviour.
 */
#include "world/Pods.h"

#include "sprites/SpriteScripter.h"
#include "world/GameState.h"
#include "world/Ship.h"
#include "world/Weapons.h"

#include <GL/gl.h>
#include <cmath>

const char* TPod::SpriteName(int32_t level) {
    switch (level) {
    case 1:
        return "pod2";
    case 2:
        return "pod3";
    default:
        return "pod1";
    }
}

TPod::TPod(TGameState* gameState, int32_t level, int32_t side) : TBasicSpriteObject(gameState) {
    SetSprite(SpriteName(level));
    Level = level;
    Side = side;
    if (gameState && gameState->Ship) Position = gameState->Ship->Position;
    if (gameState)
        Position.x = side == 0 ? gameState->PlayCorners[2].x + 100 : gameState->PlayCorners[3].x - 100;
    Sprite->SetBehaviour(Side);
    FireCooldown = 0;
}

void TPod::SetLevel(int32_t level) {
    SetSprite(SpriteName(level));
    // The new instance starts in its default behaviour, which is the first
    // side's: a right-hand pod must be set to its own again.
    Sprite->SetBehaviour(Side);
    Level = level;
    FireCooldown = 0.15f;
}

void TPod::Move(float dt) {
    // Without a ship the last velocity stands and the pod drifts on.
    if (const TShip* ship = GameState->Ship) {
        const TVector3& s = ship->Position;
        const TVector3 station{Side == 0 ? s.x + 10 : s.x - 10, s.y, s.z};
        const TVector3 d{Position.x - station.x, Position.y - station.y, Position.z - station.z};
        float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        float speed = ship->MaxSpeed * ship->AccelFactor * 20;
        // Within 100 units the speed falls with the distance, half at 50, so the pod eases in. At
        // the station itself the divisor of 1 keeps 0 / 0 out of the velocity.
        if (dist < 100) speed = speed * dist / 100;
        if (dist == 0) dist = 1;
        Velocity = {-d.x / dist * speed, -d.y / dist * speed, -d.z / dist * speed};
    }
    Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
    if (FireCooldown > 0) FireCooldown = std::max(0.0f, FireCooldown - dt);
}

void TPod::Fire() {
    if (FireCooldown != 0) return;
    FireCooldown = 0.15f;
    const TShip* ship = GameState->Ship;
    if (!ship) return;
    static constexpr float sideways[3][3] = {{0, 0, 0}, {-1, 1, 0}, {0, -1, 1}};
    static constexpr float damages[3] = {5, 15, 30};
    // A level outside 0 to 2 must not index the tables: above 2 its bolts fly straight and do no
    // damage, below 0 the loop fires none.
    const bool known = Level >= 0 && Level <= 2;
    for (int32_t k = 0; k <= Level; ++k) {
        const float vx = known ? sideways[Level][k] : 0;
        auto bolt = std::make_unique<TLaser>(GameState, 7);
        bolt->Position = Position;
        bolt->Sprite->Variables[0] = ship->Sprite->Variables[0];
        // A bolt drifting sideways at 1 leaves at 95 over the ship's forward speed instead of 100.
        bolt->Velocity = {vx, 0, ship->Velocity.z + 100 - 5 * std::fabs(vx)};
        bolt->Lifetime = 10;
        bolt->IsEnemy = 0;
        bolt->Damage = known ? damages[Level] : 0;
        GameState->AddObject(std::move(bolt));
    }
}

void TPod::Draw() {
    glPushMatrix();
    ApplyTransform();
    if (HasModel()) Sprite->Mesh->Draw(0, nullptr, Sprite->Attributes);
    glPopMatrix();
}
