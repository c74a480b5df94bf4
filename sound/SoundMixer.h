#pragma once
// The sound effects: one cached sound is its upper-case name and the whole
// .wav file; the mixer plays up to eight of them at a time on its own thread,
// into a ring of three 16-bit stereo blocks that the audio device plays in turn.
#include "sound/WaveFormat.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class IAudioDevice;
}

class TGameSound {
public:
    std::string Name;          // upper case, without extension
    std::vector<uint8_t> Data; // the whole .wav file
};

// One playing sound. Every field but Active belongs to whoever holds the voice:
// PlaySound fills a free voice and sets Active last; the worker changes only
// active voices and clears Active last, which hands the voice back.
struct TMixerVoice {
    std::atomic<int32_t> Active{0};
    const uint8_t* DataStart = nullptr;
    int32_t DataLength = 0;
    const uint8_t* ReadPos = nullptr; // the current source frame
    int32_t Countdown = 0;            // output frames left before ReadPos advances
    int32_t BytesLeft = 0;
    int32_t Channels = 0;
    int32_t SourceRate = 0;
    int32_t Step = 0;        // bytes ReadPos advances by
    int32_t RepeatCount = 0; // extra output frames per source frame
    int32_t Delay = 0;       // output frames still to wait
    int32_t Bits = 0;
};

constexpr int32_t MixerVoiceCount = 8;
using TMixerVoices = std::array<TMixerVoice, MixerVoiceCount>;

// Resampling by repetition and skipping, in whole numbers: a ratio that is not
// whole is truncated, so such a sound plays slightly off speed.
struct TResampling {
    int32_t Step = 0;        // bytes
    int32_t RepeatCount = 0; // extra output frames per source frame
    int32_t Countdown = 0;   // starting value
};
TResampling Resampling(const TWaveFormat& format, int32_t mixRate);

// Fills everything of a voice but Active for a playable image.
void SetUpVoice(TMixerVoice& voice, const uint8_t* image, const TWaveFormat& format, int32_t mixRate,
                int32_t delay);

// Mixes `frames` stereo frames of the active voices into `samples`, each
// channel's sum divided by 3 and clamped to +-32767; voices that run out are
// handed back, and the delays of voices still waiting move on by the block.
void MixVoices(TMixerVoices& voices, std::atomic<int32_t>& activeCount, int16_t* samples, int32_t frames);

class TSoundMixer {
public:
    static constexpr int32_t BlockCount = 3;

    // Opens the SDL audio device for the rate.
    explicit TSoundMixer(int32_t Rate);
    // Opens the given device. Closed, and silent, when the device cannot be
    // opened (one plain status line then says why), when another mixer of the
    // program is open, or for a rate below 11025. An open mixer that is still
    // open when platform::EndProcess ends the program is destroyed there.
    TSoundMixer(int32_t Rate, std::unique_ptr<platform::IAudioDevice> device);
    virtual ~TSoundMixer();
    TSoundMixer(const TSoundMixer&) = delete;
    TSoundMixer& operator=(const TSoundMixer&) = delete;

    // Starts the image on a free voice after DelaySeconds: 0; -1 when all eight
    // voices are busy or the image cannot be played. A closed mixer answers 0.
    // The image must stay unchanged and alive while it plays.
    virtual int32_t PlaySound(const std::vector<uint8_t>& WavImage, float DelaySeconds);
    // Playing time in seconds at the mix rate; 0 for an image that cannot be played.
    virtual float SoundDuration(const std::vector<uint8_t>& WavImage);
    // Stops the worker and closes the device; returns within about 100 ms.
    void Destroy();

    bool IsOpen() const { return Opened; }
    // Blocks mixed since Create, counted after each one is complete.
    uint32_t BlocksMixed() const { return BlocksMixedCount.load(std::memory_order_acquire); }

    const int32_t MixRate;
    const int32_t BlockLength; // 16-bit samples a block: 700 stereo frames per 11025 Hz, about 63.5 ms

protected:
    // A closed mixer, for stand-ins that record what is played.
    TSoundMixer();

private:
    class TAutoResetEvent {
    public:
        void Signal();
        void WaitFor(std::chrono::milliseconds timeout);

    private:
        std::mutex mutex_;
        std::condition_variable cv_;
        bool signalled_ = false;
    };

    struct SoundBlock {
        std::vector<int16_t> Samples;
        int32_t User = 0; // the block that must play after this one
    };

    void WaveOutCallback(int32_t user);
    void MixerThread();
    bool TakeRefill(int32_t& block);

    std::unique_ptr<platform::IAudioDevice> Device;
    bool Opened = false; // the device is open and the worker runs
    std::array<SoundBlock, BlockCount> Blocks;
    // Every finished block waits here once, in order, so none is skipped when
    // several finish before the worker wakes (at most two are ever queued).
    std::array<int32_t, 4> Refills{};
    std::atomic<uint32_t> RefillHead{0}; // written by the callback
    std::atomic<uint32_t> RefillTail{0}; // written by the worker
    std::atomic<uint32_t> LastTick{0};
    std::atomic<int32_t> Stop{0};
    TMixerVoices Voices;
    std::atomic<int32_t> ActiveCount{0};
    TAutoResetEvent Event;
    std::mutex Lock;
    std::thread Thread;
    std::atomic<uint32_t> BlocksMixedCount{0};
    int32_t EndHook = 0; // stops the mixer when the process ends before it is freed
};

// The mixer for a sound rate on the machine's audio device; closed and silent
// when there is none.
std::unique_ptr<TSoundMixer> CreateSoundMixer(int32_t Rate);
