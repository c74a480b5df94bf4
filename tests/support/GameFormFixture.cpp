/*
 * Builds the game form for each test and drives it by hand: a frame moves the fake clock forward,
 * then runs the form's idle handler once. StartGame reaches play through timed frames and asserts
 * the state on the way, while StartPlayingHere sets the state and camera itself. Both clear the
 * mixer's record last, so start-up sounds stay out of a test's counts.
 */
#include "tests/support/GameFormFixture.h"

#include "frame/DotUtils.h"
#include "platform/Keyboard.h"
#include "sprites/SpriteScripter.h"

namespace testsupport {

void GameFormFixture::SetUp() {
    Form = std::make_unique<TGameForm>(Window, Choices, Folder.Path());
    auto mixer = std::make_unique<RecordingMixer>();
    // Kept before the move below, which leaves the local pointer null.
    Mixer = mixer.get();
    Form->GameState->Mixer = std::move(mixer);
    Shell().KeypressSound = &Keypress;
}

void GameFormFixture::TearDown() {
    Form.reset();
}

void GameFormFixture::Frame(double ms) {
    Clock.Advance(ms);
    bool done = true;
    Form->AppEventsIdle(done);
}

void GameFormFixture::StartGame() {
    Frame(10); // attract set-up and title
    Form->NewGame();
    ASSERT_EQ(State(), NewGameScreen);
    Frame(2001);
    ASSERT_EQ(State(), Playing);
    FitShipSounds();
    Mixer->Played.clear();
}

void GameFormFixture::StartPlayingHere() {
    Frame(10);
    Form->NewGame();
    FitShipSounds();
    TShip& ship = Ship();
    World().SetState(Playing);
    // The camera sits 10 behind the ship in z: an anchor at z 50 puts it at 40.
    World().CameraPos = {0, ship.Anchor.y + World().CameraHeight, ship.Anchor.z - 10};
    World().ComputeViewVolume(World().CameraPos, World().CameraPitch);
    Mixer->Played.clear();
}

void GameFormFixture::FitShipSounds() {
    TShip& ship = Ship();
    ship.SingleLaserSound = &SingleLaser;
    ship.DualLaserSound = &DualLaser;
    ship.SpreadSound = &Spread;
    ship.HitSound = &Hit;
    ship.CrunchSound = &Crunch;
    ship.MissileSound = &Missile;
    ship.MineSound = &Mine;
}

void GameFormFixture::Hold(int action, bool down) {
    platform::Keys().SetKey(Shell().KeyBindings[static_cast<size_t>(action)], down);
}

} // namespace testsupport
