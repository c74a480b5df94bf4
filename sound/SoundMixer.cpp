#include "sound/SoundMixer.h"

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Signals.h"

#include <algorithm>
#include <cmath>

namespace {

// Only one mixer of the program talks to the device.
std::atomic<TSoundMixer*> ProgramMixer{nullptr};

int16_t Clamp(int32_t sum) {
    return static_cast<int16_t>(std::clamp(sum / 3, -32767, 32767));
}

int32_t Sample16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

// Hands a voice back to PlaySound: the count first, the flag last.
void EndVoice(TMixerVoice& voice, std::atomic<int32_t>& activeCount) {
    activeCount.fetch_sub(1, std::memory_order_acq_rel);
    voice.Active.store(0, std::memory_order_release);
}

} // namespace

TResampling Resampling(const TWaveFormat& format, int32_t mixRate) {
    TResampling r;
    if (format.SourceRate <= 0 || mixRate <= 0) return r;
    int32_t frames = 1;
    if (format.SourceRate > mixRate) {
        frames = format.SourceRate / mixRate;
    } else if (format.SourceRate < mixRate) {
        r.RepeatCount = mixRate / format.SourceRate - 1;
        r.Countdown = r.RepeatCount;
    }
    r.Step = frames * format.FrameBytes();
    return r;
}

void SetUpVoice(TMixerVoice& voice, const uint8_t* image, const TWaveFormat& format, int32_t mixRate,
                int32_t delay) {
    TResampling r = Resampling(format, mixRate);
    voice.Channels = format.Channels;
    voice.SourceRate = format.SourceRate;
    voice.Bits = format.Bits;
    voice.DataStart = image + format.DataOffset;
    voice.ReadPos = voice.DataStart;
    voice.DataLength = format.DataLength;
    voice.BytesLeft = format.DataLength;
    voice.Step = r.Step;
    voice.RepeatCount = r.RepeatCount;
    voice.Countdown = r.Countdown;
    voice.Delay = delay;
}

void MixVoices(TMixerVoices& voices, std::atomic<int32_t>& activeCount, int16_t* samples, int32_t frames) {
    for (int32_t f = 0; f < frames; ++f) {
        int32_t left = 0;
        int32_t right = 0;
        if (activeCount.load(std::memory_order_acquire) > 0) {
            for (TMixerVoice& v : voices) {
                if (v.Active.load(std::memory_order_acquire) == 0 || v.Delay > f) continue;
                v.Delay = 0;
                const uint8_t* p = v.ReadPos;
                int32_t l, r;
                if (v.Bits == 8) {
                    l = (p[0] - 128) * 256;
                    r = v.Channels == 2 ? (p[1] - 128) * 256 : l;
                } else {
                    l = Sample16(p);
                    r = v.Channels == 2 ? Sample16(p + 2) : l;
                }
                left += l;
                right += r;
                if (v.Countdown > 0) {
                    --v.Countdown;
                    continue;
                }
                // The voice ends before ReadPos could point at less than one
                // whole source frame, so nothing past the data is ever read.
                int32_t frameBytes = v.Channels * v.Bits / 8;
                if (v.BytesLeft - v.Step < frameBytes) {
                    EndVoice(v, activeCount);
                    continue;
                }
                v.ReadPos += v.Step;
                v.BytesLeft -= v.Step;
                v.Countdown = v.RepeatCount;
            }
        }
        samples[2 * f] = Clamp(left);
        samples[2 * f + 1] = Clamp(right);
    }
    // A delay longer than the block is carried on to the frame it names.
    for (TMixerVoice& v : voices)
        if (v.Active.load(std::memory_order_acquire) != 0 && v.Delay >= frames) v.Delay -= frames;
}

void TSoundMixer::TAutoResetEvent::Signal() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_one();
}

void TSoundMixer::TAutoResetEvent::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_for(lock, timeout, [this] { return signalled_; });
    signalled_ = false;
}

TSoundMixer::TSoundMixer() : MixRate(0), BlockLength(0) {}

TSoundMixer::TSoundMixer(int32_t Rate) : TSoundMixer(Rate, platform::CreateSdlAudioDevice()) {}

TSoundMixer::TSoundMixer(int32_t Rate, std::unique_ptr<platform::IAudioDevice> device)
    : MixRate(Rate), BlockLength(Rate / 11025 * 1400) {
    LastTick.store(platform::Clock().TickCount(), std::memory_order_release);
    // Kept even when it cannot be opened, so that its owner can look at it.
    Device = std::move(device);
    if (BlockLength <= 0 || !Device) return;
    TSoundMixer* none = nullptr;
    if (!ProgramMixer.compare_exchange_strong(none, this)) return;
    if (!Device->Open(MixRate, [this](int32_t user) { WaveOutCallback(user); })) {
        ProgramMixer.store(nullptr);
        // A plain line, not a warning: the game goes on as it should, only
        // without sound, and the player should know why there is none.
        platform::LogSink().Log(
            "No sound device could be opened, the game runs silent: " + Device->OpenError(), 0);
        return;
    }
    for (int32_t i = 0; i < BlockCount; ++i) {
        Blocks[i].Samples.assign(static_cast<size_t>(BlockLength), 0);
        Blocks[i].User = (i + 2) % BlockCount;
    }
    Opened = true;
    Thread = std::thread(&TSoundMixer::MixerThread, this);
    // The program may end anywhere, with this mixer never freed: the worker
    // and the device's thread are stopped before the process goes.
    EndHook = platform::AddEndHook([this] { Destroy(); });
    // The stream starts here, not at the first completion: a sound played
    // before any block has finished must not count the uptime as its delay.
    LastTick.store(platform::Clock().TickCount(), std::memory_order_release);
    for (int32_t i = 0; i < 2; ++i) Device->Queue(Blocks[i].Samples.data(), BlockLength, Blocks[i].User);
}

