/*
 * Flies and detonates the nuke, the aerial bomb and the area mine, which share one sequence and
 * differ mainly in the numbers of their blast profile. Phase 1 is flight on a two second fuse with
 * a smoke trail; FuseOut then swaps in the blast emitter and reuses Timer for the length of the
 * blast. While Phase equals the profile's BlastPhase, Move deals damage around the payload every
 * frame until Timer runs out. The mine puts a waiting phase in between, which a hit ends.
 */
#include "world/Payloads.h"

#include "world/GameState.h"
#include "world/Missiles.h"
#include "world/Particles.h"
#include "world/ScriptEvents.h"
#include "platform/Text.h"

#include <GL/gl.h>

namespace {

TBlastProfile NukeBlast() {
    TBlastProfile p;
    p.MaxParticles = 1000;
    p.Rate = 200;
    p.EndSizeMin = 100;
    p.EndSizeMax = 200;
    p.LifeMin = 1;
    p.LifeMax = 2;
    p.BaseVelocityY = 10;
    p.Speed = 100;
    // The rate falls from 200 to 88 over the 8 seconds. The emitter's total due, t * (200 - 14t),
    // peaks near 714, within the pool of 1000.
    p.RateDecay = 14;
    p.Time = 8;
    p.RadiusAtStart = 0;
    p.RadiusGrowth = 100; // 800 after the 8 seconds
    p.DamagePerSecond = 4000;
    p.StandsStill = true;
    p.BoomsAtFuse = 4;
    p.Shakes = true;
    return p;
}

// The bomb's and the mine's blast emitter; their reach differs.
TBlastProfile SmallBlast(float power) {
    TBlastProfile p;
    p.MaxParticles = 500;
    p.Rate = 100;
    p.EndSizeMin = 10 * power;
    p.EndSizeMax = 20 * power;
    p.LifeMin = 0.5f;
    p.LifeMax = 1;
    p.BaseVelocityY = 0;
    p.Speed = 10;
    p.RateDecay = 25;
    p.Time = 2;
    p.TakesPostBlastVelocity = true;
    return p;
}

TBlastProfile BombBlast(float power) {
    TBlastProfile p = SmallBlast(power);
    // At power 2 the radius grows from 30 to 90.
    p.RadiusAtStart = 15 * power; // 45 x power after the 2 seconds
    p.RadiusGrowth = 15 * power;
    p.DamagePerSecond = 2000 * power;
    p.BoomsAtFuse = 1;
    return p;
}

TBlastProfile MineBlast(float power) {
    TBlastProfile p = SmallBlast(power);
    p.RadiusAtStart = 30 * power;
    p.RadiusGrowth = 0;
    p.DamagePerSecond = 1000 * power;
    // Leaves phase 2 free for the armed mine, which deals no damage while it waits.
    p.BlastPhase = 3;
    return p;
}

} // namespace

TPayload::TPayload(TGameState* gameState, const char* spriteName, const char* boomSound,
                   const TBlastProfile& profile)
    : TBasicWeapon(gameState), Profile(profile) {
    Phase = 1;
    SetSprite(spriteName);
    BoomSound = gameState ? gameState->GetSound(boomSound) : nullptr;
    Timer = 2;
    Emitter = MakeSmokeTrail(gameState);
}

TPayload::~TPayload() = default;

void TPayload::MakeBlastEmitter() {
    const TBlastProfile& p = Profile;
    auto e = std::make_unique<TParticleEmitter>(GameState, p.MaxParticles, p.Rate);
    e->StartSizeMin = e->StartSizeMax = {1.5f, 1.5f, 1.5f};
    e->EndSizeMin = {p.EndSizeMin, p.EndSizeMin, p.EndSizeMin};
    e->EndSizeMax = {p.EndSizeMax, p.EndSizeMax, p.EndSizeMax};
    e->StartColour = {1, 1, 0.5f, 1};
    e->EndColour = {0.4f, 0, 0, 0.9f};
    e->LifeMin = p.LifeMin;
    e->LifeMax = p.LifeMax;
    e->Position = Position;
    e->BaseVelocity = {Velocity.x, p.BaseVelocityY, Velocity.z};
    // A spread of 360 opens all headings and returns before Speed is set, so the speed has to come
    // from the profile.
    e->SetDirection({-Velocity.x / 100, -Velocity.y / 100, -Velocity.z / 100}, 360);
    e->Speed = p.Speed;
    e->RateDecay = p.RateDecay;
    // Replacing the emitter frees the smoke trail, and its remaining smoke disappears at once.
    Emitter = std::move(e);
}

