#pragma once
// The payload weapons fired from the Payload Bay: nuke, aerial bomb, area
// mine. Each flies ahead of the ship on a fuse, trailing smoke, and then
// becomes a growing blast that hurts every alien (and the ship) inside it.
#include "world/Weapons.h"

#include <memory>

class TGameSound;
class TParticleEmitter;

// What sets one payload apart from the others: its blast emitter, the blast's
// reach and strength over time, and how it rides while the blast burns.
struct TBlastProfile {
    int32_t MaxParticles = 0;
    float Rate = 0;
    float EndSizeMin = 0, EndSizeMax = 0;
    float LifeMin = 0, LifeMax = 0;
    float BaseVelocityY = 0; // replaces the y of the velocity the blast is thrown with
    float Speed = 0;
    float RateDecay = 0;
    float Time = 0;          // seconds the blast burns
    float RadiusAtStart = 0; // radius when it goes off
    float RadiusGrowth = 0;  // per second of blast
    float DamagePerSecond = 0;
    bool StandsStill = false; // the blast all but stands still and leaves its emitter where it went off
    uint8_t BlastPhase = 2;   // 3 for the mine, which arms first and waits for a hit
    int32_t BoomsAtFuse = 0;  // times the boom plays as the fuse burns out, a tenth of a second apart
    bool Shakes = false;      // the nuke shakes the camera and holds the ship-lost wait
    bool TakesPostBlastVelocity = false;
};

// The part the three share: the fuse with its smoke trail, the blast emitter,
// the blast's damage each frame, and the drawing. One Move runs the fuse and
// the blast of all three, set apart by their profiles.
class TPayload : public TBasicWeapon {
public:
    ~TPayload() override;
    void Draw() override;
    void Move(float dt) override;

    float Timer = 2; // the fuse left, then the blast time left
    std::unique_ptr<TParticleEmitter> Emitter;
    uint8_t Phase = 1; // 1 the fuse, then the profile's phases
    TGameSound* BoomSound = nullptr;
    // The velocity taken when the fuse burns out, by the bomb and the mine.
    TVector3 PostBlastVelocity;

protected:
    TPayload(TGameState* gameState, const char* spriteName, const char* boomSound,
             const TBlastProfile& profile);
    // The blast emitter, thrown with the payload's velocity, takes the smoke's place.
    void MakeBlastEmitter();
    // The fuse has burnt down: the nuke and the bomb go off, the mine arms.
    void FuseOut();

    TBlastProfile Profile;
};

class TNuke : public TPayload {
public:
    // Shows the launch warning at once.
    explicit TNuke(TGameState* gameState);
};

class TAerialBomb : public TPayload {
public:
    TAerialBomb(TGameState* gameState, float power);
    // A hit during the fuse sets it off at its next move.
    bool TakeDamage(TBasicOBject* Source, float Amount) override;

    float Power = 1; // 1 plain, 1.5 high-explosive
};

class TAreaMine : public TPayload {
public:
    TAreaMine(TGameState* gameState, float power);
    // Armed, it keeps its place on the screen while the world scrolls.
    void Move(float dt) override;
    // A hit in flight arms it; a hit while armed blows it.
    bool TakeDamage(TBasicOBject* Source, float Amount) override;

    TVector3 CameraOffset; // the armed mine's place relative to the camera
    float Power = 1;
};
