#pragma once
// The level's timed events, triggered by the camera's forward position. Each
// class carries its own kinds: a spawn is always kind 0, a message 8, a shake
// 9, and a control event one of 1 to 7, so an event is never run as a kind of
// another class.
#include <array>
#include <cstdint>
#include <string>

class TSpritePrototype;

// A script value cut toward zero, as counts are made of it; what no integer
// holds (a NaN, an infinity) gives 0 or the nearest end.
int32_t Trunc(float value);

class TBaseGameScriptEvent {
public:
    virtual ~TBaseGameScriptEvent() = default;

    float TriggerZ = 0; // due once the camera's z has passed it
    const uint8_t Kind;

protected:
    explicit TBaseGameScriptEvent(uint8_t kind) : Kind(kind) {}
};

// A wave of aliens or a boss.
class TSpawnGameScriptEvent : public TBaseGameScriptEvent {
public:
    TSpawnGameScriptEvent() : TBaseGameScriptEvent(0) {}

    int32_t Count = 0;                     // aliens of a line wave
    TSpritePrototype* Prototype = nullptr; // not owned; its AI class selects the formation
    float Param = 0;                       // side, x position, homer count or beam count, by class
    float ShieldFactor = 0;
    float Aggression = 0;
    float WeaponStrength = 0;
    float ExtraFactor = 0;    // kept, never read
    uint8_t DropsPowerUp = 0; // 1: one alien of the wave carries a power-up
    uint8_t BossPowerUpType = 0;
};

// The control kinds.
enum : uint8_t {
    EventAutoPilotBrake = 1,
    EventWaitForNoAliens = 2,
    EventAutoPilotAccelerate = 3,
    EventWait = 4,
    EventCameraUp = 5,
    EventCameraDown = 6,
    EventRetreat = 7,
};

class TControlGameScriptEvent : public TBaseGameScriptEvent {
public:
    // A kind outside 1 to 7 makes an event that does nothing.
    explicit TControlGameScriptEvent(uint8_t kind) : TBaseGameScriptEvent(kind) {}

    float Param = 0; // seconds for a wait, percent for the camera kinds
};

class TMessageGameScriptEvent : public TBaseGameScriptEvent {
public:
    TMessageGameScriptEvent(const std::string& Text, float slideInTime, float restTime, float flyOutTime);

    std::array<std::string, 4> Lines; // the first three are shown
    float SlideInTime = 0, RestTime = 0, FlyOutTime = 0;
};

class TCameraShakeGameScriptEvent : public TBaseGameScriptEvent {
public:
    TCameraShakeGameScriptEvent(float duration, float magnitude)
        : TBaseGameScriptEvent(9), Duration(duration), Magnitude(magnitude) {}

    float Duration = 0; // seconds
    float Magnitude = 0;
};
