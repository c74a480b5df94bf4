/*
 * Runs the aliens through one shared base and a Move of their own for each kind. Update picks by
 * Mode between that Move and a retreat; a kind's Move lets the trajectory steer first, then adds
 * its own spin, sound or shots, and finishes by ageing the alien in AgeAndLeave. Damage drains the
 * shields until Kill marks the alien dead and hands its debris, power-up and little men to the
 * game state as new objects. Shots go the same way: Fire and the sphere's ring fill in a weapon
 * and pass its ownership to the world.
 */
#include "world/Nasties.h"

#include "frame/Logger.h"
#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "world/Bosses.h"
#include "world/Effects.h"
#include "world/GameState.h"
#include "world/Missiles.h"
#include "world/Powerups.h"
#include "world/Ship.h"
#include "world/Weapons.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Slots of a sprite's Variables that hold its angles, in degrees.
enum { kYaw = 0, kPitch = 1, kRoll = 2 };

float Rand() {
    return platform::Rng().RandomFloat();
}
int32_t RandInt(int32_t n) {
    return platform::Rng().Random(n);
}

// Moves Value toward Target by at most Step, stopping on it.
void TurnToward(float& Value, float Target, float Step) {
    // min and max return Target itself once the step would pass it, so callers may compare with
    // ==. From 70 toward 72 with a step of 6 the result is 72, not 76.
    if (Value < Target)
        Value = std::min(Value + Step, Target);
    else if (Value > Target)
        Value = std::max(Value - Step, Target);
}

} // namespace

TBasicNasty::TBasicNasty(TGameState* gameState) : TBasicSpriteObject(gameState) {
    Mode = 0;
    DeathSound = gameState ? gameState->GetSound("crunch2") : nullptr;
}

TBasicNasty::~TBasicNasty() = default;

void TBasicNasty::Update(float dt) {
    switch (Mode) {
    case 0:
        Move(dt);
        break;
    case 1: {
        // Retreat: away from the centre of the play area, sideways five times
        // as fast as along z, at 60 units a second. The flight path is no
        // longer run, so a retreating alien never fires.
        TVector3 v{5 * Position.x, Position.y, Position.z - GameState->PlayCentre.z};
        float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // An alien exactly on the centre has no direction to flee in; it is sent along +x, which
        // also avoids dividing by zero.
        if (length == 0) {
            v.x = 5;
            length = 5;
        }
        // Scaling by the length keeps the speed at 60 whatever the distance. At x = 3, y = 0 and
        // 20 past the centre in z, v is (15, 0, 20) with length 25, giving a velocity of (36, 0,
        // 48).
        Velocity = {v.x / length * 60, v.y / length * 60, v.z / length * 60};
        Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
        Lifetime -= dt;
        // Both conditions must hold, so a retreating alien is not removed while still in view,
        // however far below zero Lifetime runs.
        if (Lifetime < 0 && IsOffScreen(GameState->VisibleWidth / 2)) Dead = 1;
        break;
    }
    default:
        break;
    }
}

void TBasicNasty::Move(float dt) {
    if (Trajectory) Trajectory->Steer(GameState, dt);
}

void TBasicNasty::Draw() {
    ApplyTransform();
    if (!HasModel()) return;
    SetModelShading();
    Sprite->Mesh->Draw(0, nullptr, Sprite->Attributes);
}

bool TBasicNasty::TakeDamage(TBasicOBject* Source, float Amount) {
    // Shields are clamped to zero on the killing hit. The hit sound is for bosses that survive;
    // for other aliens the cast gives null and the hit is silent.
    SetShields(GetShields() - Amount);
    if (GetShields() <= 0) {
        SetShields(0);
        Kill();
    } else if (auto* boss = dynamic_cast<TBasicBoss*>(this)) {
        GameState->PlaySound(boss->HitSound, 0);
    }
    return true;
}

