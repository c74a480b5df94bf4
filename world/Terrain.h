#pragma once
// The scenery generators: the landscape each level flies over.
class TGameState;
class TGameLevelConfiguration;

// Builds the scenery of a level (or of the title backdrop) and its fog.
void GenerateScenery(TGameState& GameState, TGameLevelConfiguration& Config);
