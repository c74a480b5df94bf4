/*
 * Checks how keys, the joystick and ready-made commands steer the ship, fire its weapons and work
 * the menus. The devices are polled into a TInputCommand, ApplyCommand carries one out, and a
 * CommandSource can take the place of the devices in the frame loop. The first fixture starts a
 * game and mostly calls the polling by itself, so the ship's own movement, which runs down the
 * cannon's cool-down, does not happen between polls. The second begins on the title and mostly
 * runs whole frames. Many actions count once per press, so a test polls with the key up before it
 * presses again.
 */
#include "tests/support/GameFormFixture.h"

#include "platform/Keyboard.h"
#include "sprites/SpriteScripter.h"

using testsupport::GameFormFixture;

namespace {

// The order is that of Shell().KeyBindings, which these values index: SecondaryFire is 5, the
// entry rebound in SetUp. A value put in the middle would shift every action after it to another
// key.
enum { Forwards, Backwards, Left, Right, PrimaryFire, SecondaryFire, TertiaryFire, PayloadSelect };

class InputTest : public GameFormFixture {
protected:
    void SetUp() override {
        GameFormFixture::SetUp();
        // Separate keys for the two fire actions, so each can be held alone.
        Shell().KeyBindings[SecondaryFire] = 'X';
        StartPlayingHere();
    }
    // One look at the input with dt in seconds, without a frame around it. A test that needs the
    // clock or a cool-down to move has to set it by hand.
    void Poll(float dt = 0.01f) { Form->ProcessKeyboard(dt); }
    // Polls while the condition holds; answers the seconds it took.
    template <typename While> double PollWhile(While condition, float dt = 0.01f, double limit = 10) {
        // The condition is tested before each poll, so one that is false from the start gives 0.
        // One that never turns false gives about 10 after some 1000 polls, which fails the
        // caller's tolerance instead of hanging the run.
        double t = 0;
        while (condition() && t < limit) {
            Poll(dt);
            t += dt;
        }
        return t;
    }
    size_t Count(uint8_t kind) {
        // Missiles, nukes and other weapons that are not a TLaser fail the cast and are left out,
        // whatever kind is asked for.
        size_t n = 0;
        for (const auto& w : World().PlayerWeapons)
            if (auto* b = dynamic_cast<TLaser*>(w.get())) n += b->Kind == kind;
        return n;
    }
};

} // namespace

TEST_F(InputTest, ForwardSteeringAcceleratesStopsAtTheLimitAndEasesOff) {
    TShip& ship = Ship();
    // The times below rest on this limit: 80 at 320 a second is 0.25 s or 25 polls, and 80 at 240
    // a second is a third of a second. The tolerance of 0.011 s allows for one poll of 0.01 s more
    // or less.
    ASSERT_EQ(ship.MaxSpeed, 80);
    Hold(Forwards, true);
    EXPECT_NEAR(PollWhile([&] { return Form->ForwardVelocity < 80; }), 0.25, 0.011)
        << "320 a second to the limit";
    EXPECT_EQ(ship.ThrustForward, 1);
    Poll();
    EXPECT_EQ(Form->ForwardVelocity, 80);
    Hold(Forwards, false);
    EXPECT_NEAR(PollWhile([&] { return Form->ForwardVelocity > 0; }), 1.0 / 3, 0.011)
        << "240 a second to rest";
    // Each poll takes off 2.4, so 33 polls leave 0.8 and the 34th would go to -1.6 if the speed
    // were not stopped at 0.
    EXPECT_EQ(Form->ForwardVelocity, 0) << "not past it";
    EXPECT_EQ(ship.ThrustForward, 0);

    // Two seconds are enough to cross the reach of 120: the run-up of 0.25 s covers about 10 and
    // the other 1.75 s at 80 would cover 140. The position must be exactly the limit, and the
    // speed is dropped there too.
    Hold(Forwards, true);
    for (int i = 0; i < 200; ++i) Poll();
    EXPECT_EQ(ship.Position.z, ship.Anchor.z + 120) << "held at the front of the anchor's reach";
    EXPECT_EQ(Form->ForwardVelocity, 0);
    Hold(Forwards, false);

    Hold(Backwards, true);
    for (int i = 0; i < 300; ++i) Poll();
    EXPECT_EQ(ship.Position.z, ship.Anchor.z);
    EXPECT_EQ(Form->ForwardVelocity, 0);
    // The thrust flag follows the held input, not the speed: it stays 1 although the ship stands
    // still at the rear limit.
    EXPECT_EQ(ship.ThrustBack, 1);
}

