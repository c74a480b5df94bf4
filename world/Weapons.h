#pragma once
// Projectiles: the base of every shot, bomb and missile; the bolts in their
// nine kinds and the aliens' bomb.
#include "world/BasicObject.h"

#include <string>

class TGameTexture;

class TBasicWeapon : public TBasicSpriteObject {
public:
    using TBasicSpriteObject::TBasicSpriteObject;

    // Every projectile collides by its plain box, and no kind may change that:
    // the collision passes rely on it to rule out shots that are far apart.
    bool Collides(TBasicOBject* Other) final { return TBasicOBject::Collides(Other); }

    float Damage = 0;
    uint8_t IsEnemy = 0;   // 1: an alien's projectile; set before the object is added
    uint8_t SingleHit = 0; // 1: ends on its first hit
};

// A bolt without a model: its sprite instance only carries the YAW that turns
// both its flight and its drawing. Kinds 0-3 and 7 are plain bolts, 4, 5, 6
// and 8 textured glows.
class TLaser : public TBasicWeapon {
public:
    TLaser(TGameState* gameState, uint8_t kind);

    void Draw() override;
    void Move(float dt) override;

    float Spin = 0;     // degrees
    float Lifetime = 0; // seconds left
    uint8_t Kind = 0;
    TGameTexture* Texture = nullptr; // "gaussianbomb" for the textured kinds, when loaded

private:
    void DrawPlain();
    void DrawTextured();
};

// The aliens' bomb, drawn from its sprite's model with a glow shell.
class TBomb1 : public TBasicWeapon {
public:
    // An empty or unknown sprite name falls back to "bomb1".
    TBomb1(TGameState* gameState, const std::string& spriteName);

    void Draw() override;
    void Move(float dt) override;

    float Lifetime = 0; // seconds
};