void TBasicNasty::Kill() {
    // Without this return, a second hit on a dead alien would add another explosion, power-up and
    // set of men.
    if (IsDead()) return;
    Dead = 1;
    // An alien without a model has nothing to burst, drop or throw out.
    if (!HasModel()) return;
    GameState->AddObject(TExplodingSprite::Of(*this));
    if (CarriesPowerUp == 1) {
        auto powerUp = std::make_unique<TPowerup>(GameState, PowerUpType);
        powerUp->Position = Position;
        powerUp->Velocity = Velocity;
        GameState->AddObject(std::move(powerUp));
    }
    Explode();
    GameState->PlaySound(DeathSound, 0);
}

void TBasicNasty::Explode() {
    TBasicSpriteObject::Explode();
    static const char* const names[2] = {"alienman1", "alienman2"};
    // The prototypes are looked up once and kept in the game state for later explosions; a failed
    // lookup stays null and is tried again next time. The names table and RandInt(2) both count on
    // this array having two entries.
    auto& men = GameState->AlienManPrototypes;
    if (TSpriteDatabase* db = GameState->SpriteDatabase.get())
        for (size_t i = 0; i < men.size(); ++i)
            if (!men[i]) men[i] = db->FindPrototype(names[i]);
    // Between games there may be no ship: the men then keep no forward speed.
    const float forward = GameState->Ship ? GameState->Ship->Velocity.z : 0.0f;
    for (int32_t n = 0; n < AlienMen; ++n) {
        auto man = std::make_unique<TAlienMan>(GameState);
        man->SetSpritePrototype(men[static_cast<size_t>(RandInt(2))]);
        man->Position = Position;
        // With every Rand() at 0.5 a man lives 2 seconds and leaves at (5, -25) in x and y; z
        // takes the ship's forward speed so that he keeps pace with the view.
        man->Lifetime = 1.5f + Rand();
        float vx = 10 * Rand();
        float vy = 10 * Rand() - 30;
        man->Velocity = {vx, vy, forward};
        for (float& rate : man->SpinRates) {
            // The rate is a signed angle times a random factor: a draw of 270 gives 90 degrees,
            // and a factor of 4 * 0.5 makes that 180 degrees per second.
            float degrees = static_cast<float>(RandInt(360) - 180);
            rate = degrees * (4 * Rand());
        }
        GameState->AddObject(std::move(man));
    }
}

void TBasicNasty::Fire(uint8_t Kind, float Strength) {
    TSpritePrototype* prototype = Sprite ? Sprite->Prototype : nullptr;
    if (Kind == 0) {
        // The prototype names the bomb's sprite through PrimaryWeapon; an alien without a
        // prototype passes an empty name. The bomb's velocity is fixed and takes nothing from the
        // alien's.
        auto bomb = std::make_unique<TBomb1>(GameState, prototype ? prototype->PrimaryWeapon : std::string());
        bomb->Position = Position;
        bomb->Sprite->Variables[kYaw] = 0;
        bomb->Velocity = {0, 0, -30};
        bomb->Lifetime = 5;
        bomb->Damage = Strength * 10;
        bomb->IsEnemy = 1;
        bomb->Colour = {1, 1, 0.2f, 0.2f};
        GameState->AddObject(std::move(bomb));
        if (RandInt(1000) < 500) PlayPrototypeSound(0, true);
    } else if (Kind == 1) {
        // Aimed at the ship: with no ship there is nothing to aim at.
        const TShip* ship = GameState->Ship;
        if (!ship) return;
        auto missile = std::make_unique<TNastyDumbMissile>(GameState);
        missile->Position = Position;
        double dx = static_cast<double>(Position.x) - ship->Position.x;
        double dz = static_cast<double>(Position.z) - ship->Position.z;
        // The angle points from the ship to the alien, so the negated cosine and sine below head
        // back to the ship. An alien 50 units up in z from the ship has a = 90 degrees: the aimed
        // part is (0, -100) in x and z, and the yaw is 270 - 90 = 180. Height plays no part in the
        // aim.
        double a = std::atan2(dz, dx);
        missile->Velocity = {static_cast<float>(-100 * std::cos(a)) + Velocity.x, Velocity.y,
                             static_cast<float>(-100 * std::sin(a)) + Velocity.z};
        missile->Sprite->Variables[kYaw] = static_cast<float>(270 - a * 360 / kTwoPi);
        missile->Lifetime = 5;
        missile->Damage = Strength * 40;
        missile->IsEnemy = 1;
        missile->Colour = {1, 1, 1, 0.2f};
        GameState->AddObject(std::move(missile));
        if (RandInt(1000) < 900) PlayPrototypeSound(0, true);
    }
}

