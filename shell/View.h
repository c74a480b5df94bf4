#pragma once
// The view of the game window: the overlay plane the screens and the head-up
// display are laid out on, which screen each game state paints, and where the
// on-screen message stands at a given moment.
#include <array>
#include <cstddef>
#include <cstdint>

// The overlay plane z = 0 as the overlay view sees it: 100 units are the
// window's full height whatever its size, and the centre is 0.
struct TOverlayRect {
    float Left = 0, Right = 0, Bottom = -50, Top = 50;
    float Width = 0, Height = 100;
};

// The overlay rectangle of a client area; a client area of no height is taken
// as one pixel high, so that nothing divides by zero.
TOverlayRect OverlayRectFor(int32_t ClientWidth, int32_t ClientHeight);
// The aspect ratio the projection uses, with the same rule for no height.
double AspectFor(int32_t ClientWidth, int32_t ClientHeight);

enum class TPaintScreen {
    SkyOnly,
    Title,
    LogoLeaving,
    TextScroller,
    KeyScreen,
    NewGame,
    GameOver,
    DifficultyMenu,
    PlayView,
};
TPaintScreen ScreenForState(uint8_t State);

// The message's first line: its lower edge Y and depth Z at T seconds after it
// began, for the times (end of the drop, end of the rest, end of the flight
// out). False once the message is over.
bool MessagePose(double T, const std::array<float, 3>& Times, float& Y, float& Z);
// The overlay x at which a line of Length characters starts, centred.
float MessageLineStart(size_t Length);
// Each character's cell on the overlay.
inline constexpr float MessageCharWidth = 2.5f;
inline constexpr float MessageLineHeight = 3.0f;
