/*
 * A ship is flown without a game loop: the tests set its fields, call Move or TakeDamage
 * themselves and check the result. Move carries everything that depends on time, from shields and
 * autopilot to flight, cooldowns and missile reloads. TakeDamage leads to the hit sound or to
 * destruction, whose effects appear in World->Others. A recording mixer counts the sounds, and the
 * fixture starts the ship with 100 shields and five lives.
 */
#include "tests/support/RecordingMixer.h"
#include "tests/support/WorldFixture.h"

#include "sprites/SpriteScripter.h"

#include <cmath>

using testsupport::NamedSound;
using testsupport::RecordingMixer;
using testsupport::WorldFixture;

namespace {

// A one-triangle model spanning -1..1 on every axis.
std::unique_ptr<TMesh> TinyMesh() {
    // The root holds no geometry of its own; the triangle sits in its child. The bounds are set by
    // hand and have to agree with the vertices.
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    auto kid = std::make_unique<TACObject>(mesh.get());
    kid->Slot = 1;
    kid->Vertices =
        std::make_shared<std::vector<TVertex3>>(std::vector<TVertex3>{{-1, -1, -1}, {1, -1, 1}, {1, 1, 1}});
    TACSurface tri;
    tri.Refs = {TACRef{0}, TACRef{1}, TACRef{2}};
    kid->Surfaces.push_back(tri);
    mesh->Root->AddKid(std::move(kid));
    mesh->MinX = mesh->MinY = mesh->MinZ = -1;
    mesh->MaxX = mesh->MaxY = mesh->MaxZ = 1;
    mesh->DefaultScale = {1, 1, 1};
    return mesh;
}

class ShipTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto mixer = std::make_unique<RecordingMixer>();
        // Kept before the move so that tests can still ask for counts; the world owns the mixer
        // afterwards.
        sounds = mixer.get();
        World->Mixer = std::move(mixer);
        World->SetNewShip(std::make_unique<TShip>(World.get()));
        ship = World->Ship;
        // 100 is the value shields drift toward, so tests that start here can move the ship
        // without its shields changing.
        ship->SetShields(100);
        ship->Lives = 5;
        // The ship stores only the addresses, so the sounds are fixture members that last as long
        // as the test.
        ship->HitSound = &hit;
        ship->CrunchSound = &crunch;
        World->RelistShip();
    }
    // Moves the ship in steps of dt until done says so; answers the seconds taken.
    template <typename Done> double SecondsUntil(Done done, double dt = 0.01, double limit = 100) {
        // The condition is tested before each step, so one that already holds gives 0. If it never
        // holds, the loop stops at the limit and the caller's time check fails.
        double t = 0;
        while (!done() && t < limit) {
            ship->Move(static_cast<float>(dt));
            t += dt;
        }
        return t;
    }
    TShip* ship = nullptr;
    RecordingMixer* sounds = nullptr;
    TGameSound hit = NamedSound("WeaponHit"), crunch = NamedSound("crunch");
};

} // namespace

// The exact comparison with 100 needs the drift to stop there and not step over it. From 200 a
// step takes off 0.03, and 100 / 0.03 is not a whole number of steps, so the last one has to be
// cut short.
TEST_F(ShipTest, ShieldsDriftBackToAHundred) {
    ship->SetShields(200);
    EXPECT_NEAR(SecondsUntil([&] { return ship->GetShields() == 100; }), 33.33, 0.02)
        << "3 a second from above";
    ship->SetShields(40);
    EXPECT_NEAR(SecondsUntil([&] { return ship->GetShields() == 100; }), 60, 0.02) << "1 a second from below";
    ship->Move(1);
    EXPECT_EQ(ship->GetShields(), 100);
}

// Losing 50 in 2.5 s means a rate of 20 a second, and the margin allows one step of 0.01 s. Mode 1
// ends in 3, which holds the ship still, while mode 2 speeds up to CruiseVelocity and ends in 0,
// so the cruise value must survive the stop.
TEST_F(ShipTest, AutoPilotBrakesAndAccelerates) {
    ship->Velocity = {0, 0, 50};
    ship->CruiseVelocity = {0, 0, 50};
    ship->AutoPilot = 1;
    EXPECT_NEAR(SecondsUntil([&] { return ship->AutoPilot != 1; }), 2.5, 0.011);
    EXPECT_EQ(ship->AutoPilot, 3);
    EXPECT_EQ(ship->Velocity.z, 0);
    ship->Move(1);
    EXPECT_EQ(ship->Velocity.z, 0) << "stopped stays stopped";
    ship->AutoPilot = 2;
    EXPECT_NEAR(SecondsUntil([&] { return ship->AutoPilot != 2; }), 2.5, 0.011);
    EXPECT_EQ(ship->AutoPilot, 0);
    EXPECT_EQ(ship->Velocity.z, 50);
}

