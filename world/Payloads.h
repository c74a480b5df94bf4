#pragma once
// The payload weapons fired from the Payload Bay: nuke, aerial bomb, area mine.
#include "world/Weapons.h"

class TGameSound;

class TNuke : public TBasicWeapon {
public:
    explicit TNuke(TGameState* gameState);
    void Move(float dt) override;

    float Timer = 2; // the fuse, then the blast time left
    uint8_t Phase = 1;
    TGameSound* BoomSound = nullptr;
};

class TAerialBomb : public TBasicWeapon {
public:
    TAerialBomb(TGameState* gameState, float power);
    void Move(float dt) override;

    float Timer = 2;
    uint8_t Phase = 1;
    TGameSound* BoomSound = nullptr;
    TVector3 PostBlastVelocity;
    float Power = 1; // 1 plain, 1.5 high-explosive
};

class TAreaMine : public TBasicWeapon {
public:
    TAreaMine(TGameState* gameState, float power);
    void Move(float dt) override;

    float Timer = 2;
    uint8_t Phase = 1;
    TGameSound* BoomSound = nullptr;
    TVector3 PostBlastVelocity;
    TVector3 CameraOffset;
    float Power = 1;
};
