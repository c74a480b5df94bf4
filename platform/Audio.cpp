#include "platform/Audio.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstring>

namespace platform {
namespace {

class SdlAudioDevice : public IAudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }

    bool Open(int32_t rate, TBlockDone done) override {
        if (device_) {
            openError_ = "the device is open already";
            return false;
        }
        openError_.clear();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            openError_ = SDL_GetError();
            return false;
        }
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        // Far below one of the caller's blocks (about 64 ms), so a finished
        // block is reported soon after it has been played out.
        want.samples = 128;
        while (want.samples < 4096 && want.samples * 2 * 86 <= rate) want.samples *= 2;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        done_ = std::move(done);
        closing_ = false;
        started_ = false;
        // SDL converts if the hardware wants another format; the callback
        // always sees 16-bit stereo at our rate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            openError_ = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    }

    std::string OpenError() const override { return openError_; }

    void Queue(const int16_t* samples, int32_t count, int32_t user) override {
        bool start = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (device_ == 0 || closing_) return;
            queue_.push_back({samples, count, user});
            start = !started_;
            started_ = true;
        }
        queued_.notify_one();
        // The device stays paused until there is something to play, so the
        // stream starts with the first block, not with a gap.
        if (start) SDL_PauseAudioDevice(device_, 0);
    }

    void Close() override {
        if (device_ == 0) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        queued_.notify_one();
        // Returns once the callback has finished for good.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        queue_.clear();
        position_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    struct TQueued {
        const int16_t* Samples;
        int32_t Count;
        int32_t User;
    };

    static void Callback(void* userdata, Uint8* stream, int len) {
        static_cast<SdlAudioDevice*>(userdata)->Fill(reinterpret_cast<int16_t*>(stream), len / 2);
    }

    // Copies queued blocks into SDL's buffer. Completions are reported with
    // the lock released, and always before waiting, since only they wake the
    // caller that queues the next block.
    void Fill(int16_t* out, int32_t wanted) {
        std::array<int32_t, 8> finished{};
        size_t finishedCount = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        while (wanted > 0) {
            if (queue_.empty() && finishedCount > 0) {
                lock.unlock();
                for (size_t i = 0; i < finishedCount; ++i) done_(finished[i]);
                finishedCount = 0;
                lock.lock();
            }
            // A late block is waited for, a while: the gap would be heard
            // anyway, and a driver that runs faster than real time (the disk
            // writer) then records the stream without holes.
            if (queue_.empty())
                queued_.wait_for(lock, underrunWait_, [&] { return !queue_.empty() || closing_; });
            if (queue_.empty() || closing_) break;
            TQueued& head = queue_.front();
            int32_t n = std::min(wanted, head.Count - position_);
            std::memcpy(out, head.Samples + position_, static_cast<size_t>(n) * sizeof(int16_t));
            out += n;
            wanted -= n;
            position_ += n;
            if (position_ >= head.Count) {
                finished[finishedCount++] = head.User;
                queue_.pop_front();
                position_ = 0;
                if (finishedCount == finished.size()) {
                    lock.unlock();
                    for (size_t i = 0; i < finishedCount; ++i) done_(finished[i]);
                    finishedCount = 0;
                    lock.lock();
                }
            }
        }
        bool closing = closing_;
        lock.unlock();
        if (wanted > 0) std::memset(out, 0, static_cast<size_t>(wanted) * sizeof(int16_t));
        if (!closing)
            for (size_t i = 0; i < finishedCount; ++i) done_(finished[i]);
    }

    SDL_AudioDeviceID device_ = 0;
    std::string openError_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<TQueued> queue_;
    int32_t position_ = 0; // samples of the head block already played
    bool started_ = false;
    bool closing_ = false;
    std::chrono::milliseconds underrunWait_{50};
    TBlockDone done_;
};

} // namespace

std::unique_ptr<IAudioDevice> CreateSdlAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}

} // namespace platform
