/*
 * Holds the game's fixed tables and finds rows in them by name or code. The searches run from the
 * top and return the first match as a row number, which differs from the class or type code stored
 * in that row, so the two must not be mixed. Row lookups answer -1 when nothing matches, and
 * callers have to test for that before indexing. The key lookup instead always produces a string.
 * The power-up table alone can be written to; the others are constant.
 */
#include "world/typedefs.h"

#include "platform/Text.h"

// "erratics" is class 5 (the flies) and "leviathan" class 4 (the sphere): the
// rows are in the order the level designers added them, not by class.
const std::array<TAIClassStringsRecord, 14> TAIClassStrings = {{
    {"none", 0, 0.0f, 1, 0.5f, 0},
    {"line", 1, 1.0f, 1, 0.5f, 0},
    {"squadron", 2, 1.0f, 1, 0.5f, 0},
    {"homer", 3, 1.0f, 1, 0.5f, 0},
    {"erratics", 5, 4.5f, 1, 1.0f, 1},
    {"leviathan", 4, 3.8f, 1, 1.0f, 1},
    {"shybomber", 6, 5.0f, 1, 0.5f, 0},
    {"strafer", 7, 7.0f, 1, 0.5f, 0},
    {"circler", 8, 9.0f, 1, 0.5f, 0},
    {"serpent", 9, 6.0f, 1, 0.5f, 0},
    {"boss", 10, 1.0f, 0, 0.5f, 0},
    {"boss2", 11, 2.0f, 0, 0.5f, 0},
    {"cheesewireboss", 12, 1.0f, 0, 0.5f, 0},
    {"missileboss", 13, 1.0f, 0, 0.5f, 0},
}};

// Group 0 gives 0 * 500 = 0, no enforced gap, and group 1 gives 500 z. A new group number needs an
// entry here, since the group is the index.
const std::array<float, 2> GroupFactors = {0.0f, 1.0f};

// Returns a position in the table, not a class: "erratics" gives row 4 although its class is 5,
// and "leviathan" gives row 5 although its class is 4.
int32_t FindAIClassRow(const std::string& name) {
    for (size_t i = 0; i < TAIClassStrings.size(); ++i)
        if (platform::SameText(name, TAIClassStrings[i].Name)) return static_cast<int32_t>(i);
    // Kept apart from 0, which is the real row "none".
    return -1;
}

// Type codes 1 to 29 each appear once, grouped by family rather than by code.
std::array<TPowerUpDataRecord, 29> TPowerUpData = {{
    {1, 0.0f, 1, 1, 0, "Single Cannon", "l1_cannon_single", nullptr},
    {3, 3.0f, 2, 1, 0, "Dual Cannon", "l1_cannon_dual", nullptr},
    {8, 6.0f, 3, 1, 0, "Quad Cannon", "l1_cannon_quad", nullptr},
    {10, 3.0f, 1, 0, 0, "Cannon Booster", "cannon_boost", nullptr},
    {2, 1.0f, 1, 0, 0, "Recharge Boost", "cannon_rate", nullptr},
    {4, 1.0f, 1, 0, 0, "Extra Life", "extra_life", nullptr},
    {5, 1.6f, 1, 2, 0, "Shield Overdrive", "shield_overdrive", nullptr},
    {6, 1.0f, 1, 0, 0, "Shield Boost", "shield_boost", nullptr},
    {7, 3.0f, 1, 3, 0, "Homing Missile 1", "l1_homing_missile", nullptr},
    {9, 6.0f, 2, 3, 0, "Homing Missile 2", "l2_homing_missile", nullptr},
    {11, 10.0f, 3, 3, 0, "Homing Missile 3", "l3_homing_missile", nullptr},
    {12, 0.0f, 1, 4, 0, "Thunderbolt 1", "spread_weapon1", nullptr},
    {13, 1.0f, 2, 4, 0, "Thunderbolt 2", "spread_weapon2", nullptr},
    {14, 4.0f, 3, 4, 0, "Thunderbolt 3", "spread_weapon3", nullptr},
    {15, 8.0f, 4, 4, 0, "Thunderbolt 4", "spread_weapon4", nullptr},
    {24, 3.0f, 1, 0, 0, "Speed and control 1", "L1_control", nullptr},
    {25, 6.0f, 2, 0, 0, "Speed and control 2", "L2_control", nullptr},
    {26, 9.0f, 3, 0, 0, "Speed and control 3", "L3_control", nullptr},
    {27, 5.0f, 1, 10, 0, "Rear Cannon 1", "rear_cannon1", nullptr},
    {28, 9.0f, 2, 10, 0, "Rear Cannon 2", "rear_cannon2", nullptr},
    {29, 13.0f, 3, 10, 0, "Rear Cannon 3", "rear_cannon3", nullptr},
    {19, 6.0f, 1, 0, 0, "POD", "pod_single_cannon", nullptr},
    {20, 8.0f, 2, 0, 0, "POD Dual Cannon", "pod_dual_cannon", nullptr},
    {21, 12.0f, 3, 0, 0, "POD Enhanced", "pod_enhanced", nullptr},
    {16, 10.0f, 1, 5, 1, "Plasma Charge", "plasma_charge", nullptr},
    {17, 6.0f, 1, 6, 1, "Area Mine", "pupareamine", nullptr},
    {18, 10.0f, 1, 8, 1, "Nuke", "nukepowerup", nullptr},
    {22, 10.0f, 1, 9, 1, "Aerial Bombs", "pupaerialbomb", nullptr},
    {23, 15.0f, 2, 9, 1, "Hi-Explosive Aerial Bombs", "puphiexaerialbomb", nullptr},
}};