TEST_F(InputTest, SideSteeringRollsAndSwingsTheCameraWithinLimits) {
    TShip& ship = Ship();
    Form->SideSwing = 30;
    // Both start at their rest values and keep the extreme of all polls, so a swing or roll that
    // overshoots for a moment and then comes back is caught as well.
    float lowestYaw = 180, highestRoll = 0;
    Hold(Right, true);
    for (int i = 0; i < 300; ++i) {
        Poll();
        lowestYaw = std::min(lowestYaw, World().CameraYaw);
        highestRoll = std::max(highestRoll, ship.Sprite->Variables[2]);
    }
    EXPECT_EQ(lowestYaw, 150) << "no lower than 180 - side swing";
    EXPECT_EQ(highestRoll, 45);
    EXPECT_LT(ship.Position.x, 0) << "the Right input moves toward smaller x";
    float left = 0, right = 0;
    // The width of the play area depends on the depth, so it is asked for at the ship's own z. The
    // ship does not move forwards or back in this test, which is why the same right edge still
    // holds for the Left half below.
    World().PlayfieldXRange(ship.Position.z, left, right);
    EXPECT_EQ(ship.Position.x, left) << "stopped at the play area's edge";
    EXPECT_EQ(Form->SideVelocity, 0);
    // Holds the key code bound to the side being steered, not the action's index, and 0 when
    // neither side is held.
    EXPECT_EQ(World().SideHoldKey, Shell().KeyBindings[Right]);
    Hold(Right, false);
    for (int i = 0; i < 300; ++i) Poll();
    EXPECT_EQ(World().CameraYaw, 180) << "back exactly";
    EXPECT_EQ(ship.Sprite->Variables[2], 0);
    EXPECT_EQ(World().SideHoldKey, 0);

    Hold(Left, true);
    float highestYaw = 180, lowestRoll = 0;
    for (int i = 0; i < 300; ++i) {
        Poll();
        highestYaw = std::max(highestYaw, World().CameraYaw);
        lowestRoll = std::min(lowestRoll, ship.Sprite->Variables[2]);
    }
    EXPECT_EQ(highestYaw, 210);
    EXPECT_EQ(lowestRoll, -45);
    EXPECT_EQ(ship.Position.x, right);
}

TEST_F(InputTest, TheCameraSwingsOnlyAfterAFifthOfASecond) {
    Form->SideSwing = 10;
    Hold(Left, true);
    // Twenty polls of 0.01 s make 0.2 s, which is not yet past the delay. Two more polls take the
    // time clearly beyond it, whatever the rounding of the summed hundredths.
    for (int i = 0; i < 20; ++i) Poll();
    EXPECT_EQ(World().CameraYaw, 180);
    Poll();
    Poll();
    EXPECT_GT(World().CameraYaw, 180);
    Hold(Left, false);
    Form->SideSwing = 0;
    // Two seconds with the side free bring the camera home first; what was left of the first swing
    // would otherwise spoil the check for exactly 180.
    for (int i = 0; i < 200; ++i) Poll();
    Hold(Left, true);
    for (int i = 0; i < 100; ++i) Poll();
    EXPECT_EQ(World().CameraYaw, 180) << "no swing when tracking is off";
}

