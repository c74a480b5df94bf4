#pragma once
// A sound mixer that only remembers what it was asked to play, and named
// sounds to ask it with.
#include "sound/SoundMixer.h"
#include "tests/sound/WaveImages.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class RecordingMixer : public TSoundMixer {
public:
    int32_t PlaySound(const std::vector<uint8_t>& data, float delay) override {
        Played.push_back(NameOf(data));
        return 0;
    }
    // A second, or the length the test gave the sound's name.
    float SoundDuration(const std::vector<uint8_t>& data) override {
        auto it = Durations.find(NameOf(data));
        return it == Durations.end() ? 1.0f : it->second;
    }
    // A sound's name: its data, or the samples of a sound file written by
    // NamedWave (a real file, which the sound cache takes without a word).
    static std::string NameOf(const std::vector<uint8_t>& data) {
        const std::string text(data.begin(), data.end());
        if (text.rfind("RIFF", 0) != 0) return text;
        const size_t at = text.find("data");
        return at == std::string::npos || at + 8 > text.size() ? text : text.substr(at + 8);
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

// A sound file whose 8-bit samples spell its name, so the recording names it.
inline std::vector<uint8_t> NamedWave(const std::string& name) {
    soundtest::TWaveSpec spec = soundtest::Format(1, 22050, 8);
    spec.Samples.assign(name.begin(), name.end());
    return soundtest::WaveImage(spec);
}

// A cached sound whose data is its own name, so the recording names it.
inline TGameSound NamedSound(const std::string& name) {
    TGameSound sound;
    sound.Name = name;
    sound.Data.assign(name.begin(), name.end());
    return sound;
}

} // namespace testsupport
