#include "sprites/AIClasses.h"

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

int32_t FindAIClassRow(const std::string& name) {
    for (size_t i = 0; i < TAIClassStrings.size(); ++i)
        if (platform::SameText(name, TAIClassStrings[i].Name)) return static_cast<int32_t>(i);
    return -1;
}
