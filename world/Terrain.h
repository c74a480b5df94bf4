#pragma once
// The scenery generators: the landscape each level flies over. Each fills the
// game state's scenery list along the whole level, sets the floor depth, and
// sets the level's fog and blending in the configuration; none keeps state.
#include "world/Scenery.h"

#include <array>
#include <cstdint>
#include <vector>

class TGameState;
class TGameLevelConfiguration;

// Nineteen palettes of three colours; each piece takes one of its palette's three.
using TTerrainPalette = std::array<std::array<float, 3>, 3>;
extern const std::array<TTerrainPalette, 19> TerrainPalettes;

// Builds the scenery of a level (or of the title backdrop) and its fog: clears
// the list, reseeds the random generator from the clock and runs the level's
// generator, (Level - 1) mod 10 in the order below. A level of 0 or less builds nothing.
void GenerateScenery(TGameState& GameState, TGameLevelConfiguration& Config);

void GenerateCrystalField(TGameState& GameState, TGameLevelConfiguration& Config);
void GenerateSpikeField(TGameState& GameState, TGameLevelConfiguration& Config);
void GenerateLoopMaze(TGameState& GameState, TGameLevelConfiguration& Config);
void GenerateCrystalRows(TGameState& GameState, TGameLevelConfiguration& Config);
void GenerateLargeOctoTubes(TGameState& GameState, TGameLevelConfiguration& Config);
void GenerateGridTowers(TGameState& GameState, TGameLevelConfiguration& Config);
void GenerateSeptField(TGameState& GameState, TGameLevelConfiguration& Config);
void GenerateGearComplex(TGameState& GameState, TGameLevelConfiguration& Config);
void GenerateOctoTubes(TGameState& GameState, TGameLevelConfiguration& Config);
void GenerateGeodeField(TGameState& GameState, TGameLevelConfiguration& Config);

// The loop maze's cell store: a grid of 12 columns, row after row. A cell
// number outside the store reads as an empty cell, and writing one changes
// nothing, so the maze's edges need no tests of their own.
class TLoopMazeCells {
public:
    struct TCell {
        uint8_t Ring = 0, LinkRight = 0, LinkAhead = 0, TurnZ = 0, TurnX = 0, BendRight = 0, BendLeft = 0;
    };
    static constexpr int32_t Columns = 12;

    explicit TLoopMazeCells(int32_t Count);
    int32_t Count() const { return static_cast<int32_t>(cells_.size()); }
    // The cell of that number; an empty one outside the store.
    TCell Get(int32_t Number) const;
    TCell Get(int32_t Row, int32_t Column) const { return Get(Row * Columns + Column); }
    // The cell to change; writes outside the store land in a scratch cell that is thrown away.
    TCell& At(int32_t Row, int32_t Column);

private:
    std::vector<TCell> cells_;
    TCell scratch_;
};
