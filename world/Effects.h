#pragma once
// The short-lived effects a hit or a kill leaves: the hit glow, the particle
// explosion and the model bursting apart. Each lives in the other objects'
// list, outside every collision pass, and ends itself when its time is over.
#include "world/BasicObject.h"

#include <memory>
#include <vector>

class TACObject;
class TGameTexture;
class TParticleEmitter;
struct TACSurface;

class THitGlow : public TBasicSpriteObject {
public:
    THitGlow(TGameState* gameState, float duration);
    void Draw() override;
    void Move(float dt) override;

    TGameTexture* Texture = nullptr; // "gaussianbomb"; without it the glow is not drawn
    float Duration = 0;              // seconds
    float Remaining = 0;             // seconds
    float GlowScale = 1;             // 1 growing to 6
};

class TExplosion : public TBasicSpriteObject {
public:
    TExplosion(TGameState* gameState, int32_t count, float duration, float size, const TVector3& position);
    ~TExplosion() override;
    void Draw() override;
    void Move(float dt) override;

    // The particles an explosion emitter can have alive at once, for an
    // explosion of that duration.
    static int32_t PoolSize(float duration);

    std::vector<std::unique_ptr<TParticleEmitter>> Emitters;
    int32_t Count = 0;
    float Remaining = 0;      // seconds
    float ParticleSpeed = 10; // handed to every emitter each frame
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
    void ScatterPart(TACObject& Object, TACSurface& Surface);
    void Draw() override;
    void Move(float dt) override;

    float Age = 0; // seconds since the burst began
};
