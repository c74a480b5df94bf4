#pragma once
// The player's ship and all per-game player state.
#include "world/BasicObject.h"

#include <memory>
#include <vector>

class TGameSound;
class TGameTexture;
class THomingMissile;
class TPod;

class TInventoryItem {
public:
    TInventoryItem() = default;
    TInventoryItem(uint8_t itemType, uint8_t family, int32_t count)
        : ItemType(itemType), Family(family), Count(count) {}

    uint8_t ItemType = 0;
    uint8_t Family = 0;
    int32_t Count = 0; // charges left; 0 unlimited
};

class TShip : public TBasicSpriteObject {
public:
    explicit TShip(TGameState* gameState);
    ~TShip() override;

    void Draw() override;
    void Move(float dt) override;
    // Always answers True; Source is not read.
    bool TakeDamage(TBasicOBject* Source, float Amount) override;

    // One additive glow quad in the ship's model frame.
    void DrawEngineGlow(bool Big, float X, float Y, float Z);
    // Docks a new missile on launcher Side (0 or 1); answers the reload time.
    float LoadMissile(uint8_t MissileType, int32_t Side);
    void ClearInventory();
    // Adds one payload item, or one charge to the item of that type and family;
    // True when a new item was appended.
    bool AddInventoryItem(uint8_t ItemType, uint8_t Family, int32_t Count);

    TVector3 Anchor;
    uint8_t AutoPilot = 0; // 0 off, 1 braking, 2 accelerating, 3 stopped
    TVector3 CruiseVelocity;
    float MaxSpeed = 0;
    float TopSpeedFactor = 0;
    float AccelFactor = 0;
    int32_t Lives = 0;
    uint32_t Score = 0;
    TGameSound* SingleLaserSound = nullptr;
    TGameSound* DualLaserSound = nullptr;
    TGameSound* SpreadSound = nullptr;
    TGameSound* HitSound = nullptr;
    TGameSound* CrunchSound = nullptr;
    TGameSound* MissileSound = nullptr;
    TGameSound* MineSound = nullptr;
    uint8_t CannonType = 0;
    float FireRate = 0;
    uint8_t CannonBoost = 0;
    uint8_t SpreadType = 0;
    float FireCooldowns[2] = {0, 0};
    uint8_t SelectedPayloadType = 0;
    float PlasmaCharge = 0;
    float PlasmaChargeMax = 0;
    uint8_t MissileTypes[2] = {0, 0};
    float MissileReloads[2] = {0, 0};
    std::unique_ptr<THomingMissile> LoadedMissiles[2];
    TPod* Pods[2] = {nullptr, nullptr}; // listed in the world; not owned
    uint8_t RearCannon = 0;
    int32_t RearSweep = 0;
    float RearCooldown = 0;
    int32_t RearSweepStep = 0;
    TGameTexture* GlowTexture = nullptr;
    uint8_t ThrustForward = 0;
    uint8_t ThrustBack = 0;
    std::vector<std::unique_ptr<TInventoryItem>> Inventory;
    int32_t SelectedPayload = -1;
};