TEST_F(InputTest, TheCameraSwingsBackFasterTheLongerTheSideIsFree) {
    Form->SideSwing = 30;
    Hold(Right, true);
    for (int i = 0; i < 300; ++i) Poll();
    // The figures below are counted from this angle, so the test stops here if the full swing of
    // 30 degrees was not reached.
    ASSERT_EQ(World().CameraYaw, 150);
    Hold(Right, false);
    // Free for t seconds, the camera turns back by 2 * 80 * t degrees a second:
    // 0.016 degrees after the first 0.01 s poll, 0.016 * n(n+1)/2 after n polls.
    Poll();
    EXPECT_NEAR(World().CameraYaw, 150.016f, 1e-4f);
    for (int i = 1; i < 60; ++i) Poll();
    // The sum for 60 polls is 0.016 * 1830 = 29.28 degrees, so the camera stands at 179.28.
    EXPECT_NEAR(World().CameraYaw, 150 + 0.016f * 60 * 61 / 2, 0.01f) << "still on its way after 60 polls";
    EXPECT_LT(World().CameraYaw, 180);
    // This poll's step is 0.016 * 61 = 0.976 degrees with 0.72 left to go, so without a stop at
    // 180 the camera would end at 180.256.
    Poll();
    EXPECT_EQ(World().CameraYaw, 180) << "home on the 61st, not past it";
    // The swing toward the other side mirrors it.
    Hold(Left, true);
    for (int i = 0; i < 300; ++i) Poll();
    ASSERT_EQ(World().CameraYaw, 210);
    Hold(Left, false);
    for (int i = 0; i < 60; ++i) Poll();
    EXPECT_NEAR(World().CameraYaw, 210 - 0.016f * 60 * 61 / 2, 0.01f);
    Poll();
    EXPECT_EQ(World().CameraYaw, 180);
}

TEST_F(InputTest, CommandsDriveTheShipWithoutAnyKey) {
    TShip& ship = Ship();
    TInputCommand command;
    command.Steer = 1;
    command.Roll = -1;
    command.PrimaryFire = true;
    Form->ApplyCommand(command, 0.01f);
    // The cannon fires from the second command with the fire held, just as it does from the second
    // poll, so one call would leave Count(0) at 0.
    Form->ApplyCommand(command, 0.01f);
    EXPECT_GT(Form->ForwardVelocity, 0);
    EXPECT_GT(Form->SideVelocity, 0) << "left moves toward larger x";
    EXPECT_LT(ship.Sprite->Variables[2], 0);
    // The command names a side, not a key, yet the hold is recorded as the key bound to Left.
    EXPECT_EQ(World().SideHoldKey, Shell().KeyBindings[Left]);
    EXPECT_EQ(Count(0), 1u);
    EXPECT_EQ(ship.ThrustForward, 1);
    // An empty command is a full release: whatever it does not ask for ends, with no separate
    // key-up needed.
    Form->ApplyCommand(TInputCommand{}, 0.01f);
    EXPECT_EQ(Form->PrimaryHeld, 0);
    EXPECT_EQ(ship.ThrustForward, 0);
    EXPECT_EQ(World().SideHoldKey, 0);

    // Through the frame loop: the command source stands in for the keys.
    command = TInputCommand{};
    command.Steer = -1;
    // The source refers to the local command, so command must outlive the last frame that asks for
    // it.
    Form->CommandSource = [&command] { return command; };
    Hold(Forwards, true); // not read while the source speaks
    Frame(10);
    EXPECT_EQ(ship.ThrustBack, 1);
    EXPECT_EQ(ship.ThrustForward, 0);
}

