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

} // namespace

void TGameForm::ProcessKeyboard(float dt) {
    switch (GameState->State) {
    case Title:
    case LogoLeaving:
    case TextScroller:
        TitleInput();
        break;
    case FireHeld:
        FireHeldInput();
        break;
    case DifficultyChoice:
        DifficultyInput();
        break;
    case Playing:
        PlayInput(dt);
        break;
    default:
        break;
    }
}

void TGameForm::TitleInput() {
    const platform::TJoyState joy = ReadJoystick();
    if (KeyDown(PrimaryFire) || KeyDown(SecondaryFire) || joy.Buttons != 0) GameState->SetStateOnly(FireHeld);
}

void TGameForm::FireHeldInput() {
    const platform::TJoyState joy = ReadJoystick();
    if (!KeyDown(PrimaryFire) && !KeyDown(SecondaryFire) && joy.Buttons == 0)
        GameState->SetState(DifficultyChoice);
    Shell().MenuUpLatch = 0;
    Shell().MenuDownLatch = 0;
}

void TGameForm::DifficultyInput() {
    TShellGlobals& shell = Shell();
    const platform::TJoyState joy = ReadJoystick();
    if (shell.MenuUpLatch == 0 && (KeyDown(Forwards) || joy.Y < 16384)) {
        shell.Difficulty = ((shell.Difficulty - 1) % 4 + 4) % 4;
        shell.MenuUpLatch = 1;
    } else if (shell.MenuUpLatch == 1 && !KeyDown(Forwards) && joy.Y > 24576) {
        shell.MenuUpLatch = 0;
    }
    if (shell.MenuDownLatch == 0 && (KeyDown(Backwards) || joy.Y > 49152)) {
        shell.Difficulty = ((shell.Difficulty + 1) % 4 + 4) % 4;
        shell.MenuDownLatch = 1;
    } else if (shell.MenuDownLatch == 1 && !KeyDown(Backwards) && joy.Y < 40960) {
        shell.MenuDownLatch = 0;
    }
    if (KeyDown(PrimaryFire) || KeyDown(SecondaryFire) || joy.Buttons != 0) NewGame();
}

