#pragma once
// The key-state table, indexed by Windows virtual-key code. The game's key
// bindings are stored as those codes in the settings file, so the table keeps
// them; the window feeds it from its key events and tests write it directly.
#include <array>
#include <cstdint>

namespace platform {

class TKeyTable {
public:
    // Records a key going down or up. The generic Shift, Ctrl and Alt codes
    // (16, 17, 18) follow their left and right keys (160 to 165): either side down
    // holds the generic code down.
    void SetKey(int32_t vk, bool down);
    // Windows' asynchronous key state: bit 15 while the key is down, bit 0 when
    // it went down since the previous question about it (that bit is then cleared).
    int16_t GetAsyncKeyState(int32_t vk);
    bool IsDown(int32_t vk) const;
    // Lets every key go, as when the window loses the keyboard.
    void ReleaseAll();
    // Forgets the presses nobody has asked about yet; keys held stay down.
    void ForgetPresses();

private:
    void Store(int32_t vk, bool down);
    std::array<bool, 256> down_{};
    std::array<bool, 256> pressed_{};
};

// The one table of the program.
TKeyTable& Keys();

} // namespace platform
