/*
 * Runs the bosses' shared state machine and the two bosses that fight with guns alone. In a frame,
 * a boss's Move steps the machine, which moves the boss and fills in a burst size and delay; the
 * burst step then fires if the timer has run out, and regeneration comes last. Hits steer the same
 * machine by writing the next state and switching to the plan state, which sets up speeds and
 * timers before the new state runs. Constructors must call StartMachine, so that a boss begins by
 * flying in.
 */
#include "world/Bosses.h"

#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "world/Effects.h"
#include "world/GameState.h"
#include "world/Missiles.h"
#include "world/Ship.h"
#include "world/Weapons.h"

#include <algorithm>
#include <cmath>

namespace {

float Rand() {
    return platform::Rng().RandomFloat();
}
int32_t RandInt(int32_t n) {
    return platform::Rng().Random(n);
}

} // namespace

// Lets the burst template in the header draw a number without needing the random generator's own
// header.
float TBasicBoss::RandomFraction() {
    return Rand();
}

// Without a game state both sounds stay null.
TBasicBoss::TBasicBoss(TGameState* gameState) : TBasicNasty(gameState) {
    HitSound = gameState ? gameState->GetSound("BossHit") : nullptr;
    DeathSound = gameState ? gameState->GetSound("MediumBoom") : nullptr;
}

// The strafe speed and phase timer are not set here because the plan state fills them in before a
// strafe or charge reads them.
void TBasicBoss::StartMachine() {
    BossState = BossEnter;
    NextBossState = BossChoose;
    Anger = 0;
    FireTimer = 0;
    AlienMen = 8;
}

void TBasicBoss::Kill() {
    // A boss already dead has had its explosion.
    if (Dead == 1) return;
    TBasicNasty::Kill();
    GameState->AddObject(std::make_unique<TExplosion>(GameState, 5, 8.0f, Size.x, Position));
}

// Direction is written only when the answer is true, so a caller must handle false itself. A ship
// 3 to the right and 4 below in z is at distance 5 and gives (0.6, 0, -0.8).
bool TBasicBoss::TowardShip(TVector3& Direction) const {
    const TShip* ship = GameState->Ship;
    if (!ship) return false;
    const double dx = double(ship->Position.x) - Position.x, dy = double(ship->Position.y) - Position.y,
                 dz = double(ship->Position.z) - Position.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A boss right on the ship has no direction to it; it must not take a NaN one.
    if (!(length > 0) || !std::isfinite(length)) return false;
    Direction = {float(dx / length), float(dy / length), float(dz / length)};
    return true;
}

int32_t TBasicBoss::StepMachine(float dt, TBurst& Burst) {
    if (Trajectory) Trajectory->Steer(GameState, dt);
    // This uses the velocity left by the last step; what a state sets below moves the boss in the
    // next frame.
    Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
    const auto& corners = GameState->PlayCorners;
    const float left = std::min(corners[0].x, corners[1].x), right = std::max(corners[0].x, corners[1].x);
    // The boss's station: a quarter of the visible depth below the far edge.
    const float station = corners[0].z - GameState->VisibleHeight / 4;
    // With side edges at -50 and 50 a strafe ends beyond -40 or 40.
    auto beyondSides = [&] { return Position.x < 0.8f * left || Position.x > 0.8f * right; };
    // States that set no burst of their own, such as the entry, keep the defaults of size 1 and
    // delay 2.
    Burst = TBurst{};
    // Remembered because the switch may change BossState, and callers need the state whose code
    // ran.
    const int32_t ran = BossState;
    switch (BossState) {
    // Choosing and planning take one step each, and the boss keeps its old velocity through both.
    case BossChoose:
        NextBossState = BossSlowStrafe;
        BossState = BossPlan;
        break;
    case BossPlan:
        switch (NextBossState) {
        case BossSlowStrafe:
            // Toward and across the centre line.
            StrafeVelocity = Position.x < 0 ? 10.0f : -10.0f;
            PhaseTimer = float(4 + RandInt(5));
            break;
        case BossCharge:
            // Clearing the anger lets later hits in the charge build it up afresh. Left above 1,
            // it would make each hit plan the charge again and restart its four seconds.
            Anger = 0;
            PhaseTimer = 4;
            break;
        case BossFastStrafe:
            StrafeVelocity = RandInt(2) == 0 ? -30.0f : 30.0f;
            PhaseTimer = float(4 + RandInt(5));
            break;
        // A return needs no setting up and passes straight through.
        default:
            break;
        }
        BossState = NextBossState;
        break;
    case BossSlowStrafe:
        Velocity = {StrafeVelocity, 0, 0};
        PhaseTimer -= dt;
        if (PhaseTimer < 0) BossState = BossChoose;
        // The next plan picks the direction from the sign of x, so a boss stopped at a side heads
        // back across the centre.
        if (beyondSides()) BossState = BossChoose;
        Burst.Size = 3;
        // The burst step multiplies this by a second random draw, so short waits are more frequent
        // than long ones.
        Burst.Delay = 2 * Rand();
        break;
    case BossCharge: {
        TVector3 toShip;
        // The aim is taken anew each step, so the charge follows a moving ship.
        if (TowardShip(toShip))
            Velocity = {30 * toShip.x, 30 * toShip.y, 30 * toShip.z};
        else
            Velocity = {0, 0, 0};
        Burst.Size = 7;
        PhaseTimer -= dt;
        if (PhaseTimer < 0) {
            NextBossState = BossReturn;
            BossState = BossPlan;
        }
        Burst.Delay = 0.5f;
        // A ship that is gone is not worth charging at.
        if (GameState->State == RespawnWait) {
            NextBossState = BossReturn;
            BossState = BossPlan;
        }
        break;
    }
    case BossReturn:
        Velocity = {0, 0, 0};
        // Climbs at 20 a second until the station is reached, then chooses again; a boss already
        // above it does not descend.
        if (Position.z < station)
            Velocity.z = 20;
        else
            BossState = BossChoose;
        Burst.Size = 3;
        Burst.Delay = 1;
        break;
    case BossFastStrafe:
        Velocity = {StrafeVelocity, 0, 0};
        PhaseTimer -= dt;
        if (PhaseTimer < 0) BossState = BossChoose;
        if (beyondSides()) BossState = BossChoose;
        Burst.Size = 3;
        break;
    case BossEnter:
        Velocity = {0, 0, 0};
        if (Position.z > station)
            Velocity.z = -20;
        else
            BossState = BossChoose;
        break;
    default:
        break;
    }
    return ran;
}

