#pragma once
// The game world's fixed tables (wave group spacing, power-ups, key
// names) and the configuration of the level being flown.
//
// The tables hold plain C strings so that they are filled before any code
// runs: start-up code in any unit may read them without an order of
// initialisation to worry about.
#include "sprites/AIClasses.h"

#include <array>
#include <cstdint>
#include <string>

class TPowerup;

// The weapon a fire input fires: the power-up type code of a weapon. Unscoped
// with a fixed width, so the codes stored and compared as bytes still mean them.
enum TWeaponType : uint8_t {
    wtNone = 0,
    wtSingleCannon = 1,
    wtDualCannon = 3,
    wtHomingMissile1 = 7,
    wtQuadCannon = 8,
    wtHomingMissile2 = 9,
    wtHomingMissile3 = 11,
    wtThunderbolt1 = 12,
    wtThunderbolt2 = 13,
    wtThunderbolt3 = 14,
    wtThunderbolt4 = 15,
    wtPlasmaCharge = 16,
    wtAreaMine = 17,
    wtNuke = 18,
    wtAerialBombs = 22,
    wtHiExAerialBombs = 23,
    wtRearCannon1 = 27,
    wtRearCannon2 = 28,
    wtRearCannon3 = 29,
};

// Where the game state files an object, and what the collision passes look for.
enum TObjectCategory : uint8_t {
    ocOther = 0, // effects and anything else no pass looks at
    ocAlien = 1,
    ocWeapon = 2,
    ocShip = 3,
    ocPowerUp = 4,
};

// After a random wave of a class of group g, no wave of group g starts within
// GroupFactors[g] * 500 z.
extern const std::array<float, 2> GroupFactors;

// One power-up kind.
struct TPowerUpDataRecord {
    uint8_t PowerUpType; // the code every drop, pick-up and inventory item uses
    float MinLevel;      // earliest level aliens drop it; 0 never. The sprite's
                         // first appearance replaces it at start-up.
    int32_t PowerLevel;  // rank within its family, 1 lowest
    uint8_t Family;      // 0 none, 1 cannon, 2 shield overdrive, 3 homing missiles,
                         // 4 spread, 5 plasma, 6 area mine, 8 nuke, 9 aerial bombs, 10 rear cannon
    uint8_t IsPayload;   // 1: kept in the Payload Bay
    const char* Name;
    const char* SpriteName;
    TPowerup* DisplayObject; // made by the game form at start-up for the Payload Bay
};

// Mutable: the game form fills MinLevel and DisplayObject at start-up.
extern std::array<TPowerUpDataRecord, 29> TPowerUpData;

// Row of the power-up table holding that type; -1 none.
int32_t FindPowerUpRow(int32_t powerUpType);

// A key's name on the key screen.
struct TKeyCodeNameRecord {
    int32_t KeyCode; // Windows virtual-key code
    const char* Name;
};

extern const std::array<TKeyCodeNameRecord, 90> TKeyCodeName;

// The name of the first row holding the code; a code no row holds is shown as
// the character of its low byte, a to z in capitals.
std::string KeyCodeName(int32_t keyCode);

// The level being flown; one instance, made zero-filled by the game form.
class TGameLevelConfiguration {
public:
    int32_t Level = 0;      // 0 on the title and new-game screens, 1 and up in play
    float LevelLength = 0;  // 7000 in play, 10000 for the title backdrop
    uint8_t FogEnabled = 0; // set by the level's scenery generator
    float FogStart = 0;
    float FogEnd = 0;
    uint8_t TerrainDetail = 0; // 0 medium, 1 high
    uint8_t BlendScenery = 0;  // 1: the scenery is drawn blended
};
