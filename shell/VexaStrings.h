#pragma once
// The game shell's fixed texts.
#include <array>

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
