#pragma once
// One guard for everything a test reaches through the program's globals: it
// installs the fakes (log sink, notifier, clock, joystick), lets every key go,
// seeds the random generator and gives the shell fresh module variables; when it
// goes it puts back every one of them as it found them, however the test ended.
// The display is only put back: a test that needs a fake one sets its own.
// A fixture holds one as its first member (so it outlives what the fixture
// builds on it); guards nest, each restoring what the outer one installed.
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Joystick.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "shell/Main.h"
#include "world/typedefs.h"

#include <cstdint>

namespace testsupport {

// The generator's state at program start: each test begins where a fresh run would.
inline constexpr uint64_t kFreshSeed = 0x853c49e6748fea9bULL;

class GlobalsGuard {
public:
    explicit GlobalsGuard(uint64_t seed = kFreshSeed);
    ~GlobalsGuard();
    GlobalsGuard(const GlobalsGuard&) = delete;
    GlobalsGuard& operator=(const GlobalsGuard&) = delete;

    platform::TMemoryLogSink Log;
    platform::TRecordingNotifier Notices;
    platform::FakeClock Clock;
    platform::TFakeJoystick Joystick;

private:
    platform::ILogSink* savedLog_;
    platform::INotifier* savedNotifier_;
    platform::IClock* savedClock_;
    platform::IJoystick* savedJoystick_;
    platform::IDisplay* savedDisplay_;
    uint64_t savedSeed_;
    TShellGlobals savedShell_;
    // The game form writes the power-up table's first levels and display objects.
    decltype(TPowerUpData) savedPowerUps_;
};

} // namespace testsupport
