/*
 * Calls the form's firing methods directly, without keys or frames, and checks the objects that
 * arrive in World().PlayerWeapons and the sounds the mixer recorded. A press runs through
 * Fire_StartPress, Fire_Hold and Fire_EndPress: cannons shoot on the held call, payloads leave
 * once in the whole press, and plasma gathers charge and leaves at the end. SetUp gives the ship
 * plain, differing numbers from which the expected positions, speeds and angles are worked out,
 * and Clear keeps one case's shots and sounds out of the next count.
 */
#include "tests/support/GameFormFixture.h"

#include "sprites/SpriteScripter.h"

#include <cmath>

using testsupport::GameFormFixture;

namespace {

class FiringTest : public GameFormFixture {
protected:
    void SetUp() override {
        GameFormFixture::SetUp();
        // Play starts before the ship is changed, so the values below are the ones in force when a
        // test fires.
        StartPlayingHere();
        TShip& ship = Ship();
        ship.Position = {3, 10, 20};
        ship.Velocity = {0, 0, 50};
        ship.Size = {10, 2, 8};
        // The angle the shots start from. Being 10 and not 0, it shows that a shot's own turn is
        // added to the ship's.
        ship.Sprite->Variables[0] = 10;
        ship.CannonType = 1;
        ship.FireRate = 1;
        ship.CannonBoost = 0;
    }
    // The pointers are borrowed from the world and go stale with the next Clear. Weapons of other
    // classes are passed over, and the order is that of PlayerWeapons, which the offset checks
    // rely on.
    std::vector<TLaser*> Bolts() {
        std::vector<TLaser*> bolts;
        for (const auto& w : World().PlayerWeapons)
            if (auto* b = dynamic_cast<TLaser*>(w.get())) bolts.push_back(b);
        return bolts;
    }
    void Clear() {
        World().KillAllWeapons();
        // Removal comes second because it takes out what is already dead.
        World().RemoveDeadObjects(0);
        Mixer->Played.clear();
    }
};

} // namespace

