#include "shell/Main.h"

#include "platform/Random.h"
#include "world/Objects.h"
#include "world/Terrain.h"
#include "world/typedefs.h"

void TGameForm::GenerateLevel(TGameLevelConfiguration& Config) {
    TGameState& g = *GameState;
    GenerateScenery(g, Config);
    if (TShip* ship = g.Ship) {
        if (Config.Level == 1) {
            ship->Position.z = -750;
            ship->Anchor = ship->Position;
        } else {
            // Everything moves back to the start of the track; the ship keeps
            // its place ahead of the anchor, which takes the ship's x and y.
            float offset = ship->Position.z - ship->Anchor.z;
            g.ShiftObjects(-750.0 - ship->Position.z);
            ship->Position.z = -750;
            ship->Anchor = ship->Position;
            ship->Position.z = -750 + offset;
        }
    }
    platform::Rng().Randomize();
    GenerateEvents();
}

// The random waves and the boss sequence arrive with the level generator;
// until then a level has no events.
void TGameForm::GenerateEvents() {
    GameState->ClearEvents();
    GameState->NextEvent = 0;
}