TEST_F(ShipTest, FlightTurnsByTwiceTheYawAndKeepsToTheTrack) {
    ship->Sprite->Variables[0] = 45;
    ship->Velocity = {0, 0, 10};
    ship->Position = {0, 10, 0};
    ship->Anchor = {0, 10, -5};
    ship->Move(1);
    EXPECT_NEAR(ship->Position.x, 10, 1e-4) << "turned 90 degrees, not 45";
    EXPECT_NEAR(ship->Position.z, 0, 1e-4);
    EXPECT_NEAR(ship->Anchor.x, 10, 1e-4) << "the anchor takes the same step";
    EXPECT_NEAR(ship->Anchor.z, -5, 1e-4);

    ship->Sprite->Variables[0] = 0;
    // One step of 1000 would carry the ship far past the edge. Position and anchor are each
    // stopped at 100 on either side, though their z values differ.
    for (float vx : {1000.0f, -1000.0f}) {
        ship->Velocity = {vx, 0, 0};
        ship->Move(1);
        EXPECT_EQ(ship->Position.x, vx > 0 ? 100 : -100);
        EXPECT_EQ(ship->Anchor.x, vx > 0 ? 100 : -100);
    }
}

// Gun cooldowns fall by 200 * 0.1 = 20 in the first step, the rear one by 0.1. The second step
// would take all three below zero, so it shows the floor.
TEST_F(ShipTest, CoolDownsFallAndStopAtZero) {
    ship->FireCooldowns[0] = 60;
    ship->FireCooldowns[1] = 105;
    ship->RearCooldown = 0.25f;
    ship->Move(0.1f);
    EXPECT_FLOAT_EQ(ship->FireCooldowns[0], 40) << "200 units a second";
    EXPECT_FLOAT_EQ(ship->FireCooldowns[1], 85);
    EXPECT_FLOAT_EQ(ship->RearCooldown, 0.15f) << "in seconds";
    ship->Move(1);
    EXPECT_EQ(ship->FireCooldowns[0], 0);
    EXPECT_EQ(ship->FireCooldowns[1], 0);
    EXPECT_EQ(ship->RearCooldown, 0);
}

TEST_F(ShipTest, LaunchersReloadWhileNoMissileIsDocked) {
    ship->Velocity = {1, 2, 50};
    ship->Sprite->Variables[0] = 12;
    // Launcher 0 keeps no type and stays empty, which shows that the launchers are handled
    // separately.
    ship->MissileTypes[1] = 9;
    ship->Move(0.01f);
    ASSERT_NE(ship->LoadedMissiles[1], nullptr) << "an empty launcher with no reload pending loads at once";
    EXPECT_EQ(ship->LoadedMissiles[0], nullptr) << "launcher 0 has no missile type";
    // The missile belongs to the launcher, so this reference is dead once LoadedMissiles[1] is
    // reset below.
    THomingMissile& m = *ship->LoadedMissiles[1];
    EXPECT_EQ(m.Damage, 150);
    EXPECT_EQ(m.Position.x, 3);
    EXPECT_EQ(m.Position.y, -0.5f);
    EXPECT_EQ(m.Position.z, 0);
    EXPECT_EQ(m.Velocity.x, 1);
    EXPECT_EQ(m.Velocity.z, 150);
    EXPECT_EQ(m.LaunchSpeed, 150);
    EXPECT_EQ(m.Lifetime, 5);
    EXPECT_EQ(m.SingleHit, 1);
    EXPECT_EQ(m.IsEnemy, 0);
    EXPECT_EQ(m.Phase, 0);
    EXPECT_EQ(m.Sprite->Variables[0], 12);
    EXPECT_FLOAT_EQ(ship->MissileReloads[1], 1.2f);

    // Five seconds would be plenty for a reload of 1.2 s, so an unchanged value proves that the
    // timer stands still. It starts to run only when the launcher is empty.
    ship->Move(5);
    EXPECT_FLOAT_EQ(ship->MissileReloads[1], 1.2f) << "a docked missile freezes the reload";
    ship->LoadedMissiles[1].reset(); // launched
    EXPECT_NEAR(SecondsUntil([&] { return ship->LoadedMissiles[1] != nullptr; }), 1.2, 0.011);
}

// Each call puts a new missile in launcher 0 in place of the last. The answer is the reload time,
// 1.2 s for each of these types, and launcher 0 sits at x = -3, the mirror of launcher 1.
TEST_F(ShipTest, MissileDamageByType) {
    const std::pair<uint8_t, float> cases[] = {{7, 50}, {9, 150}, {11, 400}, {5, 200}};
    for (const auto& [type, damage] : cases) {
        EXPECT_FLOAT_EQ(ship->LoadMissile(type, 0), 1.2f);
        EXPECT_EQ(ship->LoadedMissiles[0]->Damage, damage) << int(type);
        EXPECT_EQ(ship->LoadedMissiles[0]->Position.x, -3);
    }
}

