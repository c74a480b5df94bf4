#pragma once
// Aliens: the base every alien and boss shares, the five wave aliens and
// the little men thrown out of a destroyed alien. The bosses are in Bosses.h.
#include "world/BasicObject.h"
#include "world/Trajectories.h"

#include <array>
#include <memory>

class TGameSound;

class TBasicNasty : public TBasicSpriteObject {
public:
    explicit TBasicNasty(TGameState* gameState);
    ~TBasicNasty() override;

    void Draw() override;
    void Update(float dt) override;
    void Move(float dt) override;
    bool TakeDamage(TBasicOBject* Source, float Amount) override;
    void Kill() override;
    void Explode() override;
    // Kind 0 drops a bomb, kind 1 fires a missile aimed at the ship; any other does nothing.
    virtual void Fire(uint8_t Kind, float Strength);

    std::unique_ptr<TBasicTrajectory> Trajectory; // may be none: the alien then does not steer
    float Lifetime = 0;                           // seconds left; set by the flight path
    TGameSound* DeathSound = nullptr;             // from the sound cache, not owned
    uint8_t CarriesPowerUp = 0;
    uint8_t PowerUpType = 0;
    uint8_t Mode = 0; // 0 normal, 1 retreat, anything else holds the alien still
    float Aggression = 0;
    float WeaponStrength = 0; // the spawn's value; shots take theirs from the flight path
    int32_t AlienMen = 0;     // little men thrown out by Explode

protected:
    // Plays the prototype's sound of that index, filling its cached sound first.
    // Answers whether the prototype names a sound there.
    bool PlayPrototypeSound(int32_t index, bool warnWhenMissing);
    // Lifetime -= dt; dead once it is over and, when asked, also off screen.
    void AgeAndLeave(float dt, bool onlyOffScreen);
};

// One of a line of aliens crossing the screen.
class TNasty1 : public TBasicNasty {
public:
    explicit TNasty1(TGameState* gameState);
    void Move(float dt) override;
};

class TNastySpinningHomer : public TBasicNasty {
public:
    explicit TNastySpinningHomer(TGameState* gameState);
    void Move(float dt) override;

    float SoundTimer = 0; // seconds until the next taunt may play
};

class TNastySquadron : public TBasicNasty {
public:
    explicit TNastySquadron(TGameState* gameState);
    void Move(float dt) override;

    int32_t YawRate = 0;   // degrees per second
    int32_t PitchRate = 0; // degrees per second
};

// The sphere: turns by 72 degrees at a time and fires a ring of bolts after each turn.
class TNastySphere : public TBasicNasty {
public:
    explicit TNastySphere(TGameState* gameState);
    void Move(float dt) override;

    float TargetPitch = 0;
    float TargetYaw = 0;
    float Pause = 0; // 0 while turning; the rest after a ring
};

class TNastyFly : public TBasicNasty {
public:
    explicit TNastyFly(TGameState* gameState);
    void Move(float dt) override;
};

// A little man thrown out of a destroyed alien; it tumbles away and is gone.
class TAlienMan : public TBasicSpriteObject {
public:
    using TBasicSpriteObject::TBasicSpriteObject;
    void Move(float dt) override;

    float Lifetime = 0;
    std::array<float, 3> SpinRates{}; // degrees per second
};
