#pragma once
// What the game state's loading steps answer, each failure with the status line
// the game form writes for it. Unscoped with a fixed width: the codes keep their
// numbers wherever they are stored or compared as bytes.
#include <cstdint>

enum TLoadResult : uint8_t {
    lrLoaded = 0,
    lrMeshError = 1,
    lrTextureException = 2,
    lrSoundError = 3,
    lrTextureNotFound = 4,
    lrNoTextureHandle = 5,
};

// The line of a failure; nullptr for lrLoaded and for a code no step answers.
const char* LoadResultLine(uint8_t result);
