/*
 * Keeps two flags for each key code: whether it is down, and whether it went down since last asked
 * about. Changes pass through Store, which ignores codes outside 0 to 255.
 */
#include "platform/Keyboard.h"

namespace platform {

namespace {
bool InRange(int32_t vk) { return vk >= 0 && vk < 256; }
} // namespace

void TKeyTable::Store(int32_t vk, bool down) {
    if (!InRange(vk)) return;
    // Only a change from up to down counts as a press, so repeated down events for a held key add
    // none.
    if (down && !down_[vk]) pressed_[vk] = true;
    down_[vk] = down;
}

void TKeyTable::SetKey(int32_t vk, bool down) {
    Store(vk, down);
    // Left/right pairs of the modifiers and their generic code.
    static constexpr int32_t pairs[3][3] = {{160, 161, 16}, {162, 163, 17}, {164, 165, 18}};
    for (const auto& p : pairs) {
        // With 160 and 161 both held, releasing 160 leaves 16 down until 161 goes up too.
        if (vk == p[0] || vk == p[1]) Store(p[2], down_[p[0]] || down_[p[1]]);
    }
}

int16_t TKeyTable::GetAsyncKeyState(int32_t vk) {
    if (!InRange(vk)) return 0;
    uint16_t result = down_[vk] ? 0x8000u : 0u;
    if (pressed_[vk]) result |= 1u;
    pressed_[vk] = false;
    return static_cast<int16_t>(result);
}

bool TKeyTable::IsDown(int32_t vk) const { return InRange(vk) && down_[vk]; }

void TKeyTable::ReleaseAll() {
    down_.fill(false);
    pressed_.fill(false);
}

void TKeyTable::ForgetPresses() { pressed_.fill(false); }

TKeyTable& Keys() {
    static TKeyTable table;
    return table;
}

} // namespace platform
