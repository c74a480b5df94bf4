#pragma once
// Flight paths: each alien owns one, which sets its velocity every frame,
// moves it and, for the line and the squadron, decides when it fires.
#include <cstdint>

class TBasicNasty;
class TGameState;

// The plain path does nothing: the bosses move themselves.
class TBasicTrajectory {
public:
    TBasicTrajectory(TBasicNasty* owner, float value);
    virtual ~TBasicTrajectory() = default;
    TBasicTrajectory(const TBasicTrajectory&) = delete;
    TBasicTrajectory& operator=(const TBasicTrajectory&) = delete;

    virtual void Steer(TGameState* GameState, float dt);

    TBasicNasty* Owner; // the alien steered; it owns this path
    float Value;        // the frame time of the spawn; nothing reads it
    float FireStrength = 0;

protected:
    // Owner Position += owner Velocity * dt.
    void MoveOwner(float dt);
};

// The line: sideways at 50 and forward at 45, dropping bombs near the ship's x.
class TCrossScreen : public TBasicTrajectory {
public:
    TCrossScreen(TBasicNasty* owner, float value, int32_t direction);
    void Steer(TGameState* GameState, float dt) override;

    int32_t Direction; // +1 crossing toward +x, -1 toward -x
};

// The spinning homer: swings toward the ship and past it.
class TClumsyHoming : public TBasicTrajectory {
public:
    TClumsyHoming(TBasicNasty* owner, float value);
    void Steer(TGameState* GameState, float dt) override;
};

// The squadron: falls back against the ship, firing aimed missiles.
class TDeltaSquadron : public TBasicTrajectory {
public:
    TDeltaSquadron(TBasicNasty* owner, float value);
    void Steer(TGameState* GameState, float dt) override;
};

// The sphere: keeps the velocity it was given.
class TSlowJuggernaut : public TBasicTrajectory {
public:
    TSlowJuggernaut(TBasicNasty* owner, float value);
    void Steer(TGameState* GameState, float dt) override;
};

// The fly: tight random circles near the ship.
class TFly : public TBasicTrajectory {
public:
    TFly(TBasicNasty* owner, float value);
    void Steer(TGameState* GameState, float dt) override;

    float Speed;
    float Heading;   // degrees from +z toward +x
    float TurnRate;  // degrees per second
    float TurnTimer; // seconds to the next chance of reversing the turn
};