TEST_F(InputTest, PollingTurnsKeysAndTheStickIntoOneCommand) {
    // One row gives the input and the whole command expected from it. The stick's rest zone is
    // 28768 to 36768 on both axes, 4000 either side of the centre 32768: x 28767 rolls left, and y
    // 28767 steers forwards. Buttons is a set of bits, where both 16 and 32 select the payload and
    // 2 does nothing. The two fire rows need the separate keys from SetUp, since one shared key
    // would set both flags.
    struct Case {
        int Key; // an action held, or -1
        platform::TJoyState Joy;
        int8_t Steer, Roll;
        bool Primary, Secondary, Tertiary, Payload;
    } cases[] = {
        {-1, {}, 0, 0, false, false, false, false},
        {Forwards, {}, 1, 0, false, false, false, false},
        {Backwards, {}, -1, 0, false, false, false, false},
        {Right, {}, 0, 1, false, false, false, false},
        {Left, {}, 0, -1, false, false, false, false},
        {PrimaryFire, {}, 0, 0, true, false, false, false},
        {SecondaryFire, {}, 0, 0, false, true, false, false},
        {TertiaryFire, {}, 0, 0, false, false, true, false},
        {PayloadSelect, {}, 0, 0, false, false, false, true},
        {-1, {28767, 36769, 0}, -1, -1, false, false, false, false},
        {-1, {28768, 36768, 0}, 0, 0, false, false, false, false},
        {-1, {36769, 28767, 0}, 1, 1, false, false, false, false},
        {-1, {32768, 32768, 1}, 0, 0, true, false, false, false},
        {-1, {32768, 32768, 2}, 0, 0, false, false, false, false},
        {-1, {32768, 32768, 4}, 0, 0, false, true, false, false},
        {-1, {32768, 32768, 8}, 0, 0, false, false, true, false},
        {-1, {32768, 32768, 16}, 0, 0, false, false, false, true},
        {-1, {32768, 32768, 32}, 0, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        if (c.Key >= 0) Hold(c.Key, true);
        Joystick.State = c.Joy;
        const TInputCommand command = Form->PollInput();
        const std::string name = "key " + std::to_string(c.Key) + ", stick " + std::to_string(c.Joy.X) + "/" +
                                 std::to_string(c.Joy.Y) + "/" + std::to_string(c.Joy.Buttons);
        EXPECT_EQ(command.Steer, c.Steer) << name;
        EXPECT_EQ(command.Roll, c.Roll) << name;
        EXPECT_EQ(command.PrimaryFire, c.Primary) << name;
        EXPECT_EQ(command.SecondaryFire, c.Secondary) << name;
        EXPECT_EQ(command.TertiaryFire, c.Tertiary) << name;
        EXPECT_EQ(command.PayloadSelect, c.Payload) << name;
        EXPECT_FALSE(command.MenuUp || command.MenuDown || command.MenuFire) << name << ": the menus poll only in the menus";
        // The key must be up again before the next row, which would otherwise see two inputs at
        // once. The stick needs no such step, as each row overwrites its whole state.
        if (c.Key >= 0) Hold(c.Key, false);
    }
}

TEST_F(InputTest, PrimaryFireFiresFromTheSecondPollAndLaunchesDockedMissiles) {
    TShip& ship = Ship();
    // The missile is docked at index 1 of LoadedMissiles, the entry that must be empty after the
    // launch.
    ship.LoadMissile(9, 1);
    Hold(PrimaryFire, true);
    Poll();
    EXPECT_EQ(Count(0), 0u) << "the first poll only starts the cannon";
    ASSERT_EQ(World().PlayerWeapons.size(), 1u) << "the docked missile left at once";
    auto* missile = dynamic_cast<THomingMissile*>(World().PlayerWeapons[0].get());
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->Phase, 1);
    EXPECT_EQ(missile->Position.x, ship.Position.x + 3);
    EXPECT_EQ(missile->Position.z, ship.Position.z);
    EXPECT_EQ(ship.LoadedMissiles[1], nullptr);
    EXPECT_EQ(Mixer->Count("missile"), 1);
    Poll();
    EXPECT_EQ(Count(0), 1u);
    EXPECT_EQ(ship.FireCooldowns[0], 60);
    Poll();
    EXPECT_EQ(Count(0), 1u) << "the cool-down runs in the ship's own movement";
    // Polling alone never runs the cool-down of 60 set by the shot, so it is cleared here to let
    // the next poll fire.
    ship.FireCooldowns[0] = 0;
    Poll();
    EXPECT_EQ(Count(0), 2u);
    EXPECT_EQ(Mixer->Count("L1_SingleLaser"), 2);
    Hold(PrimaryFire, false);
    Poll();
    EXPECT_EQ(Form->PrimaryHeld, 0);
}

