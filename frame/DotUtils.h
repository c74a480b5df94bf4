#pragma once
// The frame timer: a millisecond stopwatch on the high-resolution counter.
#include <cstdint>

// Counter ticks per second, read once at start-up.
extern int64_t PerfFrequency;
// The counter value stored by the last StartFrameTimer; 0 until the first call.
extern int64_t FrameStart;

// Reads the counter's frequency; start-up calls it once, before the first frame.
void InitFrameTimer();
int64_t ReadPerfCounter();
// Milliseconds from Start to now, keeping the sub-millisecond part.
float MillisecondsSince(int64_t Start);
void StartFrameTimer();
float FrameTimerElapsed();
