#pragma once
// The AI classes of the aliens: the sprite file names a prototype's class by
// word, and the level generator reads when and how often each class may come.
// The table holds plain C strings so that it is filled before any code runs.
#include <array>
#include <cstdint>
#include <string>

// One AI class of the aliens, as the sprite file names it.
struct TAIClassStringsRecord {
    const char* Name;    // the word written after "aiclass"
    uint8_t AIClass;     // class number kept in a sprite prototype
    float MinProgress;   // earliest level progress for random waves of this class
    uint8_t RandomSpawn; // 1: the level generator may place random waves of it
    float Interval;      // least distance between two random waves, in units of 500 z
    int32_t Group;       // index into the level generator's GroupFactors
};

extern const std::array<TAIClassStringsRecord, 14> TAIClassStrings;

// Row of the AI class table whose name matches without regard to case; -1 none.
int32_t FindAIClassRow(const std::string& name);