TEST_F(ShipTest, DamageThatLeavesNothingDestroysTheShip) {
    // 100 - 99.5 leaves 0.5, so the ship survives and only the hit sound plays. The later hit of
    // 0.5 brings it to exactly 0 and plays the crunch instead.
    EXPECT_TRUE(ship->TakeDamage(nullptr, 99.5f));
    EXPECT_FLOAT_EQ(ship->GetShields(), 0.5f);
    EXPECT_EQ(ship->Dead, 0);
    EXPECT_EQ(sounds->Count("WeaponHit"), 1);

    // Distinctive values, so that the checks below can tell that the explosion took its size,
    // velocity and position from the ship.
    ship->Velocity = {0, 0, 50};
    ship->Size = {6, 1, 3};
    ship->Position = {1, 10, 7};
    EXPECT_TRUE(ship->TakeDamage(nullptr, 0.5f));
    EXPECT_EQ(ship->GetShields(), 0) << "exactly 0 is destroyed";
    EXPECT_EQ(ship->Dead, 1);
    EXPECT_EQ(ship->Lives, 4);
    EXPECT_EQ(sounds->Count("crunch"), 1);
    EXPECT_EQ(sounds->Count("WeaponHit"), 1);
    // Without a model nothing can burst apart: only the explosion.
    ASSERT_EQ(World->Others.size(), 2u);
    // Index 1, because Others already held one entry before the hit.
    auto* explosion = dynamic_cast<TExplosion*>(World->Others[1].get());
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->Count, 4);
    EXPECT_EQ(explosion->Remaining, 2);
    EXPECT_EQ(explosion->Size.x, 6);
    EXPECT_EQ(explosion->ParticleSpeed, 15);
    EXPECT_EQ(explosion->Velocity.z, 50);
    EXPECT_EQ(explosion->Position.z, 7);

    // A ship already destroyed does not die again in the same frame.
    EXPECT_TRUE(ship->TakeDamage(nullptr, 50));
    EXPECT_EQ(ship->Lives, 4);
    EXPECT_EQ(World->Others.size(), 2u);
}

TEST_F(ShipTest, AShipWithAModelBurstsAfterItsExplosion) {
    World->SpriteDatabase = std::make_unique<TSpriteDatabase>(World->Textures.get());
    auto p = std::make_unique<TSpritePrototype>();
    p->Name = "RAVEN3";
    p->Mesh = TinyMesh();
    World->SpriteDatabase->AddPrototype(std::move(p));
    // The lower-case name finds "RAVEN3", so the lookup ignores case. An answer of 0 means the
    // sprite was set.
    ASSERT_EQ(ship->SetSprite("raven3"), 0);
    // A yaw that is not zero shows that the burst takes over the ship's heading.
    ship->Sprite->Variables[0] = 30;
    ship->SetShields(10);
    ship->TakeDamage(nullptr, 10);
    ASSERT_EQ(World->Others.size(), 3u);
    EXPECT_NE(dynamic_cast<TExplosion*>(World->Others[1].get()), nullptr) << "the explosion first";
    auto* burst = dynamic_cast<TExplodingSprite*>(World->Others[2].get());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->Sprite->OwnsMesh, 1);
    EXPECT_EQ(burst->Sprite->Variables[0], 30);
}

// An item is identified by its first two arguments together. The answer is true for a new entry
// and false for one already held. A repeat adds a single charge, 20 + 1 = 21, except that a count
// of 0 means unlimited and has to stay 0: adding one would turn it into a single charge.
TEST_F(ShipTest, InventoryCountsChargesAndKeepsUnlimitedItems) {
    EXPECT_TRUE(ship->AddInventoryItem(17, 3, 20)); // "Area Mine"
    EXPECT_TRUE(ship->AddInventoryItem(16, 2, 0));  // "Plasma Charge", unlimited
    EXPECT_FALSE(ship->AddInventoryItem(17, 3, 20));
    EXPECT_FALSE(ship->AddInventoryItem(16, 2, 0));
    EXPECT_TRUE(ship->AddInventoryItem(17, 4, 1)) << "another family is another item";
    ASSERT_EQ(ship->Inventory.size(), 3u);
    EXPECT_EQ(ship->Inventory[0]->Count, 21) << "one charge more, not 40";
    EXPECT_EQ(ship->Inventory[1]->Count, 0) << "unlimited stays unlimited";
    EXPECT_EQ(ship->Inventory[2]->ItemType, 17);
    ship->SelectedPayload = 1;
    ship->ClearInventory();
    EXPECT_TRUE(ship->Inventory.empty());
    EXPECT_EQ(ship->SelectedPayload, 1) << "the selection is the caller's to reset";
}
