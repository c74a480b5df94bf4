#pragma once
// The power-up table as the game is meant to ship it, row by row: what the
// game's own table and the sprite file are checked against. The first levels
// are those before any sprite's first appearance replaces them.
#include <cstdint>

namespace testsupport {

struct TPowerUpRow {
    int32_t PowerUpType;
    float MinLevel;
    int32_t PowerLevel;
    int32_t Family;
    int32_t IsPayload;
    const char* Name;
    const char* SpriteName;
};

inline constexpr TPowerUpRow kPowerUpRows[29] = {
    {1, 0, 1, 1, 0, "Single Cannon", "l1_cannon_single"},
    {3, 3, 2, 1, 0, "Dual Cannon", "l1_cannon_dual"},
    {8, 6, 3, 1, 0, "Quad Cannon", "l1_cannon_quad"},
    {10, 3, 1, 0, 0, "Cannon Booster", "cannon_boost"},
    {2, 1, 1, 0, 0, "Recharge Boost", "cannon_rate"},
    {4, 1, 1, 0, 0, "Extra Life", "extra_life"},
    {5, 1.6f, 1, 2, 0, "Shield Overdrive", "shield_overdrive"},
    {6, 1, 1, 0, 0, "Shield Boost", "shield_boost"},
    {7, 3, 1, 3, 0, "Homing Missile 1", "l1_homing_missile"},
    {9, 6, 2, 3, 0, "Homing Missile 2", "l2_homing_missile"},
    {11, 10, 3, 3, 0, "Homing Missile 3", "l3_homing_missile"},
    {12, 0, 1, 4, 0, "Thunderbolt 1", "spread_weapon1"},
    {13, 1, 2, 4, 0, "Thunderbolt 2", "spread_weapon2"},
    {14, 4, 3, 4, 0, "Thunderbolt 3", "spread_weapon3"},
    {15, 8, 4, 4, 0, "Thunderbolt 4", "spread_weapon4"},
    {24, 3, 1, 0, 0, "Speed and control 1", "L1_control"},
    {25, 6, 2, 0, 0, "Speed and control 2", "L2_control"},
    {26, 9, 3, 0, 0, "Speed and control 3", "L3_control"},
    {27, 5, 1, 10, 0, "Rear Cannon 1", "rear_cannon1"},
    {28, 9, 2, 10, 0, "Rear Cannon 2", "rear_cannon2"},
    {29, 13, 3, 10, 0, "Rear Cannon 3", "rear_cannon3"},
    {19, 6, 1, 0, 0, "POD", "pod_single_cannon"},
    {20, 8, 2, 0, 0, "POD Dual Cannon", "pod_dual_cannon"},
    {21, 12, 3, 0, 0, "POD Enhanced", "pod_enhanced"},
    {16, 10, 1, 5, 1, "Plasma Charge", "plasma_charge"},
    {17, 6, 1, 6, 1, "Area Mine", "pupareamine"},
    {18, 10, 1, 8, 1, "Nuke", "nukepowerup"},
    {22, 10, 1, 9, 1, "Aerial Bombs", "pupaerialbomb"},
    {23, 15, 2, 9, 1, "Hi-Explosive Aerial Bombs", "puphiexaerialbomb"},
};

} // namespace testsupport
