#pragma once
// Time sources: the high-resolution counter and the millisecond tick count.
#include <cstdint>
#include <vector>

namespace platform {

class IClock {
public:
    virtual ~IClock() = default;
    // Counter ticks since an origin taken when the clock was made, so that
    // products with the counter stay far from 64-bit overflow.
    virtual int64_t PerformanceCounter() = 0;
    virtual int64_t PerformanceFrequency() = 0;
    // Milliseconds, 32 bits; callers take unsigned differences, so wrapping is harmless.
    virtual uint32_t TickCount() = 0;
    // What the random generator is seeded with "from the clock". The real
    // clock mixes in the time of day, so that no two runs repeat; a fake one
    // gives its counter, so that a run under it repeats exactly.
    virtual uint64_t Seed() { return static_cast<uint64_t>(PerformanceCounter()); }
    // Lets the given milliseconds pass. Waits go through the clock, so that
    // under a fake one they pass at once.
    virtual void Wait(double milliseconds) = 0;
};

// The clock every caller uses; the real one unless a test installed another.
IClock& Clock();
// Installs a clock (not owned); nullptr restores the real one.
void SetClock(IClock* clock);

// A clock that moves only when told to.
class FakeClock : public IClock {
public:
    int64_t Counter = 0;
    int64_t Frequency = 1000000;
    uint32_t Ticks = 0;
    int64_t PerformanceCounter() override { return Counter; }
    int64_t PerformanceFrequency() override { return Frequency; }
    uint32_t TickCount() override { return Ticks; }
    // Moves both time sources on by the given milliseconds.
    void Advance(double milliseconds) {
        Counter += static_cast<int64_t>(milliseconds * static_cast<double>(Frequency) / 1000.0);
        Ticks += static_cast<uint32_t>(milliseconds);
    }
    // A wait is the clock moving on by it, as a real clock would have; each
    // one is kept for the test to see.
    void Wait(double milliseconds) override {
        Waits.push_back(milliseconds);
        Advance(milliseconds);
    }
    std::vector<double> Waits;
};

} // namespace platform