TEST_F(InputTest, TheDefaultFireKeyFiresCannonAndSpreadTogether) {
    // Undoes the separate keys of SetUp: the defaults put both fire actions on one key, so this
    // hold fires the cannon's single bolt and the spread's three.
    Shell().KeyBindings = DefaultKeyBindings;
    Hold(PrimaryFire, true);
    Poll();
    Poll();
    EXPECT_EQ(Count(0), 1u) << "the single cannon";
    EXPECT_EQ(Count(4), 3u) << "and Thunderbolt 1";
}

TEST_F(InputTest, TheRearCannonSweepsBackAndForth) {
    TShip& ship = Ship();
    Hold(SecondaryFire, true);
    Poll(); // the press
    std::vector<int32_t> fired;
    for (int i = 0; i < 11; ++i) {
        // The position is noted before each poll, so the first entry shows that the press itself
        // did not move the sweep. It then goes up and down between 3 and -3, turning without
        // repeating an end position.
        fired.push_back(ship.RearSweep);
        Poll();
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{0, 1, 2, 3, 2, 1, 0, -1, -2, -3, -2}))
        << "advancing even with no cannon";
    EXPECT_EQ(ship.RearCooldown, 0);

    ship.RearCannon = 28;
    ship.RearSweep = -3;
    ship.RearSweepStep = 1;
    ship.FireCooldowns[1] = 50; // keep the spread quiet
    Poll();
    ASSERT_EQ(Count(5), 1u);
    EXPECT_EQ(ship.RearCooldown, 0.125f);
    for (const auto& w : World().PlayerWeapons) {
        if (auto* b = dynamic_cast<TLaser*>(w.get()); b && b->Kind == 5) {
            // The value is 25 times the -3 set above, so the bolt leaves at the position held
            // before this poll moves the sweep on.
            EXPECT_EQ(b->Sprite->Variables[0], -75);
        }
    }
    Poll();
    EXPECT_EQ(Count(5), 1u) << "waits for its cool-down";
}

TEST_F(InputTest, PayloadItemsAreUsedUpChargeByCharge) {
    TShip& ship = Ship();
    ship.AddInventoryItem(18, 1, 1); // one Nuke
    ship.AddInventoryItem(17, 2, 2); // two Area Mines
    ship.SelectedPayload = 0;
    Hold(TertiaryFire, true);
    Poll();
    Poll();
    EXPECT_EQ(World().PlayerWeapons.size(), 1u) << "once per press";
    EXPECT_NE(dynamic_cast<TNuke*>(World().PlayerWeapons[0].get()), nullptr);
    ASSERT_EQ(ship.Inventory.size(), 1u) << "the last nuke is gone";
    EXPECT_EQ(ship.Inventory[0]->ItemType, 17);
    // With the nuke gone the mines slide down to index 0, the index that was selected. The
    // selection is cleared so that the next press does not fire a mine nobody chose.
    EXPECT_EQ(ship.SelectedPayload, -1);
    Hold(TertiaryFire, false);
    // This poll must see the key up. Without it the second hold would count as the first press
    // going on, and the last check would pass for the wrong reason.
    Poll();
    Hold(TertiaryFire, true);
    Poll();
    EXPECT_EQ(World().PlayerWeapons.size(), 1u) << "nothing selected, nothing fired";
}

