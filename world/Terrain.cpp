#include "world/Terrain.h"

#include "world/GameState.h"

// The landscapes arrive with the scenery generators; until then every level
// flies over an empty floor.
void GenerateScenery(TGameState& GameState, TGameLevelConfiguration& Config) { GameState.ClearScenery(); }
