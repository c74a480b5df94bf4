#pragma once
// The bosses that end the levels: the shared boss machine (entry, strafes,
// charge, bursts of fire, shield regeneration, the reaction to hits) on
// TBasicBoss, and the two bosses that only shoot. The missile boss and the
// cheesewire boss run the same machine (MissileBoss.h, CheesewireBoss.h).
#include "world/Nasties.h"

#include <cstdint>

class TGameSound;

// The machine's states.
enum TBossState : int32_t {
    BossChoose = 0,
    BossPlan = 1,
    BossSlowStrafe = 2,
    BossCharge = 3,
    BossReturn = 4,
    BossFastStrafe = 5,
    BossEnter = 6,
};

class TBasicBoss : public TBasicNasty {
public:
    explicit TBasicBoss(TGameState* gameState);

    void Kill() override;

    TGameSound* HitSound = nullptr; // played when a hit leaves shields; from the sound cache, not owned

    // The state of the boss machine, shared by the four bosses.
    float FireTimer = 0;      // seconds to the next burst
    float StrafeVelocity = 0; // sideways speed of the strafe: +-10 slow, +-30 fast
    float PhaseTimer = 0;     // seconds left in the strafe or charge
    int32_t BossState = BossEnter;
    int32_t NextBossState = BossChoose; // what the plan state sets up
    float Anger = 0;                    // grows with hits; above 1 the boss charges

protected:
    // The size of a burst and the factor of the delay to the next one, as the
    // state that ran sets them.
    struct TBurst {
        int32_t Size = 1;
        float Delay = 2;
    };
    // The machine's state a boss starts in, with its men; every boss's constructor calls it.
    void StartMachine();
    // Moves by the velocity and runs one step of the state machine; answers
    // the state that ran, with the burst it asks for.
    int32_t StepMachine(float dt, TBurst& Burst);
    // Fires a burst of the burst's size when the timer is out and draws the
    // next delay, then counts the timer down.
    template <class Fire> void BurstStep(float dt, const TBurst& Burst, Fire fire) {
        if (FireTimer <= 0) {
            fire(Burst.Size);
            FireTimer = Burst.Delay * RandomFraction();
        }
        FireTimer -= dt;
    }
    static float RandomFraction();
    // Shields grow 10 a second up to MaxShields; a boss outside the play area
    // with no lifetime left is gone.
    void RegenerateAndLeave(float dt);
    // The machine's answer to a hit of Amount (already scaled): the damage,
    // then a withdrawal after a collision with the ship, or a burst, more
    // anger and a charge or a fast strafe for any other hit outside the entry.
    bool BossTakeDamage(TBasicOBject* Source, float Amount);
    // The reaction to a hit other than the ship's, outside the entry.
    void ReactToHit();
    // Count aimed bolts of the kind at the ship from the boss.
    void FireBolts(int32_t Count, uint8_t Kind, float Lifetime);
    // The unit vector from the boss toward the ship, or none when there is no
    // ship or the two are at the same place.
    bool TowardShip(TVector3& Direction) const;
};

// The first boss: bursts of aimed bolts.
class TNastyBoss : public TBasicBoss {
public:
    explicit TNastyBoss(TGameState* gameState);
    void Move(float dt) override;
    bool TakeDamage(TBasicOBject* Source, float Amount) override;
};

// The second gun boss: bursts of aimed missiles.
class TNastyBoss2 : public TBasicBoss {
public:
    explicit TNastyBoss2(TGameState* gameState);
    void Move(float dt) override;
    bool TakeDamage(TBasicOBject* Source, float Amount) override;
};
