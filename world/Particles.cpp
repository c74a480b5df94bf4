/*
 * Emits, ages and draws particles out of a pool of fixed size. Update works out how many particles
 * are due, places them between the previous and the current position, then steps the whole live
 * list and retires those whose life is over. AllocParticle and FreeParticle move slot indexes
 * between the free stack and the live list, and Draw walks that list without changing it.
 */
#include "world/Particles.h"

#include "assets/TextureManager.h"
#include "platform/Random.h"
#include "world/FaceNormal.h"
#include "world/GameState.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

float Rand() {
    return platform::Rng().RandomFloat();
}

float Between(float lo, float hi) {
    return lo + Rand() * (hi - lo);
}

// Each axis has its own random draw, so a particle's x and z sizes may differ and its quad need
// not be square.
TVector3 BetweenPerAxis(const TVector3& lo, const TVector3& hi) {
    TVector3 v;
    v.x = Between(lo.x, hi.x);
    v.y = Between(lo.y, hi.y);
    v.z = Between(lo.z, hi.z);
    return v;
}

} // namespace

TParticleEmitter::TParticleEmitter(TGameState* gameState, int32_t maxParticles, float rate)
    : GameState(gameState), MaxParticles(std::max(0, maxParticles)), Rate(rate) {
    // A negative maximum has been raised to 0, which gives an empty pool: AllocParticle then
    // answers -1 and nothing is emitted.
    Particles.resize(static_cast<size_t>(MaxParticles));
    FreeStack.resize(static_cast<size_t>(MaxParticles));
    // The bottom holds the last index, so the first particles take 0, 1, 2...
    for (int32_t i = 0; i < MaxParticles; ++i) FreeStack[static_cast<size_t>(i)] = MaxParticles - 1 - i;
    // FreeTop is the number of free slots; the next one to hand out sits at FreeTop - 1.
    FreeTop = MaxParticles;
    if (gameState && gameState->Textures) Texture = gameState->Textures->FindTexture("particle");
}

void TParticleEmitter::SetDirection(const TVector3& Dir, float Spread) {
    if (Spread == 360) {
        AngleMin = -180;
        AngleMax = 180;
        return;
    }
    const float h = TGameState::HeadingOf(Dir);
    // A heading of 90 with a spread of 20 gives headings from 80 to 100.
    AngleMin = h - Spread / 2;
    AngleMax = h + Spread / 2;
    // The y part counts toward the speed although Update spends it in the horizontal plane: (3, 4,
    // 0) emits at 5.
    Speed = std::sqrt(Dir.x * Dir.x + Dir.y * Dir.y + Dir.z * Dir.z);
}

void TParticleEmitter::Update(float dt) {
    // On the first update there is no earlier position, so both ends are the current one and no
    // streak is drawn from the origin.
    const TVector3 from = HasPrevious ? PrevPosition : Position;
    const TVector3 to = Position;
    PrevPosition = Position;
    HasPrevious = 1;
    Elapsed += dt;

    if (EmitTime > 0) {
        // Particles that found the pool full were not counted, so they are
        // owed and come as soon as slots free up.
        const double owed = std::trunc(double(Elapsed) * Rate - EmittedCount);
        // The fraction cut off stays owed. At 100 a second, 0.016 seconds make 1.6 and one
        // particle comes; at 0.032 seconds 3.2 less that one makes two more. The limit of 1e9
        // keeps the cast within range.
        const int64_t n = std::isfinite(owed) && owed > 0 ? static_cast<int64_t>(std::min(owed, 1e9)) : 0;
        for (int64_t k = 0; k < n; ++k) {
            const int32_t i = AllocParticle();
            // Nothing frees a slot during emission: the rest are owed too.
            if (i < 0) break;
            TParticle& p = Particles[static_cast<size_t>(i)];
            // Each axis draws its own fraction, so the particles fill the box between the two
            // positions rather than the line.
            p.Position.x = from.x + Rand() * (to.x - from.x);
            p.Position.y = from.y + Rand() * (to.y - from.y);
            p.Position.z = from.z + Rand() * (to.z - from.z);
            // Heading 0 flies along +z and 90 along +x; vertical motion comes from BaseVelocity
            // alone.
            const double a = Between(AngleMin, AngleMax) / 360.0 * 2 * kPi;
            p.Velocity = {static_cast<float>(std::sin(a) * Speed + BaseVelocity.x), BaseVelocity.y,
                          static_cast<float>(std::cos(a) * Speed + BaseVelocity.z)};
            p.StartColour = StartColour;
            p.EndColour = EndColour;
            p.Colour = StartColour;
            p.StartSize = BetweenPerAxis(StartSizeMin, StartSizeMax);
            p.EndSize = BetweenPerAxis(EndSizeMin, EndSizeMax);
            p.Size = p.StartSize;
            p.Life = Between(LifeMin, LifeMax);
            p.Damping = Between(DampingMin, DampingMax);
            p.Age = 0;
            ++EmittedCount;
        }
        // The count due is the whole elapsed time at the current rate, so a falling rate also
        // lowers what is owed for earlier time. Once that product drops below EmittedCount,
        // emission stops even with EmitTime left.
        Rate = std::max(0.0f, Rate - RateDecay * dt);
    }
    EmitTime = std::max(0.0f, EmitTime - dt);

    // Freeing leaves a particle's own links intact, so the walk goes on from it.
    for (int32_t i = Head; i >= 0;) {
        TParticle& p = Particles[static_cast<size_t>(i)];
        const int32_t next = p.Next;
        if (!StepParticle(p, dt)) FreeParticle(i);
        i = next;
    }
}

