#pragma once
// The one particle system of the game: smoke trails, missile bursts, blasts
// and explosions are emitters with different settings. Not a game object: its
// owner moves it, updates it, draws it and frees it.
#include "frame/DotMath.h"

#include <cstdint>
#include <vector>

class TGameState;
class TGameTexture;

struct TParticle {
    int32_t Next = -1; // towards the newest; -1 at the tail
    int32_t Prev = -1; // towards the oldest; -1 at the head
    TVector3 Position;
    TVector3 Velocity; // units per second
    TVector4 Colour;
    TVector4 StartColour;
    TVector4 EndColour;
    TVector3 Size; // half sizes; x and z are drawn
    TVector3 StartSize;
    TVector3 EndSize;
    float Life = 0;    // seconds
    float Damping = 1; // velocity factor per step
    float Age = 0;     // seconds
};

// Particles live in a pool made once at construction: free slots on a stack
// of indexes, live ones on a list threaded through the pool from oldest to
// newest. Emitting, stepping and retiring never allocate, and only live
// particles are visited.
class TParticleEmitter {
public:
    TParticleEmitter(TGameState* gameState, int32_t maxParticles, float rate);

    // Aims the emission: the headings Dir +- Spread/2 at the speed |Dir|; a
    // spread of exactly 360 opens every heading and keeps the speed.
    void SetDirection(const TVector3& Dir, float Spread);
    // Emits along the path since the last update, then steps every live
    // particle; the owner writes Position first.
    void Update(float dt);
    // Every live particle as an additive quad in the horizontal plane, in world
    // coordinates (the caller has the camera's matrix loaded).
    void Draw();

    // A slot from the free stack joined to the tail of the live list; -1 when full.
    int32_t AllocParticle();
    void FreeParticle(int32_t Index);
    // One step of a particle; false once its life is over.
    bool StepParticle(TParticle& P, float dt);
    // Live particles, counted along the list.
    int32_t LiveCount() const;

    TGameState* GameState;
    int32_t MaxParticles;
    float Speed = 0;
    std::vector<TParticle> Particles;
    float Rate;
    int32_t EmittedCount = 0;
    float Elapsed = 0;
    std::vector<int32_t> FreeStack;
    int32_t FreeTop;
    int32_t Head = -1, Tail = -1;
    TVector3 PrevPosition;
    uint8_t HasPrevious = 0;
    TGameTexture* Texture = nullptr; // "particle"; without it nothing is drawn
    TVector3 Position;
    TVector4 StartColour{1, 1, 1, 1}, EndColour{1, 1, 1, 1};
    TVector3 StartSizeMin{1, 1, 1}, StartSizeMax{1, 1, 1};
    TVector3 EndSizeMin{2, 2, 2}, EndSizeMax{2, 2, 2};
    float AngleMin = 0, AngleMax = 360; // degrees
    float LifeMin = 1, LifeMax = 1.5f;  // seconds
    float DampingMin = 1, DampingMax = 1;
    float EmitTime = 1e9f; // seconds of emission left
    float RateDecay = 0;   // per second while emitting
    TVector3 BaseVelocity;
};
