#pragma once
// The game form on a window with no screen, driven by a fake clock in fixed
// steps, with the key table and a fake joystick under the test's control and a
// recording mixer in place of the sound device.
#include "frame/DispMode.h"
#include "platform/Clock.h"
#include "platform/Joystick.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "tests/support/GameFolder.h"
#include "tests/support/RecordingMixer.h"
#include "world/Objects.h"
#include "tests/support/GlobalsGuard.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class GameFormFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TGameState& World() { return *Form->GameState; }
    TShip& Ship() { return *Form->GameState->Ship; }
    uint8_t State() { return World().State; }
    // One frame of the given length.
    void Frame(double ms);
    // From the title through a new game into the first level's play.
    void StartGame();
    // A new ship on the world as a new game sets it up, without the frames:
    // the world is in play and the game camera looks at the ship.
    void StartPlayingHere();
    // Holds or lets go the key bound to an action (0 Forwards .. 7 Payload Select).
    void Hold(int action, bool down);
    // Gives the ship the fixture's named sounds, which the recording mixer names.
    void FitShipSounds();

    GameFolder Folder;
    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::TMemoryLogSink& Log = Globals.Log;
    platform::TRecordingNotifier& Notices = Globals.Notices;
    platform::FakeClock& Clock = Globals.Clock;
    platform::TFakeJoystick& Joystick = Globals.Joystick;
    platform::TNullWindow Window;
    TDotDispModeDlg Choices;
    std::unique_ptr<TGameForm> Form;
    RecordingMixer* Mixer = nullptr; // owned by the world
    TGameSound SingleLaser = NamedSound("L1_SingleLaser"), DualLaser = NamedSound("L1_DualLaser"),
               Spread = NamedSound("L1_Spread"), Hit = NamedSound("WeaponHit"), Crunch = NamedSound("crunch"),
               Missile = NamedSound("missile"), Mine = NamedSound("mine"), Keypress = NamedSound("Keypress");
};

} // namespace testsupport
