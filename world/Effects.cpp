#include "world/Effects.h"

#include "assets/TextureManager.h"
#include "world/GameState.h"

// The glow's fade, the particles and the burst polygons arrive with the
// effects themselves; until then each effect only lives out its time.

THitGlow::THitGlow(TGameState* gameState, float duration) : TBasicSpriteObject(gameState) {
    Texture = gameState && gameState->Textures ? gameState->Textures->FindTexture("gaussianbomb") : nullptr;
    Size = {2, 2, 2};
    Duration = duration;
    Remaining = duration;
}

void THitGlow::Move(float dt) {
    Remaining -= dt;
    if (Remaining <= 0) Kill();
}

TExplosion::TExplosion(TGameState* gameState, int32_t count, float duration, float size, const TVector3& position)
    : TBasicSpriteObject(gameState), Count(count), Duration(duration) {
    Size = {size, size, size};
    Position = position;
}

void TExplosion::Move(float dt) {
    Duration -= dt;
    if (Duration <= 0) Kill();
}

std::unique_ptr<TExplodingSprite> TExplodingSprite::Of(const TBasicSpriteObject& Source) {
    auto burst = std::make_unique<TExplodingSprite>(Source.GameState);
    burst->Position = Source.Position;
    burst->Velocity = Source.Velocity;
    burst->Size = Source.Size;
    burst->CopySprite(Source.Sprite.get());
    burst->Start();
    return burst;
}

void TExplodingSprite::Start() {}

void TExplodingSprite::Move(float dt) { Kill(); }