// The search is needed because the code is no index: code 3 is in row 1 and code 2 in row 4. The
// stored byte is widened for the comparison, so 257 doesn't match type 1. Code 0, wtNone, is in no
// row and gives -1.
int32_t FindPowerUpRow(int32_t powerUpType) {
    for (size_t i = 0; i < TPowerUpData.size(); ++i)
        if (TPowerUpData[i].PowerUpType == powerUpType) return static_cast<int32_t>(i);
    return -1;
}

// Letters and digits have no rows because their virtual-key codes equal their character codes, and
// KeyCodeName builds those names itself. Keep the array size equal to the number of rows: a spare
// row would be zero-filled, and its null Name would be turned into a string when code 0 is looked
// up.
const std::array<TKeyCodeNameRecord, 90> TKeyCodeName = {{
    {2, "Right mouse button"},
    {1, "Left mouse button"},
    {3, "Control+Break"},
    {4, "Middle mouse button"},
    {8, "Backspace key"},
    {9, "Tab key"},
    {12, "Clear key"},
    {13, "Enter key"},
    {16, "Shift key"},
    {17, "Ctrl key"},
    {18, "Alt key"},
    {19, "Pause key"},
    {20, "Caps Lock key"},
    {27, "Esc key"},
    {32, "Space bar"},
    {33, "Page Up key"},
    {34, "Page Down key"},
    {35, "End key"},
    {36, "Home key"},
    {37, "Left Arrow key"},
    {38, "Up Arrow key"},
    {39, "Right Arrow key"},
    {40, "Down Arrow key"},
    {41, "Select key"},
    {42, "Print key"},
    {43, "Execute key"},
    {44, "Print Screen key"},
    {45, "Insert key"},
    {46, "Delete key"},
    {47, "Help key"},
    {91, "Left Windows key"},
    {92, "Right Windows key"},
    {93, "Applications key"},
    {96, "Keypad 0"},
    {97, "Keypad 1"},
    {98, "Keypad 2"},
    {99, "Keypad 3"},
    {100, "Keypad 4"},
    {101, "Keypad 5"},
    {102, "Keypad 6"},
    {103, "Keypad 7"},
    {104, "Keypad 8"},
    {105, "Keypad 9"},
    {106, "Multiply key"},
    {107, "Add key"},
    {108, "Separator key"},
    {109, "Subtract key"},
    {110, "Decimal key"},
    {111, "Divide key"},
    {112, "F1"},
    {113, "F2"},
    {114, "F3"},
    {115, "F4"},
    {116, "F5"},
    {117, "F6"},
    {118, "F7"},
    {119, "F8"},
    {120, "F9"},
    {121, "F10"},
    {122, "F11"},
    {123, "F12"},
    {124, "F13"},
    {125, "F14"},
    {126, "F15"},
    {127, "F16"},
    {128, "F17"},
    {129, "F18"},
    {130, "F19"},
    {131, "F20"},
    {132, "F21"},
    {133, "F22"},
    {134, "F23"},
    {135, "F24"},
    {144, "Num Lock"},
    {145, "Scroll Lock"},
    {160, "Left Shift"},
    {161, "Right Shift"},
    {162, "Left Ctrl"},
    {163, "Right Ctrl"},
    {164, "Left Alt"},
    {165, "Right Alt"},
    {229, "Process"},
    {246, "Attn"},
    {247, "CrSel"},
    {248, "ExSel"},
    {249, "Erase EOF"},
    {250, "Play"},
    {251, "Zoom"},
    {253, "PA1"},
    {254, "Clear"},
}};

std::string KeyCodeName(int32_t keyCode) {
    // The table has to be searched before the character fallback, since codes overlap with
    // lower-case letters: 112 is F1 here but also the character p.
    for (const auto& row : TKeyCodeName)
        if (row.KeyCode == keyCode) return row.Name;
    // Code 65 gives "A" and 48 gives "0". Only the low byte counts, so 321 also gives "A"; the
    // unsigned cast keeps the masking well defined for negative codes. The result is one character
    // long even when that character isn't printable.
    char c = static_cast<char>(static_cast<uint32_t>(keyCode) & 0xFFu);
    return std::string(1, platform::UpperChar(c));
}
