/*
 * Feeds key changes to a key table through SetKey and checks the answers. GetAsyncKeyState gives
 * 0x8000 while a key is held, plus 1 if it was pressed since the last question; asking clears that
 * 1, so the order of the calls matters.
 */
#include "platform/Keyboard.h"

#include <gtest/gtest.h>

using platform::TKeyTable;

TEST(KeyTable, DownBitFollowsKeyAndPressedBitIsReadOnce) {
    TKeyTable keys;
    EXPECT_EQ(keys.GetAsyncKeyState(65), 0);
    keys.SetKey(65, true);
    EXPECT_EQ(static_cast<uint16_t>(keys.GetAsyncKeyState(65)), 0x8001u);
    EXPECT_EQ(static_cast<uint16_t>(keys.GetAsyncKeyState(65)), 0x8000u) << "pressed bit is cleared by asking";
    keys.SetKey(65, true); // key repeat is not a new press
    EXPECT_EQ(static_cast<uint16_t>(keys.GetAsyncKeyState(65)), 0x8000u);
    keys.SetKey(65, false);
    // The press was already asked about, so after the release neither bit is left.
    EXPECT_EQ(keys.GetAsyncKeyState(65), 0);
}

TEST(KeyTable, PressAndReleaseBetweenQuestionsLeavesThePressedBit) {
    TKeyTable keys;
    keys.SetKey(32, true);
    keys.SetKey(32, false);
    EXPECT_EQ(keys.GetAsyncKeyState(32), 1);
    EXPECT_EQ(keys.GetAsyncKeyState(32), 0);
}

TEST(KeyTable, GenericModifierFollowsEitherSide) {
    struct Case {
        int left, right, generic;
    };
    for (Case c : {Case{160, 161, 16}, Case{162, 163, 17}, Case{164, 165, 18}}) {
        TKeyTable keys;
        keys.SetKey(c.left, true);
        keys.SetKey(c.right, true);
        // A generic code simply cleared by any release would read as up here, with the right key
        // still held.
        keys.SetKey(c.left, false);
        EXPECT_TRUE(keys.IsDown(c.generic)) << c.generic << " held by the right key";
        keys.SetKey(c.right, false);
        EXPECT_FALSE(keys.IsDown(c.generic)) << c.generic;
    }
}

TEST(KeyTable, CodesOutsideTheTableAreIgnored) {
    TKeyTable keys;
    keys.SetKey(-1, true);
    // The table's codes end at 255, so 256 is the first one past it.
    keys.SetKey(256, true);
    EXPECT_EQ(keys.GetAsyncKeyState(-1), 0);
    EXPECT_EQ(keys.GetAsyncKeyState(256), 0);
    EXPECT_FALSE(keys.IsDown(1000));
}
