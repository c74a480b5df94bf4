// The Payload Bay's slide: in, shown for its time, out, with steps that keep
// their speed whatever the frame rate, and a shown time counted on the 32-bit
// tick however long the machine has been up.
#include "tests/support/GameFormFixture.h"

#include <cmath>

namespace {

// Starts in play with an 800 by 600 overlay and sets the frame time by hand, because these tests
// mostly call AdvanceBay directly instead of running whole frames.
class PayloadBayTest : public testsupport::GameFormFixture {
protected:
    void SetUp() override {
        GameFormFixture::SetUp();
        StartPlayingHere();
        Form->Overlay = OverlayRectFor(800, 600);
        Form->FrameTime = 1.0f / 60;
        Form->RefreshRate = 60;
    }
    // Advances the slide a frame at a time until it leaves the state; answers the frames taken.
    int FramesInBayState(int limit = 1000) {
        // The state is compared after each call, so the call that leaves it is counted. A slide
        // that never ends gives -1 and fails the caller's range check instead of hanging the run.
        const uint8_t start = Form->BayState;
        for (int n = 1; n <= limit; ++n) {
            Form->AdvanceBay();
            if (Form->BayState != start) return n;
        }
        return -1;
    }
};

TEST_F(PayloadBayTest, PanelWidthHoldsFiveCellsOrEveryItem) {
    // Each cell is 5 wide and at least five are kept: 0, 3 and 5 items give 25, while 6 give 30.
    // The travel is always 5 more than the width.
    const std::pair<int, float> cases[] = {{0, 25}, {3, 25}, {5, 25}, {6, 30}, {7, 35}};
    for (const auto& [items, width] : cases) {
        Ship().ClearInventory();
        for (int i = 0; i < items; ++i)
            Ship().Inventory.push_back(std::make_unique<TInventoryItem>(18, 8, 1));
        EXPECT_FLOAT_EQ(Form->BayWidth(), width) << items;
        EXPECT_FLOAT_EQ(Form->BayTravel(), width + 5) << items;
    }
}

TEST_F(PayloadBayTest, SlidesInInHalfASecondStaysFiveSecondsAndSlidesOut) {
    Clock.Ticks = 10000;
    // State 1 lasts for one call, which places the panel and notes the show time. The slide in is
    // 2, the stay 3, the start of the slide out 4, the slide out 5, and hidden 0.
    Form->BayState = 1;
    Form->AdvanceBay();
    EXPECT_EQ(Form->BayState, 2);
    EXPECT_FLOAT_EQ(Form->BayOffset, Form->BayTravel()) << "the first frame lies wholly left of the window";
    EXPECT_EQ(Form->BayShownAt, 10000u);
    EXPECT_EQ(Form->BayShowTime, 5000u);
    EXPECT_NEAR(FramesInBayState(), 30, 1) << "half a second at one frame per refresh";
    EXPECT_EQ(Form->BayState, 3);
    EXPECT_EQ(Form->BayOffset, 0);

    // Shown at 10000 for 5000, the panel is still up at exactly 15000. Only more than 5000 elapsed
    // ticks end the stay.
    Clock.Ticks = 15000;
    Form->AdvanceBay();
    EXPECT_EQ(Form->BayState, 3);
    Clock.Ticks = 15001;
    Form->AdvanceBay();
    EXPECT_EQ(Form->BayState, 4);
    Form->AdvanceBay();
    EXPECT_EQ(Form->BayState, 5);
    EXPECT_NEAR(FramesInBayState(), 30, 1);
    EXPECT_EQ(Form->BayState, 0);
    EXPECT_GT(Form->BayOffset, Form->BayTravel()) << "the last frame lies just outside the window";
    EXPECT_FALSE(Form->AdvanceBay()) << "hidden: nothing to draw";
}

TEST_F(PayloadBayTest, StepsFollowTheFrameTimeAndAnUnknownRefreshCountsAsSixty) {
    struct Case {
        int32_t refresh;
        float frameTime;
        int frames;
    };
    // Each row comes to half a second: 15 frames of 1/30 s, or 150 of 1/300 s even on an 85 Hz
    // display.
    const Case cases[] = {
        {60, 1.0f / 60, 30}, {60, 1.0f / 30, 15}, {0, 1.0f / 60, 30}, {85, 1.0f / 300, 150}};
    for (const Case& c : cases) {
        Form->RefreshRate = c.refresh;
        Form->FrameTime = c.frameTime;
        Form->BayState = 1;
        Form->AdvanceBay();
        EXPECT_NEAR(FramesInBayState(), c.frames, 1) << c.refresh << " Hz, " << c.frameTime << " s";
        EXPECT_TRUE(std::isfinite(Form->BayOffset));
    }
}

TEST_F(PayloadBayTest, TheShownTimeHoldsAfterDaysOfUptimeAndAcrossTheTicksWrap) {
    for (uint32_t start : {20000001u, 400000001u, 0xFFFFF000u}) {
        Form->BayState = 3;
        Form->BayShownAt = start;
        Form->BayShowTime = 1000;
        // Writing the shown time directly keeps the slide in out of the count. An elapsed 999 or
        // 1000 still holds the panel, and 1001 lets it go.
        Clock.Ticks = start + 999;
        Form->AdvanceBay();
        EXPECT_EQ(Form->BayState, 3) << start;
        Clock.Ticks = start + 1000;
        Form->AdvanceBay();
        EXPECT_EQ(Form->BayState, 3) << start;
        Clock.Ticks = start + 1001;
        Form->AdvanceBay();
        EXPECT_EQ(Form->BayState, 4) << start;
    }
}

TEST_F(PayloadBayTest, ASelectionWhileShownKeepsThePanelASecondFromThen) {
    Ship().Inventory.push_back(std::make_unique<TInventoryItem>(18, 8, 1));
    Ship().Inventory.push_back(std::make_unique<TInventoryItem>(19, 9, 3));
    Clock.Ticks = 1000;
    Form->BayState = 1;
    // This call notes tick 1000 and a stay of 5000, so without the selection the panel would hold
    // until 6000.
    Form->AdvanceBay();
    Form->BayState = 3;
    Clock.Ticks = 5500;
    Hold(7, true);
    Frame(1);
    Hold(7, false);
    EXPECT_EQ(Form->BayShownAt, Clock.Ticks);
    const uint32_t chosen = Clock.Ticks;
    // This is past the first deadline of 6000, so the panel can still be up only if the selection
    // restarted its time.
    Clock.Ticks = chosen + 1000;
    Form->AdvanceBay();
    EXPECT_EQ(Form->BayState, 3);
    Clock.Ticks = chosen + 1001;
    Form->AdvanceBay();
    EXPECT_EQ(Form->BayState, 4);
}

} // namespace
