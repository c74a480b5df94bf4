#include "platform/LogSink.h"

#include <gtest/gtest.h>

using platform::TMemoryLogSink;

// The memory sink stands in for the status window before it exists and in
// tests, so it counts as the window does.
TEST(MemoryLogSink, CountsWarningsAndFatalsLikeTheStatusWindow) {
    TMemoryLogSink sink;
    EXPECT_EQ(sink.Log("step", 0), 0);
    EXPECT_EQ(sink.Log("missing sound", 1), 1);
    sink.AppendToLine(0, "[DONE]", 2);
    sink.AppendToLine(0, "!", 7); // other levels join without the spaces and count nothing
    sink.AppendToLine(5, "[DONE]", 1);
    sink.AppendToLine(-1, "[DONE]", 2);
    ASSERT_EQ(sink.Lines.size(), 2u);
    EXPECT_EQ(sink.Lines[0].Text, "step  [DONE]!");
    EXPECT_EQ(sink.Lines[1].Text, "missing sound");
    EXPECT_EQ(sink.WarningCount(), 2) << "a missing line still counts";
    EXPECT_EQ(sink.FatalCount(), 2);
}
