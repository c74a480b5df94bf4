#pragma once
// The game world's built-in tables and the level configuration.
#include <cstdint>

// The current level's number, length, fog and terrain settings.
class TGameLevelConfiguration {
public:
    int32_t Level = 0;        // 0 on the title and new-game screens, 1 and up in play
    float LevelLength = 0;    // 7000 in play, 10000 while the title backdrop is built
    uint8_t FogEnabled = 0;
    float FogStart = 0;
    float FogEnd = 0;
    uint8_t TerrainDetail = 0; // 0 medium, 1 high
    uint8_t BlendScenery = 0;
};
