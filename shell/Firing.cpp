/*
 * Turns a weapon type and a trigger phase into objects in the world and hands back the cooldown
 * before the next shot. A held trigger passes through Fire_StartPress, Fire_Hold and
 * Fire_EndPress, and the weapon decides which of them reaches Fire: dropped payloads leave at the
 * press, the plasma ball at the release, the others while held. Nothing here checks a cooldown, so
 * the caller must store the returned value and hold off until it has run out.
 */
#include "shell/Main.h"

#include "sprites/SpriteScripter.h"
#include "world/Objects.h"

#include <algorithm>

namespace {

// One volley's bolts are made in order, each added as soon as it is set up;
// the caller plays the volley's sound after the last one.
class TVolley {
public:
    // Dereferences g.Ship at once, so a volley may only be made once the ship is known to exist;
    // Fire returns before this point without one.
    explicit TVolley(TGameState& g) : g_(g), ship_(*g.Ship) {}

    // The bolt is handed back without being added, so the caller can still change it and owns it
    // until Add moves it into the game state.
    std::unique_ptr<TLaser> Bolt(uint8_t kind, const TVector3& position, float yawAdded, float speed,
                                 float lifetime, float damage) {
        auto bolt = std::make_unique<TLaser>(&g_, kind);
        bolt->Position = position;
        bolt->Velocity = {0, 0, speed};
        bolt->Sprite->Variables[0] = ship_.Sprite->Variables[0] + yawAdded;
        bolt->Lifetime = lifetime;
        bolt->Damage = damage;
        bolt->IsEnemy = 0;
        return bolt;
    }
    // A resized bolt is added once its size is set.
    void Add(std::unique_ptr<TLaser> bolt) { g_.AddObject(std::move(bolt)); }
    void Shot(uint8_t kind, const TVector3& position, float yawAdded, float speed, float lifetime,
              float damage) {
        Add(Bolt(kind, position, yawAdded, speed, lifetime, damage));
    }
    void Sound(TGameSound* sound) { g_.PlaySound(sound, 0); }

private:
    TGameState& g_;
    TShip& ship_;
};

// Fire_StartPress fires these types and Fire_Hold refuses them, which limits them to one per press
// however long the key stays down.
bool IsDroppedPayload(uint8_t type) {
    return type == wtAreaMine || type == wtNuke || type == wtAerialBombs || type == wtHiExAerialBombs;
}

// The forward cannons; the booster makes their bolts stronger and changes
// their look.
float FireCannon(TVolley& volley, TShip& ship, uint8_t WeaponType) {
    const TVector3 p = ship.Position;
    const float vz = ship.Velocity.z, sx = ship.Size.x;
    const uint8_t cannonKind = ship.CannonBoost ? 2 : 1;
    const float boost = ship.CannonBoost ? 1.6f : 1.0f;
    switch (WeaponType) {
    case wtSingleCannon: { // "Single Cannon"
        // The higher damage at rate 1 makes up for the slower fire: rate 1 gives 20 per 60 of
        // cooldown, rate 2 gives 10 per 30. The boost raises these to 32 and 16.
        const float damage = (ship.FireRate == 1 ? 20.0f : 10.0f) * boost;
        volley.Shot(ship.CannonBoost ? 2 : 0, {p.x, p.y, p.z + 5}, 0, vz + 100, 10, damage);
        volley.Sound(ship.SingleLaserSound);
        return 60 / ship.FireRate;
    }
    case wtDualCannon: // "Dual Cannon"
        for (float dx : {-sx / 5, sx / 5})
            volley.Shot(cannonKind, {p.x + dx, p.y, p.z + 5}, 0, vz + 100, 5, 15 * boost);
        volley.Sound(ship.DualLaserSound);
        return 65 / ship.FireRate;
    case wtQuadCannon: // "Quad Cannon"
        // The inner pair sits a fifth of the ship's width out and the outer pair an eighth
        // further: a width of 40 gives offsets of 8 and 13 on both sides.
        for (float dx : {-sx / 5, sx / 5, -sx / 5 - sx / 8, sx / 5 + sx / 8})
            volley.Shot(cannonKind, {p.x + dx, p.y, p.z + 5}, 0, vz + 100, 5, 15 * boost);
        volley.Sound(ship.DualLaserSound);
        volley.Sound(ship.SingleLaserSound);
        return 80 / ship.FireRate;
    default: return 0;
    }
}

} // namespace

