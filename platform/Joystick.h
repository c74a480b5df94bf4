#pragma once
// The first joystick: two axes mapped to 0..65535 (centre 32768) and a button mask.
#include <cstdint>

namespace platform {

struct TJoyState {
    uint32_t X = 32768;
    uint32_t Y = 32768;
    uint32_t Buttons = 0; // bit 0 is button 1
};

class IJoystick {
public:
    virtual ~IJoystick() = default;
    // False when no joystick is attached; the state is then centred with no buttons.
    virtual bool Read(TJoyState& state) = 0;
};

IJoystick& Joystick();
// Installs a joystick (not owned); nullptr restores the real one.
void SetJoystick(IJoystick* joystick);

class TFakeJoystick : public IJoystick {
public:
    bool Attached = true;
    TJoyState State;
    bool Read(TJoyState& state) override {
        state = Attached ? State : TJoyState{};
        return Attached;
    }
};

} // namespace platform