TEST_F(InputTest, PayloadSelectOpensTheBayThenStepsThroughTheItems) {
    TShip& ship = Ship();
    ship.AddInventoryItem(17, 2, 3);
    ship.AddInventoryItem(16, 3, 0);
    Hold(PayloadSelect, true);
    Poll();
    EXPECT_EQ(Form->BayState, 1);
    // Opening the bay and stepping through it share one key. The press that opens it is used up by
    // that, even when the bay moves on while the key is still down.
    EXPECT_EQ(ship.SelectedPayload, -1) << "the opening press selects nothing";
    EXPECT_EQ(Mixer->Count("Keypress"), 1);
    Form->BayState = 2; // the bay has started sliding in
    Poll();
    EXPECT_EQ(ship.SelectedPayload, -1) << "still the same press";
    Hold(PayloadSelect, false);
    Poll();
    // A time found nowhere else in the test, so BayShownAt can only match if the step itself took
    // the clock's reading.
    Clock.Ticks = 4321;
    Hold(PayloadSelect, true);
    Poll();
    EXPECT_EQ(ship.SelectedPayload, 0);
    EXPECT_EQ(ship.SelectedPayloadType, 17);
    EXPECT_EQ(Form->BayShownAt, 4321);
    EXPECT_EQ(Form->BayShowTime, 1000);
    EXPECT_EQ(Mixer->Count("Keypress"), 2);
    Hold(PayloadSelect, false);
    Poll();
    Hold(PayloadSelect, true);
    Poll();
    EXPECT_EQ(ship.SelectedPayload, 1);
    EXPECT_EQ(ship.SelectedPayloadType, 16);
    EXPECT_EQ(ship.PlasmaChargeMax, 500);
    Hold(PayloadSelect, false);
    Poll();
    Form->BayState = 4; // sliding out: no step
    Hold(PayloadSelect, true);
    Poll();
    // The refused press is still a press, so the key is let go and polled again before the next
    // one, which steps from the last of the two items back to 0.
    EXPECT_EQ(ship.SelectedPayload, 1);
    Hold(PayloadSelect, false);
    Poll();
    Form->BayState = 3;
    Hold(PayloadSelect, true);
    Poll();
    EXPECT_EQ(ship.SelectedPayload, 0) << "wraps round";
}

TEST_F(InputTest, SelectingFromAnEmptyBaySelectsNothingSilently) {
    TShip& ship = Ship();
    // A leftover type that must survive: with no item to select, the index becomes -1 but the type
    // is not touched.
    ship.SelectedPayloadType = 22;
    Form->BayState = 3;
    Clock.Ticks = 777;
    Hold(PayloadSelect, true);
    Poll();
    EXPECT_EQ(ship.SelectedPayload, -1);
    EXPECT_EQ(ship.SelectedPayloadType, 22);
    EXPECT_EQ(Form->BayShownAt, 777) << "the bay's time restarts";
    EXPECT_EQ(Form->BayShowTime, 1000);
    EXPECT_EQ(Shell().PayloadKeyLatch, 1);
    EXPECT_TRUE(Mixer->Played.empty());
    Hold(TertiaryFire, true);
    Poll();
    EXPECT_TRUE(World().PlayerWeapons.empty());
}

TEST_F(InputTest, TheJoystickSteersAndFires) {
    TShip& ship = Ship();
    Joystick.State = {65535, 0, 1}; // right, forwards, button 1
    Poll();
    Poll();
    EXPECT_GT(Form->ForwardVelocity, 0);
    EXPECT_LT(Form->SideVelocity, 0);
    EXPECT_EQ(World().SideHoldKey, Shell().KeyBindings[Right]);
    EXPECT_EQ(Count(0), 1u);
    Joystick.State = {32768, 32768, 2}; // the button with value 2 does nothing in play
    Poll();
    Poll();
    // The bolt count alone would prove little, because the cool-down from the first shot still
    // holds the cannon back. That the fire is not held shows that this button is ignored.
    EXPECT_EQ(Form->PrimaryHeld, 0);
    EXPECT_EQ(Count(0), 1u);
    // A joystick that cannot be read counts as centred with no buttons.
    Joystick.Attached = false;
    Joystick.State = {0, 0, 1};
    Poll();
    // If the state were still read, its y of 0 would thrust forwards and its button 1 would hold
    // the fire, so both checks would fail.
    EXPECT_EQ(Form->PrimaryHeld, 0);
    EXPECT_EQ(ship.ThrustForward, 0) << "its stale forward position is not read";
}

