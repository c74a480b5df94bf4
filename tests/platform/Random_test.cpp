#include "platform/Random.h"
#include "tests/support/GlobalsGuard.h"

#include <gtest/gtest.h>

using platform::TRandom;

TEST(Random, SameSeedReplaysTheSameSequence) {
    TRandom a, b;
    a.SetSeed(1234);
    b.SetSeed(1234);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Random(1000), b.Random(1000));
}

TEST(Random, NonPositiveRangeGivesZero) {
    TRandom r;
    for (int n : {0, -1, -1000}) EXPECT_EQ(r.Random(n), 0) << n;
}

TEST(Random, ValuesStayInTheirRangesAndCoverThem) {
    TRandom r;
    r.SetSeed(7);
    bool seen[10] = {};
    for (int i = 0; i < 2000; ++i) {
        int v = r.Random(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen[v] = true;
        float f = r.RandomFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

// Seeding "from the clock" takes the installed clock: under a fake one a run
// repeats exactly, and the fake's moving on gives another sequence.
TEST(Random, RandomizeSeedsFromTheInstalledClock) {
    testsupport::GlobalsGuard globals;
    TRandom a, b;
    globals.Clock.Advance(1234.5);
    a.Randomize();
    b.Randomize();
    EXPECT_EQ(a.Seed(), b.Seed());
    globals.Clock.Advance(1);
    b.Randomize();
    EXPECT_NE(a.Seed(), b.Seed());
}
