/*
 * Runs three short-lived effects that Move(dt) steps and Draw shows. Move shifts the position by
 * velocity times dt and advances a clock: the glow and the explosion count Remaining down, the
 * bursting model counts Age up. When time runs out Move only sets Dead;
 * TGameState::RemoveDeadObjects frees the object later. Draw works from what Move last left, so
 * growth and scatter follow game time.
 */
#include "world/Effects.h"

#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "world/FaceNormal.h"
#include "world/GameState.h"
#include "world/Particles.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

THitGlow::THitGlow(TGameState* gameState, float duration) : TBasicSpriteObject(gameState) {
    GlowScale = 1;
    Texture = gameState && gameState->Textures ? gameState->Textures->FindTexture("gaussianbomb") : nullptr;
    Size = {2, 2, 2};
    Duration = duration;
    Remaining = duration;
}

void THitGlow::Move(float dt) {
    Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
    Remaining -= dt;
    if (Remaining < 0) Dead = 1;
    // Linear growth: with Duration 0.25 and 0.125 left, 1 + 5 x 0.5 = 3.5. A Duration of zero or
    // less takes the end size and avoids the division.
    GlowScale = Duration > 0 ? 1 + 5 * (1 - Remaining / Duration) : 6;
}

void THitGlow::Draw() {
    glTranslatef(Position.x, Position.y, Position.z);
    const TVector3 v0{-Size.x / 2, 0, -Size.z / 2}, v1{-Size.x / 2, 0, Size.z / 2},
        v2{Size.x / 2, 0, Size.z / 2}, v3{Size.x / 2, 0, -Size.z / 2};
    TVector3 n;
    // This corner order makes the normal (0, -1, 0): at size 2 the edges are (-2, 0, 0) and (-2,
    // 0, -2), with cross product (0, -4, 0).
    TriangleNormal(v2, v1, v0, n);
    if (!Texture) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Adds to what is already drawn, so overlapping glows brighten; with the depth test off,
    // nearer objects do not hide them.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, Texture->GLTexture);
    glScalef(GlowScale, GlowScale, GlowScale);
    // Yellow fading to red along one diagonal while the glow grows.
    const float f = Duration > 0 ? std::clamp(Remaining / Duration, 0.0f, 1.0f) : 0;
    struct TCorner {
        const TVector3* V;
        float G, U, W;
    };
    const TCorner corners[4] = {{&v0, f, 0, 1}, {&v1, 0, 1, 1}, {&v2, f, 1, 0}, {&v3, 0, 0, 0}};
    glBegin(GL_QUADS);
    for (const TCorner& c : corners) {
        glColor4f(1, c.G, 0, 0.5f);
        glTexCoord2f(c.U, c.W);
        glNormal3f(n.x, n.y, n.z);
        glVertex3f(c.V->x, c.V->y, c.V->z);
    }
    glEnd();
    glShadeModel(GL_SMOOTH);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

int32_t TExplosion::PoolSize(float duration) {
    // The rate starts at 500 a second and particles live at most a quarter of
    // the duration, so no more than 500 x duration/4 are alive at once; a
    // tenth of a second more covers a slow frame. A pool that does fill only
    // holds particles back until slots free up.
    const float live = 500 * (std::max(0.0f, duration) / 4 + 0.1f);
    // One second gives about 500 x 0.35 = 175; a negative duration counts as 0 and gives 50; from
    // 15.6 seconds the cap of 2000 holds.
    return static_cast<int32_t>(std::min(2000.0f, std::ceil(live)));
}

TExplosion::TExplosion(TGameState* gameState, int32_t count, float duration, float size,
                       const TVector3& position)
    : TBasicSpriteObject(gameState) {
    Count = count;
    Remaining = duration;
    Size = {size, size, size};
    Position = position;
    Velocity = {0, 0, 0};
    const int32_t pool = PoolSize(duration);
    for (int32_t k = 0; k < count; ++k) {
        auto e = std::make_unique<TParticleEmitter>(gameState, pool, 500.0f);
        e->StartSizeMin = e->StartSizeMax = {1.5f, 1.5f, 1.5f};
        e->EndSizeMin = {3.5f, 3.5f, 3.5f};
        e->EndSizeMax = {size / 3, size / 3, size / 3};
        e->StartColour = {1, 1, 0.5f, 1};
        e->EndColour = {0.4f, 0, 0, 0.9f};
        e->LifeMin = 0.1f;
        // PoolSize relies on this quarter and on the rate of 500 above; change them together.
        e->LifeMax = duration / 4;
        const float rx = platform::Rng().RandomFloat();
        const float rz = platform::Rng().RandomFloat();
        e->Position = {position.x + rx * size - size / 2, position.y, position.z + rz * size - size / 2};
        e->BaseVelocity = Velocity;
        e->SetDirection({0, 0, 0}, 360);
        ParticleSpeed = 10;
        e->Speed = 10;
        // The slope that takes 500 to zero over the duration: 250 a second for 2 seconds.
        e->RateDecay = 500 / duration;
        Emitters.push_back(std::move(e));
    }
}

// Defined here because unique_ptr needs the complete TParticleEmitter to delete it, and the header
// only declares it.
TExplosion::~TExplosion() = default;

void TExplosion::Move(float dt) {
    Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
    // The new position, velocity and speed go in before Update, so emitters step with this frame's
    // values.
    for (auto& e : Emitters) {
        e->Position = Position;
        e->BaseVelocity = Velocity;
        e->Speed = ParticleSpeed;
        e->Update(dt);
    }
    Remaining -= dt;
    if (Remaining < 0) Dead = 1;
}

void TExplosion::Draw() {
    for (auto& e : Emitters) e->Draw();
}

std::unique_ptr<TExplodingSprite> TExplodingSprite::Of(const TBasicSpriteObject& Source) {
    auto burst = std::make_unique<TExplodingSprite>(Source.GameState);
    burst->Position = Source.Position;
    burst->Velocity = Source.Velocity;
    burst->Size = Source.Size;
    burst->CopySprite(Source.Sprite.get());
    // Has to follow CopySprite, which supplies the model that Start scatters.
    burst->Start();
    return burst;
}

void TExplodingSprite::Start() {
    // Only a model of its own may be scattered: a shared one belongs to every
    // other object of the prototype.
    if (!Sprite || !Sprite->Mesh || !Sprite->OwnsMesh) return;
    Sprite->Mesh->ForEachSurface(
        [this](TACObject& object, TACSurface& surface) { ScatterPart(object, surface); });
}

void TExplodingSprite::ScatterPart(TACObject& Object, TACSurface& Surface) {
    auto& rng = platform::Rng();
    for (auto& spin : Surface.Spin) spin = static_cast<int16_t>(rng.Random(100));
    // Centred on zero, so pieces fly both ways along each axis: a draw of 0.75 gives 2.5, 0.25
    // gives -2.5.
    for (auto& v : Surface.Velocity) v = (rng.RandomFloat() - 0.5f) * 10;
}

void TExplodingSprite::Move(float dt) {
    Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
    Age += dt;
    if (Age > 4) Dead = 1;
}

void TExplodingSprite::Draw() {
    ApplyTransform();
    // Without a model nothing is drawn, yet Move still ends the object once Age passes 4.
    if (!HasModel()) return;
    SetModelShading();
    Sprite->Mesh->DrawExploding(Age);
}