namespace {

// No game is started here. The title, reached after one frame, is the starting point, and the fire
// actions keep the fixture's own bindings.
class MenuInputTest : public GameFormFixture {
protected:
    void SetUp() override {
        GameFormFixture::SetUp();
        Frame(10);
        ASSERT_EQ(State(), Title);
    }
};

} // namespace

TEST_F(MenuInputTest, FireOnTheTitleLeadsToTheDifficultyChoice) {
    for (uint8_t screen : {Title, LogoLeaving, TextScroller}) {
        World().SetState(screen);
        Frame(10);
        EXPECT_EQ(State(), screen) << "no input, no change";
        Joystick.State.Buttons = 64; // any button
        Frame(10);
        // A state of its own lasts as long as any fire is down, so the press that leaves the title
        // does not also choose a difficulty.
        EXPECT_EQ(State(), FireHeld);
        Joystick.State.Buttons = 0;
        Shell().MenuUpLatch = Shell().MenuDownLatch = 1;
        // The button is let go and the key pressed with no frame between, so the fire counts as
        // held without a break although it has changed device.
        Hold(SecondaryFire, true);
        Frame(10);
        EXPECT_EQ(State(), FireHeld) << "still held";
        // The wait clears both latches set above, so the first step in the difficulty menu is not
        // swallowed.
        EXPECT_EQ(Shell().MenuUpLatch, 0);
        EXPECT_EQ(Shell().MenuDownLatch, 0);
        Hold(SecondaryFire, false);
        Frame(10);
        EXPECT_EQ(State(), DifficultyChoice);
    }
}

TEST_F(MenuInputTest, TheDifficultyMenuStepsOncePerPressAndWraps) {
    World().SetState(DifficultyChoice);
    Shell().Difficulty = 0;
    Hold(Forwards, true);
    Frame(10);
    EXPECT_EQ(Shell().Difficulty, 3) << "0 stepped up is 3";
    Frame(10);
    EXPECT_EQ(Shell().Difficulty, 3) << "held: the latch stops a second step";
    Hold(Forwards, false);
    Frame(10);
    Hold(Backwards, true);
    Frame(10);
    EXPECT_EQ(Shell().Difficulty, 0) << "3 stepped down is 0";
    Hold(Backwards, false);
    Frame(10);
    // The stick: past the outer thresholds to step, back inside the inner ones to re-arm.
    Joystick.State.Y = 50000;
    Frame(10);
    EXPECT_EQ(Shell().Difficulty, 1);
    Joystick.State.Y = 45000;
    // At 45000 the stick is still above 40960, so the latch stays set and the return to 50000 is
    // no new step. The gap keeps a stick that trembles near the outer threshold from running
    // through the menu.
    Frame(10);
    Joystick.State.Y = 50000;
    Frame(10);
    EXPECT_EQ(Shell().Difficulty, 1) << "not re-armed above 40960";
    Joystick.State.Y = 32768;
    Frame(10);
    Joystick.State.Y = 50000;
    Frame(10);
    EXPECT_EQ(Shell().Difficulty, 2);
    Joystick.State.Y = 32768;
    Frame(10);
    Hold(PrimaryFire, true);
    Frame(10);
    EXPECT_EQ(State(), NewGameScreen);
    EXPECT_EQ(Shell().Difficulty, 2) << "a new game keeps the choice";
}

