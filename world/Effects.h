#pragma once
// The short-lived effects a hit or a kill leaves: the hit glow, the particle
// explosion and the model bursting apart.
#include "world/BasicObject.h"

class TGameTexture;

class THitGlow : public TBasicSpriteObject {
public:
    THitGlow(TGameState* gameState, float duration);
    void Move(float dt) override;

    float GlowScale = 1;
    TGameTexture* Texture = nullptr;
    float Duration = 0;
    float Remaining = 0;
};

class TExplosion : public TBasicSpriteObject {
public:
    TExplosion(TGameState* gameState, int32_t count, float duration, float size, const TVector3& position);
    void Move(float dt) override;

    int32_t Count = 0;
    float Duration = 0;
    float ParticleSpeed = 0;
};

class TExplodingSprite : public TBasicSpriteObject {
public:
    using TBasicSpriteObject::TBasicSpriteObject;
    // Gives every polygon of its own model copy a spin and a velocity.
    void Start();
    void Move(float dt) override;
};
