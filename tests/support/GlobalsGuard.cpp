/*
 * Swaps the program's global services and shell variables for a guard's own while it lives. The
 * initialiser list saves the old state before the constructor body installs anything, and the
 * destructor puts it back. Services are saved as bare pointers, so those found at construction
 * must outlive the guard.
 */
#include "tests/support/GlobalsGuard.h"

#include "frame/DotUtils.h"
#include "platform/Keyboard.h"
#include "platform/Random.h"

#include <utility>

namespace testsupport {

GlobalsGuard::GlobalsGuard(uint64_t seed)
    : savedLog_(&platform::LogSink()), savedNotifier_(&platform::Notifier()), savedClock_(&platform::Clock()),
      savedJoystick_(&platform::Joystick()), savedDisplay_(&platform::Display()), savedSeed_(platform::Rng().Seed()), savedShell_(std::move(Shell())),
      savedPowerUps_(TPowerUpData) {
    platform::SetLogSink(&Log);
    platform::SetNotifier(&Notices);
    platform::SetClock(&Clock);
    platform::SetJoystick(&Joystick);
    InitFrameTimer(); // the frame timer reads the clock just installed
    platform::Keys().ReleaseAll();
    platform::Rng().SetSeed(seed);
    Shell() = TShellGlobals{};
}

GlobalsGuard::~GlobalsGuard() {
    TPowerUpData = savedPowerUps_;
    Shell() = std::move(savedShell_);
    platform::Rng().SetSeed(savedSeed_);
    // Keys are not saved: one held before the guard was made comes back released.
    platform::Keys().ReleaseAll();
    platform::SetDisplay(savedDisplay_);
    platform::SetJoystick(savedJoystick_);
    platform::SetClock(savedClock_);
    // Must follow the clock's return, or the timer would start from the fake one.
    InitFrameTimer();
    platform::SetNotifier(savedNotifier_);
    platform::SetLogSink(savedLog_);
}

} // namespace testsupport