TEST_F(MenuInputTest, CommandsStepTheMenuOncePerCommand) {
    World().SetState(DifficultyChoice);
    Shell().Difficulty = 1;
    TInputCommand up, down, fire;
    up.MenuUp = true;
    down.MenuDown = true;
    fire.MenuFire = true;
    // The four steps go from 1 to 0, 3, 0 and back to 1, so each direction is tried across the
    // wrap and inside the range, with no release in between.
    Form->ApplyCommand(up, 0.01f);
    EXPECT_EQ(Shell().Difficulty, 0);
    Form->ApplyCommand(up, 0.01f);
    EXPECT_EQ(Shell().Difficulty, 3) << "a command is a step: the latching is the polling's";
    Form->ApplyCommand(down, 0.01f);
    Form->ApplyCommand(down, 0.01f);
    EXPECT_EQ(Shell().Difficulty, 1);
    EXPECT_EQ(State(), DifficultyChoice);
    Form->ApplyCommand(fire, 0.01f);
    EXPECT_EQ(State(), NewGameScreen);
}

TEST_F(MenuInputTest, ATapBetweenTwoFramesStillCounts) {
    // Down and up again before the frame polls: the key table remembers the press.
    platform::Keys().SetKey(Shell().KeyBindings[PrimaryFire], true);
    platform::Keys().SetKey(Shell().KeyBindings[PrimaryFire], false);
    // One frame takes the title through FireHeld to the menu, where a key that stays down would
    // have stopped at FireHeld.
    Frame(10);
    EXPECT_EQ(State(), DifficultyChoice) << "the tap left the title, and the fire was up by the next run";
    Shell().Difficulty = 1;
    platform::Keys().SetKey(Shell().KeyBindings[Forwards], true);
    platform::Keys().SetKey(Shell().KeyBindings[Forwards], false);
    Frame(10);
    EXPECT_EQ(Shell().Difficulty, 0) << "a tap steps the menu once";
    // The remembered press is used up by the look that took it; if it stayed, these two frames
    // would step on from 0.
    Frame(10);
    Frame(10);
    EXPECT_EQ(Shell().Difficulty, 0);
}

TEST_F(MenuInputTest, AFirePressMadeAfterTheGameIsOverIsNoStartOnTheTitle) {
    // A press and its release during the game over were for that screen; a
    // key still held when the title begins is a start, as on any title frame.
    Shell().KeyBindings[SecondaryFire] = 'X';
    struct Case {
        int action;
        bool heldOnTheTitle;
        uint8_t title;    // the state that the title's first frame leaves
        uint8_t released; // and the state once the key is up
    };
    const Case cases[] = {{PrimaryFire, false, Title, Title},
                          {SecondaryFire, false, Title, Title},
                          {PrimaryFire, true, FireHeld, DifficultyChoice}};
    for (const Case& c : cases) {
        StartGame();
        World().SetState(GameOverSetup);
        Frame(10);
        ASSERT_EQ(State(), GameOver);
        Hold(c.action, true);
        // The frame runs while the key is down, so the game over screen sees the press before it
        // is let go.
        Frame(100);
        if (!c.heldOnTheTitle) Hold(c.action, false);
        // Stops at the first frame that leaves the game over, so the state checked next is the one
        // the title's first frame made. The bound of 100 frames, 10 s of game time, ends the loop
        // if the screen never goes away.
        for (int i = 0; i < 100 && State() == GameOver; ++i) Frame(100);
        EXPECT_EQ(State(), c.title) << c.action << (c.heldOnTheTitle ? " held" : " let go");
        Hold(c.action, false);
        Frame(100);
        // Only the row that held the key moves on here, from FireHeld to the difficulty choice;
        // the other two must still show the title, so their press was not merely delayed by a
        // frame.
        EXPECT_EQ(State(), c.released) << c.action;
    }
}