bool TParticleEmitter::StepParticle(TParticle& P, float dt) {
    // A particle of no life has no span to blend its colours over.
    if (!(P.Life > 0)) {
        P.Age += dt;
        return false;
    }
    P.Position.x += P.Velocity.x * dt;
    P.Position.y += P.Velocity.y * dt;
    P.Position.z += P.Velocity.z * dt;
    // The age before this step: a particle's first step shows its start values.
    const float f = P.Age / P.Life;
    // With a life of 2 and an age of 0.5, f is 0.25 and a size going from 1 to 2 stands at 1.25.
    // Particles are retired when their age reaches their life, so f stays below 1.
    P.Colour = {P.StartColour.x + (P.EndColour.x - P.StartColour.x) * f,
                P.StartColour.y + (P.EndColour.y - P.StartColour.y) * f,
                P.StartColour.z + (P.EndColour.z - P.StartColour.z) * f,
                P.StartColour.w + (P.EndColour.w - P.StartColour.w) * f};
    P.Size = {P.StartSize.x + (P.EndSize.x - P.StartSize.x) * f,
              P.StartSize.y + (P.EndSize.y - P.StartSize.y) * f,
              P.StartSize.z + (P.EndSize.z - P.StartSize.z) * f};
    // Damping works per step and not per second: at 0.9 about 35% of the speed is left after ten
    // updates, however long they took.
    P.Velocity = {P.Velocity.x * P.Damping, P.Velocity.y * P.Damping, P.Velocity.z * P.Damping};
    P.Age += dt;
    return P.Age < P.Life;
}

int32_t TParticleEmitter::AllocParticle() {
    if (FreeTop == 0) return -1;
    --FreeTop;
    const int32_t i = FreeStack[static_cast<size_t>(FreeTop)];
    // The slot still holds its last particle's values; the caller has to set everything but the
    // links.
    TParticle& p = Particles[static_cast<size_t>(i)];
    p.Prev = Tail;
    p.Next = -1;
    if (Tail >= 0) Particles[static_cast<size_t>(Tail)].Next = i;
    Tail = i;
    if (Head < 0) Head = i;
    return i;
}

void TParticleEmitter::FreeParticle(int32_t Index) {
    // Index must be on the live list. The check covers only the range and a stack that is already
    // full.
    if (Index < 0 || Index >= MaxParticles || FreeTop >= MaxParticles) return;
    const TParticle& p = Particles[static_cast<size_t>(Index)];
    if (p.Prev >= 0)
        Particles[static_cast<size_t>(p.Prev)].Next = p.Next;
    else
        Head = p.Next;
    if (p.Next >= 0)
        Particles[static_cast<size_t>(p.Next)].Prev = p.Prev;
    else
        Tail = p.Prev;
    FreeStack[static_cast<size_t>(FreeTop)] = Index;
    ++FreeTop;
}

int32_t TParticleEmitter::LiveCount() const {
    int32_t n = 0;
    // The bound on n ends the walk even if the links formed a loop.
    for (int32_t i = Head; i >= 0 && n <= MaxParticles; i = Particles[static_cast<size_t>(i)].Next) ++n;
    return n;
}

void TParticleEmitter::Draw() {
    if (!Texture) return;
    glDisable(GL_LIGHTING);
    // Without the depth test the particles show over whatever was drawn before them, and since the
    // blending adds, their order does not matter.
    glDisable(GL_DEPTH_TEST);
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, Texture->GLTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBegin(GL_QUADS);
    for (int32_t i = Head; i >= 0;) {
        const TParticle& p = Particles[static_cast<size_t>(i)];
        const float x = p.Position.x, y = p.Position.y, z = p.Position.z, sx = p.Size.x, sz = p.Size.z;
        const TVector3 c1{x - sx, y, z - sz}, c2{x + sx, y, z - sz}, c3{x + sx, y, z + sz},
            c4{x - sx, y, z + sz};
        TVector3 n;
        TriangleNormal(c4, c3, c2, n);
        glColor4f(p.Colour.x, p.Colour.y, p.Colour.z, p.Colour.w);
        const TVector3* corners[4] = {&c4, &c3, &c2, &c1};
        static constexpr float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            glTexCoord2f(uv[k][0], uv[k][1]);
            glNormal3f(n.x, n.y, n.z);
            glVertex3f(corners[k]->x, corners[k]->y, corners[k]->z);
        }
        i = p.Next;
    }
    glEnd();
    // Blending, its additive function and colour material stay switched on here, so whatever draws
    // next has to set the blending it needs.
    glShadeModel(GL_SMOOTH);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}