TSoundMixer::~TSoundMixer() {
    Destroy();
}

void TSoundMixer::Destroy() {
    if (!Opened) return;
    Opened = false;
    platform::RemoveEndHook(EndHook);
    // The worker looks at Stop before every wait and waits at most 100 ms, so
    // the join is bounded even when the device has stopped reporting blocks.
    Stop.store(1, std::memory_order_release);
    Event.Signal();
    if (Thread.joinable()) Thread.join();
    Device->Close();
    TSoundMixer* self = this;
    ProgramMixer.compare_exchange_strong(self, nullptr);
}

void TSoundMixer::WaveOutCallback(int32_t user) {
    LastTick.store(platform::Clock().TickCount(), std::memory_order_release);
    if (Stop.load(std::memory_order_acquire) != 0) return;
    uint32_t head = RefillHead.load(std::memory_order_relaxed);
    if (head - RefillTail.load(std::memory_order_acquire) < Refills.size()) {
        Refills[head % Refills.size()] = user;
        RefillHead.store(head + 1, std::memory_order_release);
    }
    Event.Signal();
}

bool TSoundMixer::TakeRefill(int32_t& block) {
    uint32_t tail = RefillTail.load(std::memory_order_relaxed);
    if (tail == RefillHead.load(std::memory_order_acquire)) return false;
    block = Refills[tail % Refills.size()];
    RefillTail.store(tail + 1, std::memory_order_release);
    return true;
}

void TSoundMixer::MixerThread() {
    while (Stop.load(std::memory_order_acquire) == 0) {
        Event.WaitFor(std::chrono::milliseconds(100));
        int32_t next;
        while (Stop.load(std::memory_order_acquire) == 0 && TakeRefill(next)) {
            Device->Queue(Blocks[next].Samples.data(), BlockLength, Blocks[next].User);
            // The block after the one just queued is the one that has just finished.
            SoundBlock& finished = Blocks[(next + 1) % BlockCount];
            MixVoices(Voices, ActiveCount, finished.Samples.data(), BlockLength / 2);
            BlocksMixedCount.fetch_add(1, std::memory_order_acq_rel);
        }
    }
}

int32_t TSoundMixer::PlaySound(const std::vector<uint8_t>& WavImage, float DelaySeconds) {
    if (!Opened) return 0;
    TWaveFormat format;
    if (!ReadWaveFormat(WavImage.data(), WavImage.size(), format).empty()) return -1;

    // As far into the next block as time has moved on since the last block
    // boundary, so that sounds asked for at different moments keep their
    // spacing. The completion may be stamped after the clock was read here,
    // and a stalled device may not stamp at all: the term stays within one block.
    uint32_t now = platform::Clock().TickCount();
    int32_t since = static_cast<int32_t>(now - LastTick.load(std::memory_order_acquire));
    int64_t blockFrames = BlockLength / 2;
    int64_t boundaryTerm = since > 0 ? std::min<int64_t>(int64_t{since} * MixRate / 1000, blockFrames) : 0;
    // A negative or NaN delay starts at once; a huge one is held below an hour.
    double wanted = static_cast<double>(MixRate) * static_cast<double>(DelaySeconds);
    double delayTerm = wanted > 0 ? std::trunc(std::min(wanted, 3600.0 * MixRate)) : 0;
    int32_t delay = static_cast<int32_t>(boundaryTerm + static_cast<int64_t>(delayTerm));

    std::lock_guard<std::mutex> lock(Lock);
    for (TMixerVoice& voice : Voices) {
        if (voice.Active.load(std::memory_order_acquire) != 0) continue;
        SetUpVoice(voice, WavImage.data(), format, MixRate, delay);
        // Counted before it is handed over, so the worker never sees an
        // active voice while the count says there is none.
        ActiveCount.fetch_add(1, std::memory_order_acq_rel);
        voice.Active.store(1, std::memory_order_release);
        return 0;
    }
    return -1;
}

float TSoundMixer::SoundDuration(const std::vector<uint8_t>& WavImage) {
    TWaveFormat format;
    if (MixRate <= 0 || !ReadWaveFormat(WavImage.data(), WavImage.size(), format).empty()) return 0;
    TResampling r = Resampling(format, MixRate);
    return static_cast<float>(static_cast<double>(format.DataLength) / r.Step * (r.RepeatCount + 1) /
                              MixRate);
}

std::unique_ptr<TSoundMixer> CreateSoundMixer(int32_t Rate) {
    return std::make_unique<TSoundMixer>(Rate);
}
