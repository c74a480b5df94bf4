#include "shell/Main.h"

#include "platform/Clock.h"
#include "platform/Joystick.h"
#include "platform/Keyboard.h"
#include "sprites/SpriteScripter.h"
#include "world/Objects.h"

#include <algorithm>

namespace {

enum TAction { Forwards, Backwards, Left, Right, PrimaryFire, SecondaryFire, TertiaryFire, PayloadSelect };

constexpr uint32_t JoyLow = 28768, JoyHigh = 36768;

bool KeyDown(TAction action) {
    return platform::Keys().GetAsyncKeyState(Shell().KeyBindings[static_cast<size_t>(action)]) != 0;
}

// A failed read counts as a centred stick with no buttons.
platform::TJoyState ReadJoystick() {
    platform::TJoyState joy;
    if (!platform::Joystick().Read(joy)) joy = platform::TJoyState{};
    return joy;
}

// Moves value toward target by step without crossing it.
float Approach(float value, float target, float step) {
    if (value > target) return std::max(target, value - step);
    if (value < target) return std::min(target, value + step);
    return value;
}

// The selected payload item, or none when the selection names no item.
TInventoryItem* SelectedItem(TShip& ship) {
    if (ship.SelectedPayload < 0 || ship.SelectedPayload >= static_cast<int32_t>(ship.Inventory.size()))
        return nullptr;
    return ship.Inventory[static_cast<size_t>(ship.SelectedPayload)].get();
}

// Steering fore and aft, relative to the anchor: within 120 ahead of it and
// never behind it.
void SteerForwards(TGameForm& form, TShip& ship, int8_t steer, float dt) {
    const float maxSpeed = ship.MaxSpeed, acc = ship.AccelFactor, top = ship.TopSpeedFactor;
    float& velocity = form.ForwardVelocity;
    if (steer > 0) {
        velocity = std::min(velocity + dt * maxSpeed * 4 * acc, maxSpeed * top);
        ship.Position.z += dt * velocity;
        if (ship.Position.z > ship.Anchor.z + 120) {
            ship.Position.z = ship.Anchor.z + 120;
            velocity = 0;
        }
        ship.ThrustForward = 1;
    } else if (steer < 0) {
        velocity = std::max(velocity - dt * maxSpeed * 4 * acc, -maxSpeed * top);
        ship.Position.z += dt * velocity;
        if (ship.Position.z < ship.Anchor.z) {
            ship.Position.z = ship.Anchor.z;
            velocity = 0;
        }
        ship.ThrustBack = 1;
    } else {
        velocity = Approach(velocity, 0, dt * maxSpeed * 3 * acc);
        ship.Position.z += dt * velocity;
        if (ship.Position.z < ship.Anchor.z) ship.Position.z = ship.Anchor.z;
        if (ship.Position.z > ship.Anchor.z + 120) ship.Position.z = ship.Anchor.z + 120;
    }
}

// Sideways, within the play area's width at the ship's depth. A ship beyond the
// visible depth takes the width of the nearest edge; with no visible area at all
// it keeps to the track's own limits. Right (+1) moves toward smaller x. Holding
// a side longer than a fifth of a second swings the camera toward it; once let
// go, the camera swings back the faster the longer it has been free.
void SteerSideways(TGameForm& form, TShip& ship, int8_t roll, float dt) {
    TGameState& g = *form.GameState;
    const float maxSpeed = ship.MaxSpeed, acc = ship.AccelFactor, top = ship.TopSpeedFactor;
    float& bank = ship.Sprite->Variables[2];
    float& velocity = form.SideVelocity;
    float left = -100, right = 100;
    const float nearZ = g.PlayCorners[2].z, farZ = g.PlayCorners[0].z;
    if (farZ > nearZ) g.PlayfieldXRange(std::min(std::max(ship.Position.z, nearZ), farZ), left, right);
    // The hold timer restarts whenever the held side changes; it is kept under
    // the key bound to that side.
    const int32_t holdKey = roll > 0 ? Shell().KeyBindings[Right] : roll < 0 ? Shell().KeyBindings[Left] : 0;
    if (g.SideHoldKey != holdKey) {
        g.SideHoldKey = holdKey;
        g.SideHoldTime = 0;
    }
    g.SideHoldTime += dt; // with neither side held, the time since the release
    if (roll == 0) {
        velocity = Approach(velocity, 0, dt * maxSpeed * 5 * acc);
        ship.Position.x += dt * velocity;
        ship.Position.x = std::min(std::max(ship.Position.x, left), right);
        g.CameraYaw = Approach(g.CameraYaw, 180, dt * g.SideHoldTime * 2 * maxSpeed);
        bank = Approach(bank, 0, dt * 2 * maxSpeed);
        return;
    }
    const float step = dt * maxSpeed * 5 * acc, limit = maxSpeed * top, bankStep = dt * 2 * maxSpeed;
    // How far the camera has swung toward the held side, when it swings at all.
    const bool swing = form.SideSwing > 0 && g.SideHoldTime > 0.2f;
    const float swingStep = (g.SideHoldTime - 0.2f) * dt * 2 * maxSpeed;
    if (roll > 0) {
        velocity = std::max(velocity - step, -limit);
        ship.Position.x += dt * velocity;
        if (ship.Position.x < left) {
            ship.Position.x = left;
            velocity = 0;
        }
        if (swing)
            g.CameraYaw = std::max(g.CameraYaw - swingStep, 180.0f - static_cast<float>(form.SideSwing));
        bank = std::min(bank + bankStep, 45.0f);
    } else {
        velocity = std::min(velocity + step, limit);
        ship.Position.x += dt * velocity;
        if (ship.Position.x > right) {
            ship.Position.x = right;
            velocity = 0;
        }
        if (swing)
            g.CameraYaw = std::min(g.CameraYaw + swingStep, 180.0f + static_cast<float>(form.SideSwing));
        bank = std::max(bank - bankStep, -45.0f);
    }
    ship.ThrustForward = 1;
}

// The cannon, and the launch of every docked missile.
void FirePrimary(TGameForm& form, TShip& ship, bool held, float dt) {
    if (!held) {
        if (form.PrimaryHeld == 1) form.Fire_EndPress(ship.CannonType);
        form.PrimaryHeld = 0;
        return;
    }
    if (form.PrimaryHeld == 0)
        form.Fire_StartPress(ship.CannonType);
    else if (ship.FireCooldowns[0] == 0)
        ship.FireCooldowns[0] = form.Fire_Hold(ship.CannonType, dt);
    form.PrimaryHeld = 1;
    for (auto& docked : ship.LoadedMissiles) {
        if (!docked) continue;
        std::unique_ptr<THomingMissile> missile = std::move(docked);
        missile->Phase = 1;
        VectorAdd(missile->Position, ship.Position, missile->Position);
        form.GameState->AddObject(std::move(missile));
        form.GameState->PlaySound(ship.MissileSound, 0);
    }
}

// The spread weapon, the pods and the rear cannon, whose aim sweeps from side
// to side shot by shot.
void FireSecondary(TGameForm& form, TShip& ship, bool held, float dt) {
    if (!held) {
        if (form.SecondaryHeld == 1) form.Fire_EndPress(ship.SpreadType);
        form.SecondaryHeld = 0;
        return;
    }
    if (form.SecondaryHeld == 0) {
        form.Fire_StartPress(ship.SpreadType);
    } else {
        if (ship.FireCooldowns[1] == 0) ship.FireCooldowns[1] = form.Fire_Hold(ship.SpreadType, dt);
        for (TPod* pod : ship.Pods)
            if (pod) pod->Fire();
        if (ship.RearCooldown == 0) {
            ship.RearCooldown = form.Fire(ship.RearCannon, ship.RearSweep);
            ship.RearSweep += ship.RearSweepStep;
            if (ship.RearSweep > 2 || ship.RearSweep < -2) ship.RearSweepStep = -ship.RearSweepStep;
        }
    }
    form.SecondaryHeld = 1;
}

// The selected payload item, used up charge by charge.
void FireTertiary(TGameForm& form, TShip& ship, bool held, float dt) {
    if (!held) {
        if (form.TertiaryHeld == 1)
            if (TInventoryItem* item = SelectedItem(ship)) form.Fire_EndPress(item->ItemType);
        form.TertiaryHeld = 0;
        return;
    }
    TInventoryItem* item = SelectedItem(ship);
    if (form.TertiaryHeld == 0 && item) {
        form.Fire_StartPress(item->ItemType);
        if (item->Count > 0) {
            item->Count -= 1;
            if (item->Count == 0) {
                ship.Inventory.erase(ship.Inventory.begin() + ship.SelectedPayload);
                ship.SelectedPayload = -1;
            }
        }
    } else if (form.TertiaryHeld == 1 && item) {
        form.Fire_Hold(item->ItemType, dt);
    }
    form.TertiaryHeld = 1;
}

// The first press opens the bay, later ones step the choice while it is up.
void SelectPayload(TGameForm& form, TShip& ship, bool held) {
    TShellGlobals& shell = Shell();
    TGameState& g = *form.GameState;
    if (!held) {
        shell.PayloadKeyLatch = 0;
        return;
    }
    if (form.BayState == 0) {
        form.BayState = 1;
        shell.PayloadKeyLatch = 1;
        g.PlaySound(shell.KeypressSound, 0);
        return;
    }
    if ((form.BayState != 2 && form.BayState != 3) || shell.PayloadKeyLatch != 0) return;
    form.BayShownAt = platform::Clock().TickCount();
    form.BayShowTime = 1000;
    shell.PayloadKeyLatch = 1;
    // An empty bay has nothing to select: the bay stays up, silent.
    if (ship.Inventory.empty()) return;
    ship.SelectedPayload += 1;
    if (ship.SelectedPayload >= static_cast<int32_t>(ship.Inventory.size()) || ship.SelectedPayload < 0)
        ship.SelectedPayload = 0;
    ship.SelectedPayloadType = ship.Inventory[static_cast<size_t>(ship.SelectedPayload)]->ItemType;
    if (ship.SelectedPayloadType == wtPlasmaCharge) {
        ship.PlasmaCharge = 0;
        ship.PlasmaChargeMax = 500;
    }
    g.PlaySound(shell.KeypressSound, 0);
}

// The difficulty menu's steps: a key, or the stick past an outer threshold,
// steps once; the latch re-arms when the key is up and the stick is back
// inside the inner threshold.
void PollMenuLatches(TInputCommand& command, const platform::TJoyState& joy) {
    TShellGlobals& shell = Shell();
    if (shell.MenuUpLatch == 0 && (KeyDown(Forwards) || joy.Y < 16384)) {
        command.MenuUp = true;
        shell.MenuUpLatch = 1;
    } else if (shell.MenuUpLatch == 1 && !KeyDown(Forwards) && joy.Y > 24576) {
        shell.MenuUpLatch = 0;
    }
    if (shell.MenuDownLatch == 0 && (KeyDown(Backwards) || joy.Y > 49152)) {
        command.MenuDown = true;
        shell.MenuDownLatch = 1;
    } else if (shell.MenuDownLatch == 1 && !KeyDown(Backwards) && joy.Y < 40960) {
        shell.MenuDownLatch = 0;
    }
}

// Either fire key, or any stick button.
bool MenuFireDown(const platform::TJoyState& joy) {
    return KeyDown(PrimaryFire) || KeyDown(SecondaryFire) || joy.Buttons != 0;
}

// Steering and the fire inputs in play; the stick counts past its dead zone.
void PollPlay(TInputCommand& command, const platform::TJoyState& joy) {
    if (KeyDown(Forwards) || joy.Y < JoyLow)
        command.Steer = 1;
    else if (KeyDown(Backwards) || joy.Y > JoyHigh)
        command.Steer = -1;
    if (KeyDown(Right) || joy.X > JoyHigh)
        command.Roll = 1;
    else if (KeyDown(Left) || joy.X < JoyLow)
        command.Roll = -1;
    command.PrimaryFire = KeyDown(PrimaryFire) || (joy.Buttons & 1);
    command.SecondaryFire = KeyDown(SecondaryFire) || (joy.Buttons & 4);
    command.TertiaryFire = KeyDown(TertiaryFire) || (joy.Buttons & 8);
    command.PayloadSelect = KeyDown(PayloadSelect) || (joy.Buttons & (16 | 32));
}

} // namespace

