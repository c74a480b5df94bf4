// The view's arithmetic that needs no window: the overlay plane, the screen of
// each game state, the message's path and the centring of its lines.
#include "shell/View.h"

#include "world/GameState.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(OverlayRect, SpansTheWindowHeightInHundredUnitsWhateverItsSize) {
    struct Case {
        int32_t w, h;
        float left;
    } cases[] = {{1024, 768, -66.6667f}, {640, 480, -66.6667f}, {1280, 800, -80.0f}, {500, 500, -50.0f}};
    for (const Case& c : cases) {
        TOverlayRect r = OverlayRectFor(c.w, c.h);
        EXPECT_NEAR(r.Left, c.left, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(r.Right, -c.left, 1e-3);
        EXPECT_NEAR(r.Width, -2 * c.left, 1e-3);
        EXPECT_EQ(r.Bottom, -50);
        EXPECT_EQ(r.Top, 50);
        EXPECT_EQ(r.Height, 100);
    }
}

TEST(OverlayRect, AWindowOfNoHeightGivesFiniteUnits) {
    TOverlayRect r = OverlayRectFor(640, 0);
    EXPECT_TRUE(std::isfinite(r.Left));
    EXPECT_TRUE(std::isfinite(r.Width));
    EXPECT_TRUE(std::isfinite(AspectFor(640, 0)));
    EXPECT_GT(AspectFor(640, 0), 0);
    EXPECT_DOUBLE_EQ(AspectFor(1024, 768), 1024.0 / 768.0);
}

TEST(ScreenForState, EveryStateValuePaintsItsScreen) {
    const TPaintScreen expected[] = {
        TPaintScreen::SkyOnly,        // 0 loading
        TPaintScreen::PlayView,       // 1 constructed
        TPaintScreen::SkyOnly,        // 2 attract set-up
        TPaintScreen::Title,          // 3
        TPaintScreen::LogoLeaving,    // 4
        TPaintScreen::TextScroller,   // 5
        TPaintScreen::KeyScreen,      // 6
        TPaintScreen::NewGame,        // 7
        TPaintScreen::PlayView,       // 8 playing
        TPaintScreen::PlayView,       // 9 respawn wait
        TPaintScreen::PlayView,       // 10 ship destroyed
        TPaintScreen::SkyOnly,        // 11 game-over set-up
        TPaintScreen::GameOver,       // 12
        TPaintScreen::PlayView,       // 13 paused
        TPaintScreen::PlayView,       // 14 next level
        TPaintScreen::Title,          // 15 fire held
        TPaintScreen::DifficultyMenu, // 16
    };
    for (uint8_t s = 0; s < 17; ++s) EXPECT_EQ(ScreenForState(s), expected[s]) << "state " << int(s);
    for (int s : {17, 42, 255}) EXPECT_EQ(ScreenForState(static_cast<uint8_t>(s)), TPaintScreen::PlayView);
}

TEST(MessagePose, DropsRestsThenFliesTowardTheViewer) {
    // The level announcement: one second's drop, three at rest, two flying out.
    const std::array<float, 3> times = {1, 4, 6};
    struct Case {
        double t;
        bool shown;
        float y, z;
    } cases[] = {
        {0.0, true, 50, 0}, {0.5, true, 25, 0}, {1.0, true, 0, 0},  {3.99, true, 0, 0},   {4.0, true, 0, 0},
        {5.0, true, 0, 40}, {5.5, true, 0, 60}, {6.0, false, 0, 0}, {100.0, false, 0, 0},
    };
    for (const Case& c : cases) {
        float y = -1, z = -1;
        ASSERT_EQ(MessagePose(c.t, times, y, z), c.shown) << "t " << c.t;
        if (!c.shown) continue;
        EXPECT_NEAR(y, c.y, 1e-4) << "t " << c.t;
        EXPECT_NEAR(z, c.z, 1e-4) << "t " << c.t;
    }
}

TEST(MessagePose, NoMessageAndBrokenTimesShowNothing) {
    float y = 0, z = 0;
    // A game state that never showed a message has all three times 0.
    EXPECT_FALSE(MessagePose(0, {0, 0, 0}, y, z));
    EXPECT_FALSE(MessagePose(1, {NAN, NAN, NAN}, y, z));
}

TEST(MessageLineStart, CentresTheLineAtTwoAndAHalfUnitsACharacter) {
    EXPECT_FLOAT_EQ(MessageLineStart(7), -8.75f); // "LEVEL 3"
    EXPECT_FLOAT_EQ(MessageLineStart(1), -1.25f);
    EXPECT_FLOAT_EQ(MessageLineStart(6), -7.5f);
    EXPECT_FLOAT_EQ(MessageLineStart(0), 0.0f);
}
