#pragma once
// What the player asks of the game in one frame, whatever the keys or the stick
// said. Polling fills one a frame (the thresholds of the stick and the latches of
// the menu live there); the ship's steering, the menus and firing read only this,
// so a test or a replay can drive the game by handing commands in.
#include <cstdint>

struct TInputCommand {
    int8_t Steer = 0; // +1 forwards, -1 backwards, 0 neither
    int8_t Roll = 0;  // +1 right, -1 left, 0 neither: the ship banks into a side move
    // Held this frame; the shell sees presses and releases by comparing frames.
    bool PrimaryFire = false;
    bool SecondaryFire = false;
    bool TertiaryFire = false;
    bool PayloadSelect = false;
    // One step a press: the polling's latches let a held key or stick step once.
    bool MenuUp = false;
    bool MenuDown = false;
    bool MenuFire = false; // held: either fire key or any stick button
};
