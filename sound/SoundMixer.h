#pragma once
// The sound effects: one cached sound is its upper-case name and the whole
// .wav file; the mixer plays them on its own thread.
#include <cstdint>
#include <string>
#include <vector>

class TGameSound {
public:
    std::string Name; // upper case
    std::vector<uint8_t> Data; // the whole .wav file
};

class TSoundMixer;