bool TBasicNasty::PlayPrototypeSound(int32_t index, bool warnWhenMissing) {
    TSpritePrototype* prototype = Sprite ? Sprite->Prototype : nullptr;
    TSound* sound = prototype ? prototype->GetSound(index) : nullptr;
    if (!sound) return false;
    // The sound found is kept on the prototype's entry, so later calls skip the lookup by name. A
    // failed lookup is repeated on each call, and the answer is still true because the prototype
    // does name a sound.
    if (!sound->Cached) sound->Cached = GameState->GetSound(sound->SoundName);
    if (sound->Cached) {
        GameState->PlaySound(sound->Cached, 0);
    } else if (warnWhenMissing) {
        std::string line = "Unable to load sprite sound [" + sound->SoundName + "] - " + ClassName();
        if (Trajectory) line += ":" + TypeName(typeid(*Trajectory));
        if (HasModel()) line += ":" + Sprite->Mesh->Name;
        LoggerWin().Log(line, 1);
    }
    return true;
}

void TBasicNasty::AgeAndLeave(float dt, bool onlyOffScreen) {
    Lifetime -= dt;
    if (Lifetime < 0 && (!onlyOffScreen || IsOffScreen(GameState->VisibleWidth / 2))) Dead = 1;
}

TNasty1::TNasty1(TGameState* gameState) : TBasicNasty(gameState) {
    AlienMen = 3;
}

void TNasty1::Move(float dt) {
    // Steering comes first, so a Lifetime set by the flight path is already aged in the same
    // frame.
    TBasicNasty::Move(dt);
    AgeAndLeave(dt, true);
}

TNastySpinningHomer::TNastySpinningHomer(TGameState* gameState) : TBasicNasty(gameState) {
    AlienMen = 3;
    SoundTimer = 0;
}

void TNastySpinningHomer::Move(float dt) {
    TBasicNasty::Move(dt);
    auto& v = Sprite->Variables;
    if (const TShip* ship = GameState->Ship) {
        // atan2 lies between -pi and pi, so the bearing term can reach about 19.7 degrees a frame
        // either way. A ship straight along -z gives -9.87 a frame, against +1.5 from the steady
        // turn at 60 frames a second.
        double dx = static_cast<double>(ship->Position.x) - Position.x;
        double dz = static_cast<double>(ship->Position.z) - Position.z;
        // The bearing term is added whole every frame, not scaled by dt: the
        // spin's speed depends on where the ship lies.
        v[kYaw] = static_cast<float>(v[kYaw] + std::atan2(dz, dx) * kTwoPi + 90.0 * dt);
    } else {
        v[kYaw] += 90 * dt;
    }
    if (SoundTimer > 0) {
        SoundTimer -= dt;
        if (SoundTimer < 0) SoundTimer = 0;
    } else if (RandInt(1000) > 900) {
        // Once the timer is at zero each frame has about one chance in ten to play, and then 3 to
        // 5 seconds pass before the next draw. The rest is taken even when the prototype names no
        // sound.
        SoundTimer = static_cast<float>(3 + RandInt(3));
        PlayPrototypeSound(RandInt(2), false);
    }
    v[kPitch] = 0;
    v[kRoll] += 180 * dt;
    // Unlike the squadron and the sphere, this alien vanishes when its time is up even if it is on
    // screen.
    AgeAndLeave(dt, false);
}

TNastySquadron::TNastySquadron(TGameState* gameState) : TBasicNasty(gameState) {
    Lifetime = 20;
    // Each alien draws its own rates, from 90 to 189 degrees per second, so members of a group do
    // not turn in step.
    YawRate = 90 + RandInt(100);
    PitchRate = 90 + RandInt(100);
    AlienMen = 3;
}

