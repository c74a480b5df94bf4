// Wing pods: where a new pod starts, how it follows the ship, its volleys by
// level, its cool-down, and the side its sprite animates after an upgrade.
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/AlienWorld.h"

#include <cmath>

namespace {

using testsupport::AlienWorld;

class PodsTest : public AlienWorld {
protected:
    void SetUp() override {
        AlienWorld::SetUp();
        // Pods animate one behaviour per side, as the game's do.
        for (const char* name : {"POD1", "POD2", "POD3"}) {
            // Each pod sprite gets side0 at index 0 and side1 at index 1, matching the pod's side
            // number. With 0 as the default, a right-hand pod that lost its side would show up as
            // behaviour 0.
            TSpritePrototype* p = testsupport::AddBoxSprite(*World->SpriteDatabase, name, 1);
            for (const char* side : {"side0", "side1"}) {
                auto b = std::make_unique<TBehaviour>();
                b->Name = side;
                p->Behaviours.push_back(std::move(b));
            }
            p->DefaultBehaviour = 0;
        }
        Ship->MaxSpeed = 80;
        Ship->AccelFactor = 1;
        Ship->Position = {0, 0, 0};
    }
    // The pointers are borrowed from the world's list and end when it is cleared, so the volley
    // test asks again instead of keeping them.
    std::vector<TLaser*> Bolts() {
        std::vector<TLaser*> bolts;
        for (auto& o : World->PlayerWeapons)
            if (auto* l = dynamic_cast<TLaser*>(o.get())) bolts.push_back(l);
        return bolts;
    }
};

TEST_F(PodsTest, VolleysByLevel) {
    // One row per pod level: the sideways speed of each bolt in firing order, and the damage a
    // single bolt does.
    struct Volley {
        int32_t level;
        std::vector<float> vx;
        float damage;
    } volleys[] = {{0, {0}, 5}, {1, {-1, 1}, 15}, {2, {0, -1, 1}, 30}};
    Ship->Velocity = {0, 0, 50};
    Ship->Sprite->Variables[0] = 12;
    for (const Volley& v : volleys) {
        World->PlayerWeapons.clear();
        // The pod stands alone, outside the world's lists, so it moves just when the test calls
        // Move. A newly made pod has no cool-down and can fire at once.
        TPod pod(World.get(), v.level, 0);
        pod.Position = {7, 1, 3};
        pod.Fire();
        pod.Fire(); // twice in one frame fires once
        const auto bolts = Bolts();
        ASSERT_EQ(bolts.size(), v.vx.size()) << "level " << v.level;
        for (size_t k = 0; k < bolts.size(); ++k) {
            EXPECT_EQ(bolts[k]->Kind, 7);
            EXPECT_EQ(bolts[k]->Velocity.x, v.vx[k]);
            // The ship's 50 is added to the bolt's own 100, less 5 for each unit of sideways
            // speed: 150 for the straight bolt, 145 for those at -1 and 1.
            EXPECT_EQ(bolts[k]->Velocity.z, 50 + 100 - 5 * std::fabs(v.vx[k]));
            EXPECT_EQ(bolts[k]->Damage, v.damage);
            EXPECT_EQ(bolts[k]->Lifetime, 10);
            EXPECT_EQ(bolts[k]->IsEnemy, 0);
            EXPECT_EQ(bolts[k]->Sprite->Variables[0], 12) << "the ship's yaw";
            EXPECT_EQ(bolts[k]->Position.x, 7);
        }
        EXPECT_FLOAT_EQ(pod.FireCooldown, 0.15f);
        // Leaves 0.05 of the 0.15 cool-down, so the next Fire is refused. A second 0.1 takes it
        // past zero and the following volley goes out, doubling the count.
        pod.Move(0.1f);
        pod.Fire();
        EXPECT_EQ(Bolts().size(), v.vx.size()) << "still cooling down";
        pod.Move(0.1f);
        pod.Fire();
        EXPECT_EQ(Bolts().size(), 2 * v.vx.size());
    }
}

TEST_F(PodsTest, ANewPodStartsInsideItsNearCornerAndReachesItsStationWithinASecond) {
    TPod left(World.get(), 0, 0), right(World.get(), 0, 1);
    EXPECT_FLOAT_EQ(left.Position.x, World->PlayCorners[2].x + 100);
    EXPECT_FLOAT_EQ(right.Position.x, World->PlayCorners[3].x - 100);
    EXPECT_EQ(left.Position.z, Ship->Position.z);
    // One second in sixty steps. The stations lie 10 to either side of the ship, side 0 at +x and
    // side 1 at -x.
    for (int k = 0; k < 60; ++k) {
        left.Move(1 / 60.0f);
        right.Move(1 / 60.0f);
    }
    EXPECT_NEAR(left.Position.x, 10, 0.5f);
    EXPECT_NEAR(right.Position.x, -10, 0.5f);
    // Another second spent on or next to the station, where the distance left to cover is close to
    // zero and a division by it could blow up.
    for (int k = 0; k < 60; ++k) left.Move(1 / 60.0f);
    EXPECT_TRUE(std::isfinite(left.Position.x));
    left.Position = {10, 0, 0};
    left.Move(0.1f); // right on its station: no division by zero
    EXPECT_EQ(left.Position.x, 10);
}

TEST_F(PodsTest, AnUpgradedPodKeepsItsSidesAnimationAndWaitsBeforeFiring) {
    TPod right(World.get(), 0, 1);
    EXPECT_EQ(right.Sprite->CurrentBehaviour, 1);
    // The new level brings a new sprite, POD3 for level 2, and the side's behaviour has to be
    // chosen again on it.
    right.SetLevel(2);
    EXPECT_EQ(right.Sprite->Prototype->Name, "POD3");
    EXPECT_EQ(right.Sprite->CurrentBehaviour, 1) << "still the right-hand pod";
    EXPECT_EQ(right.Level, 2);
    // The upgrade itself starts the cool-down, unlike making a new pod, so this shot is refused.
    right.Fire();
    EXPECT_TRUE(Bolts().empty()) << "0.15 s after the upgrade";
}

TEST_F(PodsTest, APodWhoseSpriteIsMissingStillMovesAndFires) {
    // A separate world with an empty sprite database, so looking up a pod's sprite finds nothing.
    // It needs its own ship, since a pod takes its station and speed from one.
    TGameState bare(BaseFolder, 0);
    bare.SpriteDatabase = std::make_unique<TSpriteDatabase>(nullptr);
    bare.SetNewShip(std::make_unique<TShip>(&bare));
    bare.RelistShip();
    bare.Ship->MaxSpeed = 80;
    bare.Ship->AccelFactor = 1;
    TPod pod(&bare, 1, 1);
    // Counted before SetLevel, which has to look for another sprite, so the one message belongs to
    // making the pod.
    EXPECT_EQ(Log.CountAtLevel(1), 1);
    pod.SetLevel(2);
    pod.Position = {50, 0, 0};
    // The right-hand station is at -10, so x must fall from 50. The 0.2 s also outlasts the
    // cool-down started by SetLevel; without it the volley of three below would be refused.
    pod.Move(0.2f);
    EXPECT_LT(pod.Position.x, 50);
    pod.Fire();
    EXPECT_EQ(bare.PlayerWeapons.size(), 3u);
}

} // namespace
