#include "platform/LogSink.h"

#include <gtest/gtest.h>

using platform::TLogFileScope;
using platform::TMemoryLogSink;

// A line copied alone to standard error names the file it is about; the line
// itself, as the log keeps it, stays as it was written.
TEST(LogFileScope, TheInnermostFileIsNamedUnlessTheLineNamesItAlready) {
    EXPECT_EQ(platform::WithLogFile("WARNING: no scope"), "WARNING: no scope");
    TMemoryLogSink sink;
    {
        TLogFileScope script("/game/Meshes/sprites.txt");
        {
            TLogFileScope model("/game/Meshes/drone.wrl");
            EXPECT_EQ(platform::WithLogFile("WARNING: Texture \"x.bmp\" could not be loaded."),
                      "WARNING: Texture \"x.bmp\" could not be loaded. (file: /game/Meshes/drone.wrl)");
            EXPECT_EQ(
                platform::WithLogFile("WARNING: Model file \"/game/Meshes/drone.wrl\" holds no polygons"),
                "WARNING: Model file \"/game/Meshes/drone.wrl\" holds no polygons");
            sink.Log("Texture \"x.bmp\" could not be loaded.", 1);
        }
        EXPECT_EQ(platform::LogFileInScope(), "/game/Meshes/sprites.txt");
        sink.Log("Sprite Script Error -1010 (Line 316):", 2);
    }
    EXPECT_EQ(platform::LogFileInScope(), "");
    sink.Log("There have been errors loading the sprite script files.", 2);
    ASSERT_EQ(sink.Lines.size(), 3u);
    EXPECT_EQ(sink.Lines[0].Text, "Texture \"x.bmp\" could not be loaded.");
    EXPECT_EQ(sink.Lines[0].File, "/game/Meshes/drone.wrl");
    EXPECT_EQ(sink.Lines[1].File, "/game/Meshes/sprites.txt");
    EXPECT_EQ(sink.Lines[2].File, "");
}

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
