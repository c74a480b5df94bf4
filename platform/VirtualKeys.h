#pragma once
// Windows virtual-key codes for SDL's keys: the settings file stores bindings as
// those codes, so they stay the codes the game speaks.
#include <cstdint>

namespace platform {

// The table code of a key (left and right modifiers apart: 160 to 165), or 0
// when the key has no code. Takes an SDL keycode and scancode.
int32_t VirtualKeyFor(int32_t sdlKeycode, int32_t sdlScancode);
// The code a key event reports: the generic 16, 17, 18 for the modifiers.
int32_t EventKeyFor(int32_t tableCode);

} // namespace platform