void TNastySquadron::Move(float dt) {
    TBasicNasty::Move(dt);
    auto& v = Sprite->Variables;
    v[kYaw] += static_cast<float>(YawRate) * dt;
    v[kPitch] += static_cast<float>(PitchRate) * dt;
    AgeAndLeave(dt, true);
}

TNastySphere::TNastySphere(TGameState* gameState) : TBasicNasty(gameState) {
    TargetYaw = 0;
    Pause = 0;
    AlienMen = 4;
    SetSprite("sphere1");
}

void TNastySphere::Move(float dt) {
    TBasicNasty::Move(dt);
    auto& v = Sprite->Variables;
    // Pause doubles as the state: exactly 0 means turning, above 0 means resting. A turn of 72
    // degrees at 360 a second takes 0.2 seconds, then the ring goes off and the sphere rests for
    // one second.
    if (Pause == 0) {
        TurnToward(v[kYaw], TargetYaw, 360 * dt);
        TurnToward(v[kPitch], TargetPitch, 360 * dt);
        if (v[kYaw] == TargetYaw && v[kPitch] == TargetPitch) {
            Pause = 1;
            // Twelve bolts, 30 degrees apart: 0 flies along +z and 90 along +x, each at 70. Adding
            // the sphere's velocity keeps the ring centred on it while it moves steadily.
            for (int32_t degrees = 0; degrees < 360; degrees += 30) {
                double a = degrees * kPi / 180;
                auto bolt = std::make_unique<TLaser>(GameState, 4);
                bolt->Position = Position;
                bolt->Velocity = {static_cast<float>(70 * std::sin(a)) + Velocity.x, Velocity.y,
                                  static_cast<float>(70 * std::cos(a)) + Velocity.z};
                bolt->Sprite->Variables[kYaw] = 0;
                bolt->Lifetime = 4;
                bolt->Damage = 25;
                bolt->IsEnemy = 1;
                GameState->AddObject(std::move(bolt));
            }
        }
    } else {
        Pause -= dt;
        if (Pause < 0) {
            // One axis gets a new target and the other stays on its old one, so the arrival test
            // above waits only for the axis that turns.
            switch (RandInt(4)) {
            case 0:
                TargetYaw = v[kYaw] + 72;
                break;
            case 1:
                TargetYaw = v[kYaw] - 72;
                break;
            case 2:
                TargetPitch = v[kPitch] + 72;
                break;
            default:
                TargetPitch = v[kPitch] - 72;
                break;
            }
            Pause = 0;
        }
    }
    AgeAndLeave(dt, true);
}

TNastyFly::TNastyFly(TGameState* gameState) : TBasicNasty(gameState) {
    SetSprite("fly1");
    AlienMen = 1;
    // Replaces the death sound the base constructor has already set.
    DeathSound = gameState ? gameState->GetSound("pop") : nullptr;
}

void TNastyFly::Move(float dt) {
    TBasicNasty::Move(dt);
    AgeAndLeave(dt, false);
}

void TAlienMan::Move(float dt) {
    auto& v = Sprite->Variables;
    // Turned by twice the sprite's yaw.
    TVector3 step{Velocity.x * dt, Velocity.y * dt, Velocity.z * dt};
    RotateVectorY(step, static_cast<float>(v[kYaw] * kTwoPi / 180));
    // Only the step was turned; Velocity keeps its direction, so the rotation does not build up
    // from frame to frame.
    VectorAdd(Position, step, Position);
    // The whole-sprite entry is there with or without a model of its own.
    if (!Sprite->Attributes.empty()) {
        auto& angles = Sprite->Attributes[0].RotationParent;
        for (size_t i = 0; i < angles.size(); ++i) {
            // One correction of 360 is enough while a step stays under a full turn; at 720 degrees
            // per second that means a dt below half a second.
            angles[i] += SpinRates[i] * dt;
            if (angles[i] < 0)
                angles[i] += 360;
            else if (angles[i] > 360)
                angles[i] -= 360;
        }
    }
    Lifetime -= dt;
    if (Lifetime < 0) Dead = 1;
}
