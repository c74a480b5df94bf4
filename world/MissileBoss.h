#pragma once
// The missile boss: the boss machine with bolts, and 64 enemy homing
// missiles docked in four pods on its hull, launched one or two at a time.
#include "world/Bosses.h"

#include <array>
#include <memory>

class THomingMissile;

class TMissileBoss : public TBasicBoss {
public:
    explicit TMissileBoss(TGameState* gameState);
    ~TMissileBoss() override;

    void Draw() override;
    void Move(float dt) override;
    bool TakeDamage(TBasicOBject* Source, float Amount) override;

    // A docked enemy missile at the offset (X, Y, 0) from the boss.
    std::unique_ptr<THomingMissile> MakeMissile(float X, float Y);
    // Hands the docked missile of that slot to the world; an empty slot launches nothing.
    void LaunchMissile(int32_t Pod, int32_t Column, int32_t Row);
    // The docked offset of a slot: a 4 x 4 grid of spacing 1 about its pod's centre.
    static TVector3 DockOffset(int32_t Pod, int32_t Row, int32_t Column);

    float LaunchTimer = 0; // seconds before the next launch may come
    // [pod][row][column]; owned while docked, empty once launched.
    std::array<std::array<std::array<std::unique_ptr<THomingMissile>, 4>, 4>, 4> Missiles;

private:
    // Turns YAW toward the heading away from the ship at a limited rate.
    void Face(float dt);
};
