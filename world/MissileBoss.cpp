/*
 * Runs a boss that fires bolts, launches docked homing missiles and turns to face away from the
 * ship. The constructor fills all 64 slots; a docked missile has Phase 0 and a position relative
 * to the boss, and Draw places it by the boss's transform. Move steps the boss machine, then the
 * launch timer, the bolts, the launches and the turn. LaunchMissile makes the position absolute
 * and gives the missile to the world, after which it moves and draws by itself.
 */
#include "world/MissileBoss.h"

#include "assets/ACUtility.h"
#include "platform/Random.h"
#include "sprites/SpriteScripter.h"
#include "world/GameState.h"
#include "world/Missiles.h"
#include "world/Ship.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

float Rand() {
    return platform::Rng().RandomFloat();
}
int32_t RandInt(int32_t n) {
    return platform::Rng().Random(n);
}

enum { kYaw = 0, kPitch = 1, kRoll = 2 };

// The heading is kept in [0, 360) so that a turn can cross the 0/360 seam.
float WrapDegrees(float a) {
    // A NaN or infinite yaw would otherwise persist through every later turn.
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360;
    // A tiny negative angle plus 360 can round to exactly 360 in float; this brings it back to 0.
    if (a >= 360) a -= 360;
    return a;
}

} // namespace

TMissileBoss::TMissileBoss(TGameState* gameState) : TBasicBoss(gameState) {
    StartMachine();
    for (int32_t p = 0; p < 4; ++p)
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t c = 0; c < 4; ++c) {
                const TVector3 offset = DockOffset(p, r, c);
                Missiles[size_t(p)][size_t(r)][size_t(c)] = MakeMissile(offset.x, offset.y);
            }
}

// Defined here, where THomingMissile is a complete type; the header only declares it, and the
// slots have to delete it.
TMissileBoss::~TMissileBoss() = default;

TVector3 TMissileBoss::DockOffset(int32_t Pod, int32_t Row, int32_t Column) {
    // Integer division puts pods 0 and 1 at x = -12.5 and pods 2 and 3 at +12.5; the remainder
    // picks y = -1 or +1. Pod 3, row 0, column 2 gives (13, -0.5, 0).
    const float podX = 25.0f * float(Pod / 2) - 12.5f;
    const float podY = 2.0f * float(Pod % 2) - 1;
    return {float(Column) - 1.5f + podX, float(Row) - 1.5f + podY, 0};
}

std::unique_ptr<THomingMissile> TMissileBoss::MakeMissile(float X, float Y) {
    auto missile = std::make_unique<THomingMissile>(GameState, true);
    // Phase 0 makes the missile's own Move return at once, so it keeps its offset and its lifetime
    // while docked.
    missile->Phase = 0;
    missile->Position = {X, Y, 0};
    missile->Sprite->Variables[kYaw] = Sprite->Variables[kYaw];
    // Velocity and LaunchSpeed are set at docking; LaunchMissile does not refresh them.
    missile->Velocity = {Velocity.x, Velocity.y, Velocity.z + 100};
    missile->LaunchSpeed = Velocity.z + 100;
    missile->Lifetime = 7;
    missile->Damage = 25;
    missile->SingleHit = 1;
    return missile;
}

// The parameters run column then row, while the array is indexed row then column. Indexes out of
// range launch nothing.
void TMissileBoss::LaunchMissile(int32_t Pod, int32_t Column, int32_t Row) {
    if (Pod < 0 || Pod > 3 || Column < 0 || Column > 3 || Row < 0 || Row > 3) return;
    std::unique_ptr<THomingMissile>& slot = Missiles[size_t(Pod)][size_t(Row)][size_t(Column)];
    if (!slot) return;
    slot->Phase = 1;
    // The offset is not turned by the boss's rotation.
    slot->Position = {slot->Position.x + Position.x, slot->Position.y + Position.y,
                      slot->Position.z + Position.z};
    // The move empties the slot, so it cannot launch twice and Draw skips it. Everything that
    // touches the missile has to come before.
    GameState->AddObject(std::move(slot));
    if (GameState->Ship) GameState->PlaySound(GameState->Ship->MissileSound, 0);
}

