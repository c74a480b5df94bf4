#include "frame/DotUtils.h"

#include "platform/Clock.h"

int64_t PerfFrequency = 0;
int64_t FrameStart = 0;

void InitFrameTimer() { PerfFrequency = platform::Clock().PerformanceFrequency(); }

int64_t ReadPerfCounter() { return platform::Clock().PerformanceCounter(); }

float MillisecondsSince(int64_t Start) {
    if (PerfFrequency <= 0) InitFrameTimer();
    int64_t now = ReadPerfCounter();
    // The counter counts from an origin taken at start-up, so (now - Start) x 1000
    // stays within 64 bits for about 106 days at a nanosecond resolution; a
    // frame's time is far below that.
    int64_t product = (now - Start) * 1000;
    if (PerfFrequency <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(product) / static_cast<double>(PerfFrequency));
}

void StartFrameTimer() { FrameStart = ReadPerfCounter(); }

float FrameTimerElapsed() { return MillisecondsSince(FrameStart); }
