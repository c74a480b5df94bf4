#pragma once
// Level event generation: the values a wave is made with and how the
// difficulty shapes them.
#include <array>
#include <cstddef>
#include <cstdint>

// The values a wave takes at one point of the level; entries 0 to 4 are
// computed afresh at every step, Param only in the end sequence.
using TWaveValues = std::array<float, 6>;
enum : std::size_t {
    WaveShieldFactor = 0,
    WaveAggression = 1,
    WaveWeaponStrength = 2,
    WaveExtraFactor = 3,
    WaveDensity = 4, // target number of recent waves
    WaveParam = 5,   // of the control and boss events
};

struct TDifficultyFactors {
    float ShieldExponent;     // A
    float BossShieldExponent; // B
    float HomingVsBossFactor;
    float Density;            // D
    float AggressionExponent; // E
};

// The factors of a difficulty (0 to 3, the difficulty screen's rows); a value
// outside that range takes the nearest row.
TDifficultyFactors DifficultyFactors(int32_t difficulty);