TEST_F(FiringTest, CannonsAndSpreads) {
    struct Case {
        const char* name;
        uint8_t type;
        float fireRate;
        uint8_t boost;
        float cooldown;
        std::vector<float> dx; // x offsets from the ship, in order
        float dy, dz;          // offset of the first bolt
        uint8_t kind;
        float damage, lifetime, yawStep;
        std::vector<std::string> sounds;
    };
    // The ship's width from SetUp. The dual's bolts sit 10 / 5 = 2 to each side, and the quad's
    // outer pair at 2 + 10 / 8 = 3.25.
    const float sx = 10;
    // The fire rate divides a cannon's cool-down: 60 / 1.25 = 48. A boost multiplies its damage by
    // 1.6: 20 becomes 32 and 15 becomes 24. Thunderbolt 1 runs with rate 2 and a boost and still
    // expects 105 and 15, the same as Thunderbolt 2 without either.
    const Case cases[] = {
        {"single", 1, 1, 0, 60, {0}, 0, 5, 0, 20, 10, 0, {"L1_SingleLaser"}},
        {"single after a recharge boost", 1, 1.25f, 0, 48, {0}, 0, 5, 0, 10, 10, 0, {"L1_SingleLaser"}},
        {"single boosted", 1, 1, 1, 60, {0}, 0, 5, 2, 32, 10, 0, {"L1_SingleLaser"}},
        {"dual", 3, 1, 0, 65, {-sx / 5, sx / 5}, 0, 5, 1, 15, 5, 0, {"L1_DualLaser"}},
        {"dual boosted", 3, 1, 1, 65, {-sx / 5, sx / 5}, 0, 5, 2, 24, 5, 0, {"L1_DualLaser"}},
        {"quad at the fire-rate cap",
         8,
         3,
         0,
         80.0f / 3,
         {-sx / 5, sx / 5, -sx / 5 - sx / 8, sx / 5 + sx / 8},
         0,
         5,
         1,
         15,
         5,
         0,
         {"L1_DualLaser", "L1_SingleLaser"}},
        {"thunderbolt 1", 12, 2, 1, 105, std::vector<float>(3, 0), -0.1f, 0, 4, 15, 3, 25, {"L1_Spread"}},
        {"thunderbolt 2", 13, 1, 0, 105, std::vector<float>(7, 0), -0.3f, 0, 4, 15, 3, 10, {"L1_Spread"}},
        {"thunderbolt 3", 14, 1, 0, 135, std::vector<float>(9, 0), -0.4f, 0, 4, 15, 3, 8, {"L1_Spread"}},
        {"thunderbolt 4", 15, 1, 0, 165, std::vector<float>(11, 0), -0.5f, 0, 4, 15, 3, 7, {"L1_Spread"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Ship().FireRate = c.fireRate;
        Ship().CannonBoost = c.boost;
        EXPECT_NEAR(Form->Fire(c.type, 0), c.cooldown, 1e-3);
        auto bolts = Bolts();
        // Asserted, because the loop indexes dx by bolt number and a longer list would read past
        // its end.
        ASSERT_EQ(bolts.size(), c.dx.size());
        // Bolts on each side of the middle one. Seven bolts give 3, so k runs from -3 to 3: with a
        // step of 10 the angles go from -20 to 40 and the heights from 9.7 to 10.3.
        const int reach = static_cast<int>(bolts.size() / 2);
        for (size_t i = 0; i < bolts.size(); ++i) {
            const TLaser& b = *bolts[i];
            EXPECT_EQ(b.Kind, c.kind);
            EXPECT_FLOAT_EQ(b.Damage, c.damage);
            EXPECT_FLOAT_EQ(b.Lifetime, c.lifetime);
            EXPECT_EQ(b.IsEnemy, 0);
            EXPECT_EQ(b.Category, 2);
            EXPECT_FLOAT_EQ(b.Position.x, 3 + c.dx[i]);
            EXPECT_FLOAT_EQ(b.Position.z, 20 + c.dz);
            EXPECT_EQ(b.Velocity.x, 0);
            EXPECT_EQ(b.Velocity.z, 150) << "the ship's forward speed + 100, in the bolt's frame";
            if (c.yawStep != 0) {
                const int k = static_cast<int>(i) - reach; // lowest k first
                EXPECT_FLOAT_EQ(b.Sprite->Variables[0], 10 + c.yawStep * static_cast<float>(k));
                EXPECT_NEAR(b.Position.y, 10 + 0.1f * static_cast<float>(k), 1e-5);
            } else {
                EXPECT_FLOAT_EQ(b.Sprite->Variables[0], 10);
                EXPECT_FLOAT_EQ(b.Position.y, 10);
            }
        }
        // The whole list is compared, so a spread of eleven bolts has to sound once and not eleven
        // times.
        EXPECT_EQ(Mixer->Played, c.sounds);
    }
}

TEST_F(FiringTest, RearCannonsSweepBackwards) {
    struct Case {
        uint8_t type;
        int32_t sweep;
        float damage, size, cooldown;
    };
    for (const Case& c :
         {Case{27, 1, 25, 1.75f, 0.25f}, Case{28, -3, 50, 2.0f, 0.125f}, Case{29, 0, 100, 2.5f, 0.0625f}}) {
        Clear();
        EXPECT_FLOAT_EQ(Form->Fire(c.type, c.sweep), c.cooldown) << "seconds";
        auto bolts = Bolts();
        ASSERT_EQ(bolts.size(), 1u);
        const TLaser& b = *bolts[0];
        EXPECT_EQ(b.Kind, 5);
        EXPECT_FLOAT_EQ(b.Damage, c.damage);
        EXPECT_FLOAT_EQ(b.Size.x, c.size);
        EXPECT_FLOAT_EQ(b.Size.z, c.size);
        // Each sweep step turns the shot by 25: type 28 at -3 leaves at 10 - 75 = -65.
        EXPECT_FLOAT_EQ(b.Sprite->Variables[0], 10 + 25.0f * static_cast<float>(c.sweep));
        EXPECT_EQ(b.Velocity.z, -50);
        EXPECT_EQ(b.Position.z, 20);
        EXPECT_TRUE(Mixer->Played.empty());
    }
}

TEST_F(FiringTest, PlasmaGrowsWhileHeldAndLeavesAtTheRelease) {
    TShip& ship = Ship();
    ship.PlasmaChargeMax = 500;
    ship.Sprite->Attributes[0].Scale = {2, 2, 2};
    Form->Fire_StartPress(16);
    EXPECT_EQ(ship.PlasmaCharge, 5);
    // The press gave 5 and each 0.01 s poll adds 2.5, so a hundred polls reach 255. The sum
    // gathers rounding, hence the tolerance below.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Form->Fire_Hold(16, 0.01f), 0);
    EXPECT_NEAR(ship.PlasmaCharge, 255, 1e-2);
    EXPECT_TRUE(Bolts().empty()) << "nothing leaves while the charge grows";
    EXPECT_EQ(Form->Fire_EndPress(16), 105);
    EXPECT_EQ(ship.PlasmaCharge, 0);
    auto bolts = Bolts();
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_NEAR(bolts[0]->Damage, 255, 1e-2);
    // 255 of 500 is 0.51, and the ship's scale of 2 makes it 1.02.
    EXPECT_NEAR(bolts[0]->Size.x, 0.51f * 2, 1e-4) << "the charge's share of the ship's scale";
    EXPECT_EQ(bolts[0]->Kind, 5);
    EXPECT_EQ(bolts[0]->Position.z, 20 + 8) << "ahead by the ship's length";
    EXPECT_EQ(Mixer->Played, std::vector<std::string>{"L1_Spread"});

    Clear();
    Form->Fire_StartPress(16);
    // Uncapped, three seconds would reach 5 + 750 = 755.
    for (int i = 0; i < 300; ++i) Form->Fire_Hold(16, 0.01f);
    EXPECT_EQ(ship.PlasmaCharge, 500) << "capped";
    Form->Fire_EndPress(16);

    Clear();
    // The charge has to begin at 5 again, with nothing left of the 500 before.
    Form->Fire_StartPress(16);
    Form->Fire_EndPress(16);
    ASSERT_EQ(Bolts().size(), 1u);
    EXPECT_EQ(Bolts()[0]->Damage, 5) << "a release with no held poll";
}

TEST_F(FiringTest, PayloadsLeaveOncePerPress) {
    struct Case {
        uint8_t type;
        const char* sound;
    };
    for (const Case& c : {Case{17, "mine"}, Case{18, nullptr}, Case{22, nullptr}, Case{23, nullptr}}) {
        Clear();
        Form->Fire_StartPress(c.type);
        EXPECT_EQ(Form->Fire_Hold(c.type, 0.1f), 0);
        EXPECT_EQ(Form->Fire_EndPress(c.type), 0);
        ASSERT_EQ(World().PlayerWeapons.size(), 1u) << int(c.type);
        TBasicSpriteObject* p = World().PlayerWeapons[0].get();
        EXPECT_EQ(p->Position.x, 3);
        // Three below the ship's own height of 10.
        EXPECT_EQ(p->Position.y, 7);
        EXPECT_EQ(p->Position.z, 20);
        EXPECT_EQ(p->Velocity.z, 100);
        // Types 22 and 23 share the bomb class and differ in Power, 1 against 1.5. What is neither
        // mine nor bomb has to be the nuke.
        if (auto* mine = dynamic_cast<TAreaMine*>(p)) {
            EXPECT_EQ(c.type, 17);
            EXPECT_EQ(mine->Power, 1);
            EXPECT_EQ(mine->PostBlastVelocity.z, 50);
        } else if (auto* bomb = dynamic_cast<TAerialBomb*>(p)) {
            EXPECT_EQ(bomb->Power, c.type == 23 ? 1.5f : 1.0f);
            EXPECT_EQ(bomb->PostBlastVelocity.z, 50);
        } else {
            EXPECT_NE(dynamic_cast<TNuke*>(p), nullptr);
            EXPECT_EQ(c.type, 18);
        }
        EXPECT_EQ(Mixer->Played.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(Mixer->Played[0], c.sound);
        }
    }
}

TEST_F(FiringTest, CannonsFireOnHeldPollsOnlyAndOtherTypesFireNothing) {
    Form->Fire_StartPress(1);
    EXPECT_TRUE(Bolts().empty()) << "a press fires no cannon";
    EXPECT_EQ(Form->Fire_Hold(1, 0.01f), 60);
    EXPECT_EQ(Bolts().size(), 1u);
    EXPECT_EQ(Form->Fire_EndPress(1), 0);
    EXPECT_EQ(Bolts().size(), 1u);
    Clear();
    // Values around the types fired in the tests above, up to 255, the largest a byte holds.
    for (uint8_t type : {0, 2, 7, 9, 11, 24, 30, 255}) {
        EXPECT_EQ(Form->Fire(type, 0), 0) << int(type);
        EXPECT_EQ(Form->Fire_Hold(type, 0.01f), 0);
    }
    EXPECT_TRUE(World().PlayerWeapons.empty());
    EXPECT_TRUE(Mixer->Played.empty());
}
