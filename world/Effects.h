#pragma once
// The short-lived effects a hit or a kill leaves: the hit glow, the particle
// explosion and the model bursting apart.
#include "world/BasicObject.h"

#include <memory>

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
    // The burst of a destroyed object: its position, velocity and size and a
    // copy of its sprite (variables included) with a model of its own,
    // started. The caller adds it to the world.
    static std::unique_ptr<TExplodingSprite> Of(const TBasicSpriteObject& Source);
    // Gives every polygon of its own model copy a spin and a velocity.
    void Start();
    void Move(float dt) override;
};
