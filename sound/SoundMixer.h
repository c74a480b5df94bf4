#pragma once
// The sound effects: one cached sound is its upper-case name and the whole
// .wav file; the mixer plays them on its own thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGameSound {
public:
    std::string Name;          // upper case, without extension
    std::vector<uint8_t> Data; // the whole .wav file
};

// What the game asks of the mixer.
class TSoundMixer {
public:
    virtual ~TSoundMixer() = default;
    // Starts the sound after Delay seconds on a free voice.
    virtual int32_t PlaySound(const std::vector<uint8_t>& Data, float Delay) = 0;
    // Playing time of the sound in seconds.
    virtual float SoundDuration(const std::vector<uint8_t>& Data) = 0;
};

// The mixer for a sound rate, or nothing when no device can be had.
std::unique_ptr<TSoundMixer> CreateSoundMixer(int32_t Rate);
