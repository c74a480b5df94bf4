#include "world/ScriptEvents.h"

#include "world/GameState.h"

// Running the level's events arrives with the wave spawning; until then an
// event is done as soon as it is reached.
int32_t TGameState::ExecuteEvent(TBaseGameScriptEvent* Event, float dt, float Progress) { return 0; }

void TGameState::ClearEvents() { Events.clear(); }
