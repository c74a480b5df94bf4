// The scroller's story and credits: lines the scroller can show as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(ScrollerText, FitsTheScrollerAndCreditsTheDevelopers) {
    std::ifstream f(std::string(MIRVOLAN_SOURCE_DIR) + "/tools/scroller/Scroller.txt", std::ios::binary);
    ASSERT_TRUE(f.good());
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last line would be lost without its line end";
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // The scroller keeps at most 113 lines; each is drawn 7.5 units high,
    // centred, and comes in at the near edge of the view, 115 units wide.
    EXPECT_LE(lines.size(), 113u);
    EXPECT_GE(lines.size(), 20u);
    bool credited = false;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 30u) << l;
        for (char c : l) EXPECT_TRUE(c >= 32 && c < 127) << "a byte the line cannot show in: " << l;
        if (l.find("the Mirvolan developers") != std::string::npos) credited = true;
    }
    EXPECT_TRUE(credited);
}

} // namespace