void TPayload::FuseOut() {
    Phase = 2;
    // This must come before MakeBlastEmitter, which copies Velocity into the emitter's base
    // velocity.
    if (Profile.TakesPostBlastVelocity) Velocity = PostBlastVelocity;
    MakeBlastEmitter();
    Timer = Profile.Time;
    // A mine has no booms here, as it is only arming; its sound comes from TakeDamage.
    for (int32_t k = 0; k < Profile.BoomsAtFuse; ++k)
        GameState->PlaySound(BoomSound, 0.1f * static_cast<float>(k));
    if (Profile.Shakes) {
        TCameraShakeGameScriptEvent shake(5, 10);
        GameState->ExecuteEvent(&shake, 0, 0);
        GameState->NukeTimer = 8;
    }
    // A mine that arms stays to be hit; the others are past hitting.
    if (Profile.BlastPhase == 2) Collidable = 0;
}

void TPayload::Move(float dt) {
    if (Phase == 1) {
        Position = {Position.x + Velocity.x * dt, Position.y + Velocity.y * dt, Position.z + Velocity.z * dt};
        // The smoke is laid only in flight: the blast emitter replaces it.
        if (Emitter) LaySmoke(*Emitter, Position, Velocity, dt);
        Timer -= dt;
        if (Timer < 0) FuseOut();
        return;
    }
    if (Phase != Profile.BlastPhase) return;
    // A payload that stands still creeps at a thousandth of its speed: 30 units a second over 8
    // seconds make 0.24 units.
    const float step = Profile.StandsStill ? dt / 1000 : dt;
    Position = {Position.x + Velocity.x * step, Position.y + Velocity.y * step,
                Position.z + Velocity.z * step};
    if (Emitter) {
        // The nuke's fireball stays where it went off.
        if (!Profile.StandsStill) Emitter->Position = Position;
        Emitter->Update(dt);
    }
    Timer -= dt;
    if (Timer < 0) Dead = 1;
    // Profile.Time - Timer is the time since the blast began. A bomb of power 1 with one second
    // left reaches 15 + 15 * (2 - 1) = 30.
    const float radius = Profile.RadiusAtStart + Profile.RadiusGrowth * (Profile.Time - Timer);
    // Scaling by dt makes the damage independent of the frame rate; a nuke deals about 67 in a
    // frame of 1/60 second.
    GameState->BlastDamage(Position, radius, Profile.DamagePerSecond * dt);
}

void TPayload::Draw() {
    // An armed mine shows its body here; its blast emitter already exists but stays empty, since
    // it is not updated before phase 3.
    if (Phase < Profile.BlastPhase) {
        glPushMatrix();
        TBasicOBject::Draw();
        glPopMatrix();
    }
    if (Emitter) Emitter->Draw();
}

TNuke::TNuke(TGameState* gameState) : TPayload(gameState, "Nuke", "NukeBoom", NukeBlast()) {
    if (!gameState) return;
    TMessageGameScriptEvent warning("WARNING - Nuclear Weapon Launched", 0.1f, 1, 1);
    // The text has to agree with the fuse time set in the TPayload constructor.
    warning.Lines[1] = platform::UpperCase("2 second fuse");
    warning.Lines[2].clear();
    gameState->ExecuteEvent(&warning, 0, 0);
}

TAerialBomb::TAerialBomb(TGameState* gameState, float power)
    : TPayload(gameState, power > 1 ? "HiExAerialBomb" : "AerialBomb", "MediumBoom", BombBlast(power)),
      Power(power) {}

bool TAerialBomb::TakeDamage(TBasicOBject* Source, float Amount) {
    if (Phase == 1) {
        Collidable = 0;
        // The hit does not detonate the bomb itself: the next Move takes Timer below zero and
        // calls FuseOut. Clearing Collidable keeps further hits away in the meantime.
        Timer = 0;
    }
    return true;
}

TAreaMine::TAreaMine(TGameState* gameState, float power)
    : TPayload(gameState, "AreaMine", "MediumBoom", MineBlast(power)), Power(power) {}

void TAreaMine::Move(float dt) {
    if (Phase == 2) {
        // The armed mine rides with the camera: if the camera moves 10 along z, so does the mine.
        VectorAdd(CameraOffset, GameState->CameraPos, Position);
        return;
    }
    TPayload::Move(dt);
    // True only in the frame in which the fuse ran out, so the offset is taken once, where the
    // mine armed.
    if (Phase == 2) {
        const TVector3& camera = GameState->CameraPos;
        CameraOffset = {Position.x - camera.x, Position.y - camera.y, Position.z - camera.z};
    }
}

bool TAreaMine::TakeDamage(TBasicOBject* Source, float Amount) {
    if (Phase == 1) {
        // A hit in flight only arms the mine early; it takes another hit in phase 2 to set it off.
        // Timer does not run while the mine waits, so the blast then lasts its full 2 seconds.
        Timer = 0;
    } else if (Phase == 2) {
        GameState->PlaySound(BoomSound, 0);
        Phase = 3;
        Collidable = 0;
    }
    return true;
}
