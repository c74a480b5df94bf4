// The view test that lets the scenery pass skip pieces the camera cannot see:
// a box counts as outside only when all of it lies beyond one plane.
#include "world/Scenery.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The game's projection for a 4:3 window: 60 degrees high, near 1, far 700, in column order.
std::array<float, 16> GameProjection() {
    const float f = 1 / std::tan(30.0f * 3.14159265f / 180), aspect = 4.0f / 3, n = 1, fa = 700;
    return {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (n - fa), -1, 0, 0, 2 * fa * n / (n - fa), 0};
}

std::array<float, 16> Translation(float x, float y, float z) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

} // namespace

TEST(BoxOutsideView, OnlyABoxWhollyBeyondOnePlaneIsOutside) {
    struct Case {
        const char* What;
        std::array<float, 3> Lo, Hi;
        std::array<float, 16> ModelView;
        bool Outside;
    };
    const auto none = Translation(0, 0, 0);
    const Case cases[] = {
        {"ahead", {-1, -1, -11}, {1, 1, -9}, none, false},
        {"behind the camera", {-1, -1, 9}, {1, 1, 11}, none, true},
        {"beyond the far plane", {-1, -1, -802}, {1, 1, -800}, none, true},
        {"across the far plane", {-1, -1, -710}, {1, 1, -690}, none, false},
        {"off to the left", {-1001, -1, -11}, {-999, 1, -9}, none, true},
        {"off to the right", {999, -1, -11}, {1001, 1, -9}, none, true},
        {"above", {-1, 99, -11}, {1, 101, -9}, none, true},
        {"across the near plane", {-1, -1, -3}, {1, 1, 3}, none, false},
        {"around the camera", {-500, -500, -500}, {500, 500, 500}, none, false},
        {"a unit box moved ahead", {-1, -1, -1}, {1, 1, 1}, Translation(0, 0, -50), false},
        {"a unit box moved behind", {-1, -1, -1}, {1, 1, 1}, Translation(0, 0, 50), true},
        // Corners outside different planes: the box spans the view between them.
        {"wider than the view", {-1000, -1, -11}, {1000, 1, -9}, none, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxOutsideView(c.Lo, c.Hi, c.ModelView, GameProjection()), c.Outside) << c.What;
}
