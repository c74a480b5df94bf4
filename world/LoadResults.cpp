/*
 * Finds the status line for a loading failure by scanning a small table for its code, so the rows
 * may stand in any order.
 */
#include "world/LoadResults.h"

#include <array>

namespace {

struct TLoadResultLine {
    TLoadResult Result;
    const char* Line;
};

// A new failure code needs a row here and a larger size.
constexpr std::array<TLoadResultLine, 5> kLines = {{
    {lrMeshError, "Error loading Mesh"},
    {lrTextureException, "Exception loading textures"},
    {lrSoundError, "Error loading sound"},
    {lrTextureNotFound, "Named texture file cannot be found"},
    {lrNoTextureHandle, "Cannot get valid texture handle from OpenGL"},
}};

} // namespace

const char* LoadResultLine(uint8_t result) {
    for (const TLoadResultLine& row : kLines)
        if (row.Result == result) return row.Line;
    return nullptr;
}
