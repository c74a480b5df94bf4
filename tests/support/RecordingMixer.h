#pragma once
// A sound mixer that only remembers what it was asked to play, and named
// sounds to ask it with.
#include "sound/SoundMixer.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class RecordingMixer : public TSoundMixer {
public:
    int32_t PlaySound(const std::vector<uint8_t>& data, float delay) override {
        Played.push_back(std::string(data.begin(), data.end()));
        return 0;
    }
    // A second, or the length the test gave the sound's name.
    float SoundDuration(const std::vector<uint8_t>& data) override {
        auto it = Durations.find(std::string(data.begin(), data.end()));
        return it == Durations.end() ? 1.0f : it->second;
    }

    // How often the sound of that name was played.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& p : Played) n += p == name;
        return n;
    }
    std::vector<std::string> Played; // in order, by the sounds' names
    std::map<std::string, float> Durations; // seconds, by name
};

// A cached sound whose data is its own name, so the recording names it.
inline TGameSound NamedSound(const std::string& name) {
    TGameSound sound;
    sound.Name = name;
    sound.Data.assign(name.begin(), name.end());
    return sound;
}

} // namespace testsupport
