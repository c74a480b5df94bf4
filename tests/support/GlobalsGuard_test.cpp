/*
 * Tests the guard by nesting two of them and by comparing its default seed with that of a newly
 * made generator. The outer guard also shields the rest of the program from the values the first
 * test sets.
 */
#include "tests/support/GlobalsGuard.h"

#include "platform/Keyboard.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

using testsupport::GlobalsGuard;

TEST(GlobalsGuard, InstallsItsFakesAndPutsBackWhatItFound) {
    GlobalsGuard outer;
    // Difficulty 3 differs from the fresh value of 1, so the checks at the end can tell a restored
    // shell from a merely reset one.
    Shell().Difficulty = 3;
    Shell().KeyBindings[0] = 'W';
    platform::Rng().SetSeed(42);
    const uint64_t outerSeed = platform::Rng().Seed();
    {
        GlobalsGuard inner(7);
        EXPECT_EQ(&platform::LogSink(), &inner.Log);
        EXPECT_EQ(&platform::Notifier(), &inner.Notices);
        EXPECT_EQ(&platform::Clock(), &inner.Clock);
        EXPECT_EQ(&platform::Joystick(), &inner.Joystick);
        EXPECT_EQ(platform::Rng().Seed(), 7u);
        EXPECT_EQ(Shell().Difficulty, 1) << "fresh module variables";
        EXPECT_EQ(Shell().KeyBindings, DefaultKeyBindings);
        // From here the inner scope disturbs the keys, the shell and the generator, so that its
        // destructor has something to undo.
        platform::Keys().SetKey('A', true);
        Shell().Difficulty = 0;
        platform::Rng().Random(10);
    }
    EXPECT_EQ(&platform::LogSink(), &outer.Log);
    EXPECT_EQ(&platform::Notifier(), &outer.Notices);
    EXPECT_EQ(&platform::Clock(), &outer.Clock);
    EXPECT_EQ(&platform::Joystick(), &outer.Joystick);
    EXPECT_EQ(platform::Rng().Seed(), outerSeed);
    EXPECT_EQ(Shell().Difficulty, 3);
    EXPECT_EQ(Shell().KeyBindings[0], 'W');
    EXPECT_FALSE(platform::Keys().IsDown('A')) << "no key stays held past its test";
}

TEST(GlobalsGuard, EachTestStartsFromTheSeedOfAFreshRun) {
    // Ties kFreshSeed to the generator's default: if one changes, the other must follow.
    platform::TRandom fresh;
    GlobalsGuard guard;
    EXPECT_EQ(platform::Rng().Seed(), fresh.Seed());
}
