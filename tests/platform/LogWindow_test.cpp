/*
 * Checks two pieces of text handling for the log window: turning a filter split by bars into the
 * form FLTK takes, and keeping one entry per line in the fake window.
 */
#include "platform/LogWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(FltkFilter, PairsBecomeTabSeparatedLines) {
    struct Case {
        const char* In;
        const char* Out;
    };
    const Case cases[] = {
        {"Text Files|*.txt", "Text Files\t*.txt"},
        {"Text Files|*.txt|All Files|*", "Text Files\t*.txt\nAll Files\t*"},
        {"Text Files|*.txt|dangling", "Text Files\t*.txt"}, // a description without a pattern is dropped
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::FltkFilter(c.In), c.Out) << c.In;
}

TEST(FakeLogWindow, ReplacingALineWithABreakInsertsTheRest) {
    platform::TFakeLogWindow view;
    view.AppendLine("a");
    view.AppendLine("b\nc");
    // The lines are now a, b, c, since the break split the second append. Index 9 is past the end,
    // so that replacement changes nothing.
    view.ReplaceLine(0, "a1\na2");
    view.ReplaceLine(9, "ignored");
    EXPECT_EQ(view.Lines, (std::vector<std::string>{"a1", "a2", "b", "c"}));
    EXPECT_EQ(view.Text(), "a1\na2\nb\nc");
}

} // namespace
