#pragma once
// The power-up type codes: every drop, pick-up, weapon choice and payload item
// names its kind by one of these. The values are stored in the game's tables
// and compared by number elsewhere, so they never change.
#include <cstdint>

enum TPowerUpType : uint8_t {
    puNone = 0, // an empty launcher or rear-cannon mount
    puSingleCannon = 1,
    puRechargeBoost = 2,
    puDualCannon = 3,
    puExtraLife = 4,
    puShieldOverdrive = 5,
    puShieldBoost = 6,
    puHomingMissile1 = 7,
    puQuadCannon = 8,
    puHomingMissile2 = 9,
    puCannonBooster = 10,
    puHomingMissile3 = 11,
    puThunderbolt1 = 12,
    puThunderbolt2 = 13,
    puThunderbolt3 = 14,
    puThunderbolt4 = 15,
    puPlasmaCharge = 16,
    puAreaMine = 17,
    puNuke = 18,
    puPod = 19,
    puPodDualCannon = 20,
    puPodEnhanced = 21,
    puAerialBombs = 22,
    puHiExAerialBombs = 23,
    puSpeedControl1 = 24,
    puSpeedControl2 = 25,
    puSpeedControl3 = 26,
    puRearCannon1 = 27,
    puRearCannon2 = 28,
    puRearCannon3 = 29,
};
