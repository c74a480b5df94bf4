// The mixer on the real SDL device, recorded by SDL's disk driver, which runs
// faster than real time and writes the mixed stream to a file.
#include "sound/SoundMixer.h"

#include "platform/LogSink.h"
#include "tests/sound/WaveImages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Sets an environment variable for the test's length.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::vector<int16_t> ReadStream(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

// Where the samples of `sound` (each divided by 3, in both channels) lie in
// the stream, by frame; -1 when they are not there whole.
int64_t FindSound(const std::vector<int16_t>& stream, const std::vector<int16_t>& sound) {
    for (size_t i = 0; i + 2 * sound.size() <= stream.size(); i += 2) {
        size_t k = 0;
        while (k < sound.size() && stream[i + 2 * k] == sound[k] / 3 && stream[i + 2 * k + 1] == sound[k] / 3)
            ++k;
        if (k == sound.size()) return static_cast<int64_t>(i / 2);
    }
    return -1;
}

TEST(SdlAudio, WithNoDeviceTheMixerRunsSilentAndOnePlainLineGivesSdlsReason) {
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
    platform::TMemoryLogSink log;
    platform::ILogSink* saved = &platform::LogSink();
    platform::SetLogSink(&log);
    std::unique_ptr<TSoundMixer> mixer = CreateSoundMixer(22050);
    platform::SetLogSink(saved);
    EXPECT_FALSE(mixer->IsOpen());
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(log.Lines[0].Level, 0);
    EXPECT_EQ(log.Lines[0].Text.rfind("No sound device could be opened, the game runs silent: ", 0), 0u);
    EXPECT_NE(log.Lines[0].Text.find("nosuchdriver"), std::string::npos) << "SDL's own reason";
}

TEST(SdlAudio, PlayedSoundsAreRecordedWholeAndKeepTheirDelay) {
    std::string file =
        (std::filesystem::temp_directory_path() / ("mirvolan-disk-" + std::to_string(getpid()) + ".raw"))
            .string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file);
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");

    const int32_t rate = 11025;
    const int32_t blockFrames = 700;
    // Two ramps that cannot be mistaken for each other or for silence.
    std::vector<int16_t> now, later;
    for (int k = 0; k < 300; ++k) {
        now.push_back(static_cast<int16_t>(3 * (k + 1)));
        later.push_back(static_cast<int16_t>(-3 * (k + 1)));
    }
    std::vector<uint8_t> nowImage = soundtest::Mono16(rate, now);
    std::vector<uint8_t> laterImage = soundtest::Mono16(rate, later);
    {
        TSoundMixer mixer(rate);
        ASSERT_TRUE(mixer.IsOpen()) << "the disk driver opens";
        ASSERT_EQ(mixer.PlaySound(nowImage, 0), 0);
        // 0.1 s at 11025 Hz is 1102 frames.
        ASSERT_EQ(mixer.PlaySound(laterImage, 0.1f), 0);
        uint32_t played = mixer.BlocksMixed();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (mixer.BlocksMixed() < played + 8 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_GE(mixer.BlocksMixed(), played + 8) << "the device keeps asking for blocks";
    }
    std::vector<int16_t> stream = ReadStream(file);
    std::filesystem::remove(file);
    int64_t first = FindSound(stream, now);
    int64_t second = FindSound(stream, later);
    ASSERT_GE(first, 0) << "the first sound is in the stream, whole";
    ASSERT_GE(second, 0) << "the second sound is in the stream, whole";
    // Three blocks of latency at least; SDL writes silence of its own before
    // the first block.
    EXPECT_GE(first, 3 * blockFrames);
    // The delay in frames, plus the millisecond the clock may have moved
    // between the two calls.
    EXPECT_GE(second - first, 1102);
    EXPECT_LE(second - first, 1102 + 12);
    size_t sounding = 0;
    for (int16_t s : stream) sounding += s != 0;
    EXPECT_EQ(sounding, 2 * 2 * now.size()) << "nothing else is heard";
}

} // namespace
