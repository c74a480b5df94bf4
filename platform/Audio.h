#pragma once
// The sound output: a 16-bit stereo stream fed in whole blocks. The caller
// owns the blocks' memory; the device plays them in the order queued and says
// when each one is used up, so the caller may refill it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class IAudioDevice {
public:
    // Runs on the device's own thread, once per finished block, with the value
    // that block was queued with; it must not call back into the device.
    using TBlockDone = std::function<void(int32_t user)>;

    virtual ~IAudioDevice() = default;
    // 16-bit stereo at the rate, interleaved left and right. False when there
    // is no device to be had.
    virtual bool Open(int32_t rate, TBlockDone done) = 0;
    // Why the last Open gave false, in the audio system's own words (for the
    // user: the device's owner decides whether to say it).
    virtual std::string OpenError() const { return {}; }
    // Appends a block of `count` samples (not frames); it must stay unchanged
    // until its completion is reported. Playing starts with the first block.
    virtual void Queue(const int16_t* samples, int32_t count, int32_t user) = 0;
    // Stops playing; no completion is reported once this returns.
    virtual void Close() = 0;
};

// The SDL audio device in callback mode.
std::unique_ptr<IAudioDevice> CreateSdlAudioDevice();

// A device that plays only when a test says so: FinishBlock plays out the
// oldest queued block (copying it into Output) and reports it, on the
// caller's thread.
class TFakeAudioDevice : public IAudioDevice {
public:
    bool OpenSucceeds = true;
    std::string OpenFailure = "no audio device"; // the reason a refused Open gives

    bool Open(int32_t rate, TBlockDone done) override;
    std::string OpenError() const override { return OpenSucceeds ? std::string() : OpenFailure; }
    void Queue(const int16_t* samples, int32_t count, int32_t user) override;
    void Close() override;

    // False when nothing is queued.
    bool FinishBlock();
    // Waits until at least `count` blocks are queued, for at most the seconds given.
    bool WaitQueued(size_t count, double seconds = 10);

    size_t QueuedCount();
    // Sample counts of every block queued so far, in order.
    std::vector<int32_t> QueuedLengths();

    // Written only by the test's thread.
    int32_t Rate = 0;
    int32_t OpenCount = 0;
    int32_t CloseCount = 0;
    std::vector<int16_t> Output; // every finished block, in order

private:
    struct TQueued {
        const int16_t* Samples;
        int32_t Count;
        int32_t User;
    };
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<TQueued> queue_;
    std::vector<int32_t> lengths_;
    TBlockDone done_;
    bool open_ = false;
};

} // namespace platform
