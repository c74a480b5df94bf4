#include "platform/Clock.h"

#include <SDL.h>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class SdlClock : public IClock {
public:
    SdlClock() : origin_(SDL_GetPerformanceCounter()), frequency_(static_cast<int64_t>(SDL_GetPerformanceFrequency())) {}
    int64_t PerformanceCounter() override { return static_cast<int64_t>(SDL_GetPerformanceCounter() - origin_); }
    int64_t PerformanceFrequency() override { return frequency_; }
    uint32_t TickCount() override { return static_cast<uint32_t>(SDL_GetTicks64()); }
    uint64_t Seed() override {
        return SDL_GetPerformanceCounter() ^
               static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    void Wait(double milliseconds) override {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
    }

private:
    uint64_t origin_;
    int64_t frequency_;
};

IClock* installed = nullptr;

} // namespace

IClock& Clock() {
    // Never destroyed: the audio device's thread reads the clock, and exit
    // tears down static objects while other threads may still run.
    static SdlClock& real = *new SdlClock;
    return installed ? *installed : real;
}

void SetClock(IClock* clock) { installed = clock; }

} // namespace platform