void TGameForm::PlayInput(float dt) {
    TGameState& g = *GameState;
    if (!g.Ship) return;
    TShip& ship = *g.Ship;
    TShellGlobals& shell = Shell();
    const float maxSpeed = ship.MaxSpeed, acc = ship.AccelFactor, top = ship.TopSpeedFactor;
    float& roll = ship.Sprite->Variables[2];

    // 1. The stick, and no thrust until the steering says so.
    const platform::TJoyState joy = ReadJoystick();
    ship.ThrustForward = 0;
    ship.ThrustBack = 0;

    // 2. Forwards and backwards, relative to the anchor.
    if (KeyDown(Forwards) || joy.Y < JoyLow) {
        ForwardVelocity = std::min(ForwardVelocity + dt * maxSpeed * 4 * acc, maxSpeed * top);
        ship.Position.z += dt * ForwardVelocity;
        if (ship.Position.z > ship.Anchor.z + 120) {
            ship.Position.z = ship.Anchor.z + 120;
            ForwardVelocity = 0;
        }
        ship.ThrustForward = 1;
    } else if (KeyDown(Backwards) || joy.Y > JoyHigh) {
        ForwardVelocity = std::max(ForwardVelocity - dt * maxSpeed * 4 * acc, -maxSpeed * top);
        ship.Position.z += dt * ForwardVelocity;
        if (ship.Position.z < ship.Anchor.z) {
            ship.Position.z = ship.Anchor.z;
            ForwardVelocity = 0;
        }
        ship.ThrustBack = 1;
    } else {
        ForwardVelocity = Approach(ForwardVelocity, 0, dt * maxSpeed * 3 * acc);
        ship.Position.z += dt * ForwardVelocity;
        if (ship.Position.z < ship.Anchor.z) ship.Position.z = ship.Anchor.z;
        if (ship.Position.z > ship.Anchor.z + 120) ship.Position.z = ship.Anchor.z + 120;
    }

    // 3. Sideways, within the play area's width at the ship's depth. A ship
    // beyond the visible depth takes the width of the nearest edge; with no
    // visible area at all it keeps to the track's own limits.
    float left = -100, right = 100;
    const float nearZ = g.PlayCorners[2].z, farZ = g.PlayCorners[0].z;
    if (farZ > nearZ) g.PlayfieldXRange(std::min(std::max(ship.Position.z, nearZ), farZ), left, right);
    const int32_t rightKey = shell.KeyBindings[Right], leftKey = shell.KeyBindings[Left];
    if (KeyDown(Right) || joy.X > JoyHigh) {
        if (g.SideHoldKey != rightKey) {
            g.SideHoldKey = rightKey;
            g.SideHoldTime = 0;
        }
        g.SideHoldTime += dt;
        SideVelocity = std::max(SideVelocity - dt * maxSpeed * 5 * acc, -maxSpeed * top);
        ship.Position.x += dt * SideVelocity;
        if (ship.Position.x < left) {
            ship.Position.x = left;
            SideVelocity = 0;
        }
        if (SideSwing > 0 && g.SideHoldTime > 0.2f)
            g.CameraYaw = std::max(g.CameraYaw - (g.SideHoldTime - 0.2f) * dt * 2 * maxSpeed,
                                   180.0f - static_cast<float>(SideSwing));
        roll = std::min(roll + dt * 2 * maxSpeed, 45.0f);
        ship.ThrustForward = 1;
    } else if (KeyDown(Left) || joy.X < JoyLow) {
        if (g.SideHoldKey != leftKey) {
            g.SideHoldKey = leftKey;
            g.SideHoldTime = 0;
        }
        g.SideHoldTime += dt;
        SideVelocity = std::min(SideVelocity + dt * maxSpeed * 5 * acc, maxSpeed * top);
        ship.Position.x += dt * SideVelocity;
        if (ship.Position.x > right) {
            ship.Position.x = right;
            SideVelocity = 0;
        }
        if (SideSwing > 0 && g.SideHoldTime > 0.2f)
            g.CameraYaw = std::min(g.CameraYaw + (g.SideHoldTime - 0.2f) * dt * 2 * maxSpeed,
                                   180.0f + static_cast<float>(SideSwing));
        roll = std::max(roll - dt * 2 * maxSpeed, -45.0f);
        ship.ThrustForward = 1;
    } else {
        if (g.SideHoldKey != 0) {
            g.SideHoldKey = 0;
            g.SideHoldTime = 0;
        }
        g.SideHoldTime += dt; // now the time since the release
        SideVelocity = Approach(SideVelocity, 0, dt * maxSpeed * 5 * acc);
        ship.Position.x += dt * SideVelocity;
        ship.Position.x = std::min(std::max(ship.Position.x, left), right);
        g.CameraYaw = Approach(g.CameraYaw, 180, dt * g.SideHoldTime * 2 * maxSpeed);
        roll = Approach(roll, 0, dt * 2 * maxSpeed);
    }

    // 4. Primary fire: the cannon, and the launch of every docked missile.
    if (KeyDown(PrimaryFire) || (joy.Buttons & 1)) {
        if (PrimaryHeld == 0)
            Fire_StartPress(ship.CannonType);
        else if (ship.FireCooldowns[0] == 0)
            ship.FireCooldowns[0] = Fire_Hold(ship.CannonType, dt);
        PrimaryHeld = 1;
        for (auto& docked : ship.LoadedMissiles) {
            if (!docked) continue;
            std::unique_ptr<THomingMissile> missile = std::move(docked);
            missile->Phase = 1;
            VectorAdd(missile->Position, ship.Position, missile->Position);
            g.AddObject(std::move(missile));
            g.PlaySound(ship.MissileSound, 0);
        }
    } else {
        if (PrimaryHeld == 1) Fire_EndPress(ship.CannonType);
        PrimaryHeld = 0;
    }

    // 5. Secondary fire: the spread weapon, the pods and the rear cannon.
    if (KeyDown(SecondaryFire) || (joy.Buttons & 4)) {
        if (SecondaryHeld == 0) {
            Fire_StartPress(ship.SpreadType);
        } else {
            if (ship.FireCooldowns[1] == 0) ship.FireCooldowns[1] = Fire_Hold(ship.SpreadType, dt);
            for (TPod* pod : ship.Pods)
                if (pod) pod->Fire();
            if (ship.RearCooldown == 0) {
                ship.RearCooldown = Fire(ship.RearCannon, ship.RearSweep);
                ship.RearSweep += ship.RearSweepStep;
                if (ship.RearSweep > 2 || ship.RearSweep < -2) ship.RearSweepStep = -ship.RearSweepStep;
            }
        }
        SecondaryHeld = 1;
    } else {
        if (SecondaryHeld == 1) Fire_EndPress(ship.SpreadType);
        SecondaryHeld = 0;
    }

    // 6. Tertiary fire: the selected payload item, used up charge by charge.
    if (KeyDown(TertiaryFire) || (joy.Buttons & 8)) {
        TInventoryItem* item = SelectedItem(ship);
        if (TertiaryHeld == 0 && item) {
            Fire_StartPress(item->ItemType);
            if (item->Count > 0) {
                item->Count -= 1;
                if (item->Count == 0) {
                    ship.Inventory.erase(ship.Inventory.begin() + ship.SelectedPayload);
                    ship.SelectedPayload = -1;
                }
            }
        } else if (TertiaryHeld == 1 && item) {
            Fire_Hold(item->ItemType, dt);
        }
        TertiaryHeld = 1;
    } else {
        if (TertiaryHeld == 1)
            if (TInventoryItem* item = SelectedItem(ship)) Fire_EndPress(item->ItemType);
        TertiaryHeld = 0;
    }

    // 7. Payload select: the first press opens the bay, later ones step the choice.
    if (KeyDown(PayloadSelect) || (joy.Buttons & (16 | 32))) {
        if (BayState == 0) {
            BayState = 1;
            shell.PayloadKeyLatch = 1;
            g.PlaySound(shell.KeypressSound, 0);
        } else if ((BayState == 2 || BayState == 3) && shell.PayloadKeyLatch == 0) {
            BayShownAt = platform::Clock().TickCount();
            BayShowTime = 1000;
            shell.PayloadKeyLatch = 1;
            // An empty bay has nothing to select: the bay stays up, silent.
            if (!ship.Inventory.empty()) {
                ship.SelectedPayload += 1;
                if (ship.SelectedPayload >= static_cast<int32_t>(ship.Inventory.size()) ||
                    ship.SelectedPayload < 0)
                    ship.SelectedPayload = 0;
                ship.SelectedPayloadType =
                    ship.Inventory[static_cast<size_t>(ship.SelectedPayload)]->ItemType;
                if (ship.SelectedPayloadType == 16) {
                    ship.PlasmaCharge = 0;
                    ship.PlasmaChargeMax = 500;
                }
                g.PlaySound(shell.KeypressSound, 0);
            }
        }
    } else {
        shell.PayloadKeyLatch = 0;
    }
}