void TMissileBoss::Face(float dt) {
    const TShip* ship = GameState->Ship;
    if (!ship) return;
    const TVector3 away{Position.x - ship->Position.x, Position.y - ship->Position.y,
                        Position.z - ship->Position.z};
    // On top of the ship there is no heading to turn to.
    if (away.x == 0 && away.z == 0) return;
    const float heading = TGameState::HeadingOf(away);
    float& yaw = Sprite->Variables[kYaw];
    yaw = WrapDegrees(yaw);
    const float difference = yaw - heading;
    // At yaw 350 and heading 10 the difference is 340, so yaw rises through 360 instead of falling
    // back 340 degrees.
    if (std::fabs(difference) >= 180) {
        // The short way round crosses the seam.
        yaw += yaw < heading ? -30 * dt : 30 * dt;
    } else {
        // The rate equals the remaining angle up to 30 degrees a second, so the turn slows as it
        // nears the heading.
        yaw -= std::clamp(difference, -30.0f, 30.0f) * dt;
    }
    yaw = WrapDegrees(yaw);
}

void TMissileBoss::Move(float dt) {
    TBurst burst;
    StepMachine(dt, burst);
    LaunchTimer -= dt;
    int32_t launches = 0;
    // Once the timer has run out, each call has a 5 percent chance to launch, so the real wait is
    // longer than the timer and varies.
    if (LaunchTimer < 0 && Rand() < 0.05f) {
        launches = 1 + RandInt(2);
        LaunchTimer = float(4 + RandInt(3));
    }
    BurstStep(dt, burst, [this](int32_t k) { FireBolts(k + 1, 8, 5); });
    if (launches > 0) {
        const int32_t pod = RandInt(4), column = RandInt(4), row = RandInt(4);
        // The slot is drawn without looking whether it is full, so launches grow rarer as the pods
        // empty; the timer is already reset either way.
        LaunchMissile(pod, column, row);
        // The pod across is the one mirrored in x.
        if (launches == 2) LaunchMissile((pod + 2) % 4, column, row);
    }
    Face(dt);
    RegenerateAndLeave(dt);
}

bool TMissileBoss::TakeDamage(TBasicOBject* Source, float Amount) {
    // A homing missile of either side does a tenth: 25 becomes 2.5.
    if (dynamic_cast<THomingMissile*>(Source)) Amount /= 10;
    return BossTakeDamage(Source, Amount);
}

void TMissileBoss::Draw() {
    TBasicNasty::Draw();
    const auto& v = Sprite->Variables;
    const bool ownModel = Sprite->Mesh && !Sprite->Attributes.empty();
    const std::array<float, 3> bossParent =
        ownModel ? Sprite->Attributes[0].RotationParent : std::array<float, 3>{0, 0, 0};
    for (int32_t p = 0; p < 4; ++p)
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t c = 0; c < 4; ++c) {
                // Starts each missile from the plain view matrix, so one missile's transforms do
                // not pile onto the next.
                glLoadMatrixf(GameState->ViewMatrix.data());
                const THomingMissile* missile = Missiles[size_t(p)][size_t(r)][size_t(c)].get();
                if (!missile || !missile->Sprite->Mesh || missile->Sprite->Attributes.empty()) continue;
                glTranslatef(Position.x, Position.y, Position.z);
                if (v[kYaw] != 0) glRotatef(v[kYaw], 0, 1, 0);
                if (v[kPitch] != 0) glRotatef(v[kPitch], 1, 0, 0);
                // Pods 0 and 3 lean one way, 1 and 2 the other.
                glRotatef(v[kRoll] + ((p == 0 || p == 3) ? 15.0f : -15.0f), 0, 0, 1);
                // Applied after the boss's rotations, so the docked offset turns with the hull.
                glTranslatef(missile->Position.x, missile->Position.y, missile->Position.z);
                const auto& m = missile->Sprite->Variables;
                if (m[kYaw] != 0) glRotatef(m[kYaw], 0, 1, 0);
                if (m[kPitch] != 0) glRotatef(m[kPitch], 1, 0, 0);
                if (m[kRoll] != 0) glRotatef(m[kRoll], 0, 0, 1);
                glRotatef(bossParent[0], 0, 1, 0);
                // The extra half turn in pitch applies to the docked missile only, on top of the
                // hull model's own parent rotation.
                glRotatef(bossParent[1] - 180, 1, 0, 0);
                glRotatef(bossParent[2], 0, 0, 1);
                const TACLocalAttributes& own = missile->Sprite->Attributes[0];
                glScalef(own.Scale[0], own.Scale[1], own.Scale[2]);
                glRotatef(own.RotationParent[0], 0, 1, 0);
                glRotatef(own.RotationParent[1], 1, 0, 0);
                glRotatef(own.RotationParent[2], 0, 0, 1);
                missile->Sprite->Mesh->Draw(0, nullptr, missile->Sprite->Attributes);
            }
}