// Returns the weapon's cooldown, or 0 when there is no ship, nothing was fired or the weapon has
// none. Only the rear cannons read Sweep.
float TGameForm::Fire(uint8_t WeaponType, int32_t Sweep) {
    TGameState& g = *GameState;
    if (!g.Ship) return 0;
    TShip& ship = *g.Ship;
    TVolley volley(g);
    const TVector3 p = ship.Position;
    const float vz = ship.Velocity.z, sz = ship.Size.z;

    switch (WeaponType) {
    case wtSingleCannon:
    case wtDualCannon:
    case wtQuadCannon: return FireCannon(volley, ship, WeaponType);
    case wtThunderbolt1:
    case wtThunderbolt2:
    case wtThunderbolt3:
    case wtThunderbolt4: { // the "Thunderbolt" spreads
        struct TSpread {
            int32_t Reach;
            float Step, Cooldown;
        };
        static constexpr TSpread spreads[4] = {{1, 25, 105}, {3, 10, 105}, {4, 8, 135}, {5, 7, 165}};
        // The index needs the four Thunderbolt values to stay consecutive and in this order.
        const TSpread& s = spreads[WeaponType - wtThunderbolt1];
        // Reach counts the bolts on either side of the middle one: reach 3 with step 10 makes
        // seven bolts, yawed from -30 to 30 and staggered in height from -0.3 to 0.3.
        for (int32_t k = -s.Reach; k <= s.Reach; ++k)
            volley.Shot(4, {p.x, p.y + 0.1f * static_cast<float>(k), p.z}, s.Step * static_cast<float>(k),
                        vz + 100, 3, 15);
        volley.Sound(ship.SpreadSound);
        return s.Cooldown;
    }
    case wtPlasmaCharge: { // "Plasma Charge": a ball as large as the charge
        const float scale = ship.Sprite->Attributes.empty() ? 1.0f : ship.Sprite->Attributes[0].Scale[0];
        // The charge sets both size and damage: 250 of 500 at scale 1 gives a ball of size 0.5
        // that does 250 damage.
        const float c = ship.PlasmaCharge / ship.PlasmaChargeMax * scale;
        auto bolt = volley.Bolt(5, {p.x, p.y, p.z + sz}, 0, vz + 100, 3, ship.PlasmaCharge);
        bolt->Size = {c, c, c};
        volley.Add(std::move(bolt));
        volley.Sound(ship.SpreadSound);
        return 105;
    }
    case wtRearCannon1:
    case wtRearCannon2:
    case wtRearCannon3: { // the rear cannons, sweeping 25 degrees a step
        static constexpr float damages[3] = {25, 50, 100}, cooldowns[3] = {0.25f, 0.125f, 0.0625f};
        const float damage = damages[WeaponType - wtRearCannon1];
        // Taking 100 off the ship's own speed sends the bolt backwards as seen from the ship. A
        // Sweep of -2 adds a yaw of -50.
        auto bolt = volley.Bolt(5, p, 25.0f * static_cast<float>(Sweep), vz - 100, 3, damage);
        // Damages of 25, 50 and 100 give sizes of 1.75, 2 and 2.5.
        const float size = damage / 100 + 1.5f;
        bolt->Size = {size, size, size};
        volley.Add(std::move(bolt));
        return cooldowns[WeaponType - wtRearCannon1];
    }
    case wtAreaMine: { // "Area Mine"
        auto mine = std::make_unique<TAreaMine>(&g, 1.0f);
        mine->Position = {p.x, p.y - 3, p.z};
        mine->Velocity = {0, 0, vz + 50};
        mine->PostBlastVelocity = {0, 0, vz};
        g.AddObject(std::move(mine));
        g.PlaySound(ship.MineSound, 0);
        return 0;
    }
    case wtNuke: { // "Nuke"
        auto nuke = std::make_unique<TNuke>(&g);
        nuke->Position = {p.x, p.y - 3, p.z};
        nuke->Velocity = {0, 0, vz + 50};
        g.AddObject(std::move(nuke));
        return 0;
    }
    case wtAerialBombs:
    case wtHiExAerialBombs: { // "Aerial Bombs", "Hi-Explosive Aerial Bombs"
        auto bomb = std::make_unique<TAerialBomb>(&g, WeaponType == wtHiExAerialBombs ? 1.5f : 1.0f);
        bomb->Position = {p.x, p.y - 3, p.z};
        bomb->Velocity = {0, 0, vz + 50};
        bomb->PostBlastVelocity = {0, 0, vz};
        g.AddObject(std::move(bomb));
        return 0;
    }
    default: // the homing missiles leave from the launchers; the rest fire nothing
        return 0;
    }
}

// Cannons and spreads do nothing here; their first shot comes from a later Fire_Hold call.
void TGameForm::Fire_StartPress(uint8_t WeaponType) {
    if (WeaponType == wtPlasmaCharge) {
        if (GameState->Ship) GameState->Ship->PlasmaCharge = 5;
    } else if (IsDroppedPayload(WeaponType)) {
        Fire(WeaponType, 0);
    }
}

float TGameForm::Fire_Hold(uint8_t WeaponType, float dt) {
    if (WeaponType == wtPlasmaCharge) {
        // Half the maximum is gained per unit of dt: with a maximum of 500, a step of 0.1 adds 25.
        // The charge stops at the maximum.
        if (TShip* ship = GameState->Ship)
            ship->PlasmaCharge =
                std::min(ship->PlasmaCharge + ship->PlasmaChargeMax / 2 * dt, ship->PlasmaChargeMax);
        return 0;
    }
    if (IsDroppedPayload(WeaponType)) return 0;
    return Fire(WeaponType, 0);
}

float TGameForm::Fire_EndPress(uint8_t WeaponType) {
    if (WeaponType != wtPlasmaCharge) return 0;
    const float cooldown = Fire(wtPlasmaCharge, 0);
    // Cleared only after Fire, which reads the charge for the ball's size and damage.
    if (GameState->Ship) GameState->Ship->PlasmaCharge = 0;
    return cooldown;
}
