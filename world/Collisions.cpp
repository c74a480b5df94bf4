#include "world/GameState.h"

#include "world/Objects.h"

// The four collision passes arrive with the weapons and the ship's damage;
// until then nothing in the world ever hits anything.
void TGameState::DetectCollisions(float dt) {}

void TGameState::RemoveDeadObjects(float dt) {
    for (TObjectList* list : {&PlayerWeapons, &EnemyWeapons, &Nasties, &Others}) {
        for (size_t i = list->size(); i-- > 0;) {
            TBasicSpriteObject* obj = (*list)[i].get();
            if (obj->Dead != 1) continue;
            if (list == &Others && obj == Ship) {
                // The ship leaves the world but not the game: it waits to respawn.
                UnlistedShip.reset(static_cast<TShip*>((*list)[i].release()));
                SetState(ShipDestroyed);
                BlinkTimer = 8;
                RespawnTimer = 2;
            }
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

