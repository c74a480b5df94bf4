#pragma once
// The game shell's fixed texts, and the scroller's story and credits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::array<const char*, 8> ActionNames = {
    "Forwards", "Backwards", "Left", "Right", "Primary Fire", "Secondary Fire", "Tertiary Fire", "Payload Select"};

inline constexpr std::array<const char*, 4> DifficultyNames = {"I'm too scared", "I'm only human", "Bring it on",
                                                                "I am INVINCIBLE!"};

inline constexpr std::array<const char*, 7> TitleLines = {"Instructions",
                                                           "1) Press fire to start",
                                                           "2) Destroy aliens",
                                                           "",
                                                           "Use Keyboard or Joystick",
                                                           "Press F1 to view or change keyboard controls",
                                                           "Press Escape to exit"};

// The settings keys of the eight actions in the section "Keys", in KeyBindings order.
inline constexpr std::array<const char*, 8> KeySettingNames = {
    "Forwards",    "Backwards",     "Left",         "Right",
    "PrimaryFire", "SecondaryFire", "TertiaryFire", "PayloadSelect"};

// The scroller's text as the build stores it (made from tools/scroller/Scroller.txt):
// every line ends in a carriage return; the scroller keeps at most ScrollerLineLimit lines.
extern const uint8_t* const ScrollerBlock;
extern const size_t ScrollerBlockSize;
inline constexpr size_t ScrollerStartOffset = 0;
inline constexpr int32_t ScrollerLineLimit = 113;

// Splits a stored block into the scroller's lines from Start on: a carriage
// return ends a line, every other byte (a line feed too) belongs to it, and
// text after the last carriage return makes no line. Lines gets Limit entries;
// answers how many of them are lines, at most Limit.
int32_t DecodeScrollLines(const uint8_t* Block, size_t Size, size_t Start, int32_t Limit,
                          std::vector<std::string>& Lines);

// The title's line 1 for the names of the keys bound to primary and secondary fire.
std::string TitleFireLine(const std::string& Primary, const std::string& Secondary);