// At 95 of 100 shields, a step of 0.6 seconds would give 101 and is capped at 100.
void TBasicBoss::RegenerateAndLeave(float dt) {
    SetShields(std::min(GetShields() + 10 * dt, MaxShields));
    AgeAndLeave(dt, true);
}

// Must not run during the entry, which it would cut short; callers check that. If the draws stay
// below 1, two hits add less than 0.8, so a charge takes at least three.
void TBasicBoss::ReactToHit() {
    FireTimer = 0; // fire back at once
    Anger += 0.4f * Rand();
    if (Anger > 1) {
        NextBossState = BossCharge;
        BossState = BossPlan;
    } else if (BossState != BossCharge) {
        NextBossState = BossFastStrafe;
        BossState = BossPlan;
    }
}

bool TBasicBoss::BossTakeDamage(TBasicOBject* Source, float Amount) {
    const bool result = TBasicNasty::TakeDamage(Source, Amount);
    // A collision ends even the entry, and adds no anger.
    if (dynamic_cast<TShip*>(Source)) {
        // A collision: back off to the station.
        NextBossState = BossReturn;
        BossState = BossPlan;
    } else if (BossState < BossEnter) {
        ReactToHit();
    }
    return result;
}

// A count of zero or less fires nothing. Each bolt is handed over to the game state once it is
// filled in.
void TBasicBoss::FireBolts(int32_t Count, uint8_t Kind, float Lifetime) {
    const TShip* ship = GameState->Ship;
    for (int32_t n = 0; n < Count; ++n) {
        auto bolt = std::make_unique<TLaser>(GameState, Kind);
        bolt->Position = Position;
        // The small random drop keeps the bolts of one burst from starting at exactly the same
        // height.
        bolt->Position.y -= Rand() / 10;
        // Aimed at the ship, each axis scattered by its own speed.
        double d[3] = {0, 0, 1};
        if (ship) {
            d[0] = double(bolt->Position.x) - ship->Position.x;
            d[1] = double(bolt->Position.y) - ship->Position.y;
            d[2] = double(bolt->Position.z) - ship->Position.z;
        }
        double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A bolt fired from right on the ship has no aim: it flies toward the
        // player's side of the screen rather than with a NaN velocity.
        if (!(length > 0) || !std::isfinite(length)) {
            d[0] = d[1] = 0;
            d[2] = length = 1;
        }
        float v[3];
        // One draw per axis bends the aim a little as well as varying the speed. A ship 30
        // straight below in z gives d = (0, 0, 30) and a velocity of -(50 + 10 * draw) along z.
        for (int i = 0; i < 3; ++i) v[i] = float((50 + 10 * Rand()) * (-d[i] / length));
        bolt->Velocity = {v[0], v[1], v[2]};
        bolt->Sprite->Variables[0] = 0;
        bolt->Lifetime = Lifetime;
        bolt->Damage = 25;
        bolt->IsEnemy = 1;
        GameState->AddObject(std::move(bolt));
    }
}

TNastyBoss::TNastyBoss(TGameState* gameState) : TBasicBoss(gameState) {
    StartMachine();
}

// One bolt more than the burst size is fired: 4 in a strafe, 8 in a charge and 2 during the entry.
void TNastyBoss::Move(float dt) {
    TBurst burst;
    StepMachine(dt, burst);
    BurstStep(dt, burst, [this](int32_t k) { FireBolts(k + 1, 6, 5); });
    RegenerateAndLeave(dt);
}

// The factor is applied before the shared reaction, so a homing hit still angers this boss in
// full.
bool TNastyBoss::TakeDamage(TBasicOBject* Source, float Amount) {
    if (dynamic_cast<THomingMissile*>(Source)) Amount *= GameState->HomingVsBossFactor;
    return BossTakeDamage(Source, Amount);
}

TNastyBoss2::TNastyBoss2(TGameState* gameState) : TBasicBoss(gameState) {
    StartMachine();
}

// The size is capped at 3, so a charge fires 4 shots like a strafe, not 8. The entry's size of 1
// gives 2.
void TNastyBoss2::Move(float dt) {
    TBurst burst;
    StepMachine(dt, burst);
    BurstStep(dt, burst, [this](int32_t k) {
        for (int32_t n = std::min(k, 3) + 1; n > 0; --n) Fire(1, 25);
    });
    RegenerateAndLeave(dt);
}

// A homing missile does a tenth of its damage but provokes the usual reaction.
bool TNastyBoss2::TakeDamage(TBasicOBject* Source, float Amount) {
    if (dynamic_cast<THomingMissile*>(Source)) Amount /= 10;
    return BossTakeDamage(Source, Amount);
}