void TGameForm::ProcessKeyboard(float dt) {
    ApplyCommand(CommandSource ? CommandSource() : PollInput(), dt);
}

TInputCommand TGameForm::PollInput() {
    // Each state asks the key table only what its input reads, in the order it
    // reads it: a key's state also says whether it went down since it was last
    // asked, so a quick tap between two frames counts once, for the first
    // question, and a question not asked keeps it for later.
    TInputCommand command;
    switch (GameState->State) {
    case Title:
    case LogoLeaving:
    case TextScroller:
    case FireHeld:
        command.MenuFire = MenuFireDown(ReadJoystick());
        // Each visit to the menu starts with its latches open.
        if (GameState->State == FireHeld) Shell().MenuUpLatch = Shell().MenuDownLatch = 0;
        break;
    case DifficultyChoice: {
        const platform::TJoyState joy = ReadJoystick();
        PollMenuLatches(command, joy);
        command.MenuFire = MenuFireDown(joy);
        break;
    }
    case Playing:
        if (GameState->Ship) PollPlay(command, ReadJoystick());
        break;
    default:
        break;
    }
    return command;
}

void TGameForm::ApplyCommand(const TInputCommand& command, float dt) {
    TShellGlobals& shell = Shell();
    switch (GameState->State) {
    case Title:
    case LogoLeaving:
    case TextScroller:
        if (command.MenuFire) GameState->SetStateOnly(FireHeld);
        break;
    case FireHeld:
        // The menu waits for the fire press that left the title to end.
        if (!command.MenuFire) GameState->SetState(DifficultyChoice);
        break;
    case DifficultyChoice:
        if (command.MenuUp) shell.Difficulty = ((shell.Difficulty - 1) % 4 + 4) % 4;
        if (command.MenuDown) shell.Difficulty = ((shell.Difficulty + 1) % 4 + 4) % 4;
        if (command.MenuFire) NewGame();
        break;
    case Playing:
        PlayInput(command, dt);
        break;
    default:
        break;
    }
}

void TGameForm::PlayInput(const TInputCommand& command, float dt) {
    if (!GameState->Ship) return;
    TShip& ship = *GameState->Ship;
    // No thrust until the steering says so.
    ship.ThrustForward = 0;
    ship.ThrustBack = 0;
    SteerForwards(*this, ship, command.Steer, dt);
    SteerSideways(*this, ship, command.Roll, dt);
    FirePrimary(*this, ship, command.PrimaryFire, dt);
    FireSecondary(*this, ship, command.SecondaryFire, dt);
    FireTertiary(*this, ship, command.TertiaryFire, dt);
    SelectPayload(*this, ship, command.PayloadSelect);
}
