#include "frame/DotUtils.h"

#include "platform/Clock.h"
#include "tests/support/GlobalsGuard.h"

#include <gtest/gtest.h>

namespace {

struct ClockFixture : testing::Test {
    void SetUp() override {
        FrameStart = 0;
    }
    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::FakeClock& clock = Globals.Clock;
};

} // namespace

TEST_F(ClockFixture, ElapsedKeepsTheSubMillisecondPart) {
    clock.Frequency = 3000000;
    InitFrameTimer();
    StartFrameTimer();
    clock.Counter += 4500; // 1.5 ms
    EXPECT_FLOAT_EQ(FrameTimerElapsed(), 1.5f);
    clock.Counter += 3000;
    EXPECT_FLOAT_EQ(FrameTimerElapsed(), 2.5f) << "grows until restarted";
    StartFrameTimer();
    EXPECT_FLOAT_EQ(FrameTimerElapsed(), 0.0f);
}

TEST_F(ClockFixture, BeforeAnyStartMeasuresFromTheOrigin) {
    clock.Advance(250);
    EXPECT_FLOAT_EQ(FrameTimerElapsed(), 250.0f);
}

TEST(FrameTimer, RealCounterCountsFromAnOriginTakenAtStartUp) {
    // A raw nanosecond counter times 1000 passes 2^63 after about 106 days of
    // uptime; counted from start-up it stays small.
    platform::IClock& real = platform::Clock();
    int64_t now = real.PerformanceCounter();
    EXPECT_GE(now, 0);
    EXPECT_LT(now / real.PerformanceFrequency(), 3600) << "seconds since the origin";
}
