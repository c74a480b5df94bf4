/*
 * Polls the first SDL joystick, or a substitute set through SetJoystick. SDL's joystick subsystem
 * starts at the first Read, and a failed start is tried again at the next. The device is opened,
 * dropped and reopened inside Read, so plugging and unplugging need no other call.
 */
#include "platform/Joystick.h"

#include <SDL.h>

namespace platform {
namespace {

class SdlJoystick : public IJoystick {
public:
    ~SdlJoystick() override {
        // The device is closed before the subsystem it belongs to shuts down.
        if (joystick_) SDL_JoystickClose(joystick_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool Read(TJoyState& state) override {
        state = TJoyState{};
        if (!initialised_) {
            initialised_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
            if (!initialised_) return false;
        }
        SDL_JoystickUpdate();
        if (joystick_ && !SDL_JoystickGetAttached(joystick_)) {
            SDL_JoystickClose(joystick_);
            joystick_ = nullptr;
        }
        if (!joystick_ && SDL_NumJoysticks() > 0) joystick_ = SDL_JoystickOpen(0);
        if (!joystick_) return false;
        auto axis = [this](int i) {
            // Shifts SDL's signed range to an unsigned one: -32768 gives 0, 0 gives 32768, 32767
            // gives 65535.
            return static_cast<uint32_t>(static_cast<int32_t>(SDL_JoystickGetAxis(joystick_, i)) + 32768);
        };
        if (SDL_JoystickNumAxes(joystick_) > 0) state.X = axis(0);
        if (SDL_JoystickNumAxes(joystick_) > 1) state.Y = axis(1);
        int buttons = SDL_JoystickNumButtons(joystick_);
        // The mask has 32 bits, so further buttons are ignored; a shift by 32 would be undefined.
        for (int i = 0; i < buttons && i < 32; ++i)
            if (SDL_JoystickGetButton(joystick_, i)) state.Buttons |= 1u << i;
        return true;
    }

private:
    bool initialised_ = false;
    SDL_Joystick* joystick_ = nullptr;
};

IJoystick* installed = nullptr;

} // namespace

IJoystick& Joystick() {
    static SdlJoystick real;
    return installed ? *installed : real;
}

void SetJoystick(IJoystick* joystick) { installed = joystick; }

} // namespace platform
