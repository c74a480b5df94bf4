// The scroller's lines as the attract sequence decodes them, and the TrueType
// quad's span, which need no window.
#include "assets/TrueType.h"
#include "shell/VexaStrings.h"
#include "tests/support/GameFormFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The size is passed along with the text, so the decoder needs no terminator. 113 is the line
// limit, and the answer is the number of lines completed.
int32_t Decode(const std::string& text, std::vector<std::string>& lines, size_t start = 0) {
    return DecodeScrollLines(reinterpret_cast<const uint8_t*>(text.data()), text.size(), start, 113, lines);
}

TEST(ScrollLines, CarriageReturnsEndLinesAndNothingElseDoes) {
    std::vector<std::string> lines;
    EXPECT_EQ(Decode("no line end at all", lines), 0);
    // The list is filled out to the limit even when no line was found, so the count, not the
    // list's size, tells how many lines are real.
    EXPECT_EQ(lines.size(), 113u);

    EXPECT_EQ(Decode("one\rtwo\n\r\rtail", lines), 3);
    EXPECT_EQ(lines[0], "one");
    EXPECT_EQ(lines[1], "two\n") << "a line feed is a character of its line";
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "") << "text after the last carriage return makes no line";

    // Offset 5 steps over the four letters of "skip" and its carriage return.
    EXPECT_EQ(Decode("skip\rkeep\r", lines, 5), 1) << "the walk begins at the start offset";
    EXPECT_EQ(lines[0], "keep");

    std::string many;
    // 120 lines go in and 113 come out, so the last one kept has index 112 and the other seven are
    // dropped.
    for (int i = 0; i < 120; ++i) many += "line " + std::to_string(i) + "\r";
    EXPECT_EQ(Decode(many, lines), 113);
    EXPECT_EQ(lines[112], "line 112");
}

// The text the build stores is tools/scroller/Scroller.txt, line for line.
TEST(ScrollLines, TheGamesTextIsTheScrollerFile) {
    // Binary mode keeps the bytes as they are. The file's lines end in line feeds, while the
    // stored block uses carriage returns, so the two are compared line by line.
    std::ifstream f(std::string(MIRVOLAN_SOURCE_DIR) + "/tools/scroller/Scroller.txt", std::ios::binary);
    std::vector<std::string> expected;
    for (std::string line; std::getline(f, line);) expected.push_back(line);
    ASSERT_GT(expected.size(), 20u);
    std::vector<std::string> lines;
    const int32_t n =
        DecodeScrollLines(ScrollerBlock, ScrollerBlockSize, ScrollerStartOffset, ScrollerLineLimit, lines);
    // The counts must agree before the loop, which indexes both lists by the file's length.
    ASSERT_EQ(n, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
}

class DecodeTest : public testsupport::GameFormFixture {};

TEST_F(DecodeTest, EachAttractCycleReplacesTheLines) {
    // The old entry would stay in front, and the size would pass 113, if decoding appended.
    Form->ScrollLines = {"old"};
    Form->Decode();
    EXPECT_GT(Form->ScrollLineCount, 20);
    EXPECT_EQ(Form->ScrollLines.size(), 113u);
    EXPECT_EQ(Form->ScrollLines[0], "THE MIRVOLAN WAR");
}

TEST(TitleLine, NamesBothFireKeysOrTheOneTheyShare) {
    EXPECT_EQ(TitleFireLine("Ctrl key", "Ctrl key"), "1) Press fire (Ctrl key) to start");
    EXPECT_EQ(TitleFireLine("A", "Ctrl key"), "1) Press fire (A or Ctrl key) to start");
}

TEST(TextQuad, WidthFollowsTheLinesShapeCentredOrFromItsStart) {
    TTextTexture t;
    t.TextWidth = 300;
    t.TextHeight = 60;
    float x0 = 0, x1 = 0;
    // The width is the height times the texture's proportions: 2 x 300 / 60 = 10. Centred on 0
    // that spans -5 to 5, and started at 3 it spans 3 to 13.
    TTrueTypeFontRenderer::QuadSpan(t, true, 0, 2, x0, x1);
    EXPECT_FLOAT_EQ(x0, -5);
    EXPECT_FLOAT_EQ(x1, 5);
    TTrueTypeFontRenderer::QuadSpan(t, false, 3, 2, x0, x1);
    EXPECT_FLOAT_EQ(x0, 3);
    EXPECT_FLOAT_EQ(x1, 13);
    t.TextWidth = 0;
    TTrueTypeFontRenderer::QuadSpan(t, true, 7, 2, x0, x1);
    EXPECT_FLOAT_EQ(x0, 7) << "an empty line is a quad of no width";
    EXPECT_FLOAT_EQ(x1, 7);
}

} // namespace
