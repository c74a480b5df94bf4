/*
 * Pins what the text helpers promise: numbers that read the same under a comma locale, a
 * converting form that reports failure by its result beside one that throws, case folding limited
 * to ASCII, and printf-style output. The tests share nothing but the process-wide locale, which
 * the first one changes and sets to "C" again.
 */
#include "platform/Text.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

TEST(Text, NumbersReadWithADotWhateverTheLocale) {
    // The value is 1e-401 here and 1e399 in the next line, outside the Double range although the
    // exponent written is absent or small.
    const std::string tinyFraction = "0." + std::string(400, '0') + "1";
    const std::string hugeMantissa = "1" + std::string(400, '0') + "e-1";
    const struct {
        std::string text;
        double value;
    } good[] = {{"1.5", 1.5},
                {"-2", -2},
                {" +3.25 ", 3.25},
                {".5", 0.5},
                {"5.", 5},
                {"1e3", 1000},
                {"-1.5E-2", -0.015},
                {"0", 0},
                {"\t42\r\n", 42},
                // Beyond the Double range: the limit on the side the number lies.
                {"1e400", HUGE_VAL},
                {"-1e400", -HUGE_VAL},
                {"1e-400", 0},
                {"-1e-400", -0.0},
                {tinyFraction, 0},
                {"-" + tinyFraction + "e-5", -0.0},
                {hugeMantissa, HUGE_VAL},
                {"0.001e99999999999999999999", HUGE_VAL},
                {"1000e-99999999999999999999", 0}};
    // A comma locale must not change how data files read.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& c : good) {
        double v = -999;
        EXPECT_TRUE(TryStrToFloat(c.text, v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        // Equality takes 0.0 and -0.0 as the same, so the sign of an underflowed negative needs
        // its own check.
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    }
    // setlocale answers null when the locale is not installed and changes nothing; the cases then
    // ran under the locale already in force.
    if (old) std::setlocale(LC_NUMERIC, "C");
}

TEST(Text, TextsThatAreNoNumberRaiseTheConversionError) {
    for (const char* bad : {"", " ", "1,5", "abc", "1.2.3", "e5", "1e", "--1", "0x10", "inf", "nan", "1 2", "."}) {
        double v = 7;
        EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
        EXPECT_EQ(v, 7) << "value untouched on failure: " << bad;
        EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
    }
}

TEST(Text, IntegersAcceptOnlyWholeNumbersInRange) {
    EXPECT_EQ(StrToInt(" 17 "), 17);
    EXPECT_EQ(StrToInt("-4"), -4);
    for (const char* bad : {"1.0", "9999999999", "x", ""}) EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
}

TEST(Text, UpperCaseTouchesOnlyAsciiLetters) {
    // The hex escape ends before the x, which is no hex digit, so byte E9 stays while the letter
    // after it changes.
    EXPECT_EQ(UpperCase("raven3_\xe9x"), "RAVEN3_\xe9X");
    EXPECT_TRUE(SameText("Meshes", "MESHES"));
    EXPECT_FALSE(SameText("Mesh", "Meshes"));
    EXPECT_FALSE(SameText("caf\xe9", "CAF\xc9")) << "only ASCII letters have a case";
    EXPECT_TRUE(SameText("", ""));
}

TEST(Text, FormatFillsPrintfStyle) { EXPECT_EQ(Format("Mirvolan -- %.0f fps", 49.6), "Mirvolan -- 50 fps"); }
