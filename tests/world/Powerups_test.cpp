// Power-ups: their sprite, their drift, and what collecting each family does
// to the ship, with the message and the sound every pick-up gives.
#include "sprites/SpriteScripter.h"
#include "tests/support/AlienSprites.h"
#include "tests/support/AlienWorld.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/RecordingMixer.h"
#include "world/PowerUpTypes.h"

#include <filesystem>
#include <fstream>

namespace {

using testsupport::AlienWorld;

class PowerupsTest : public AlienWorld {
protected:
    // The sound file has to be written before GetSound asks for it. The nuke's box is given
    // another size than the rest so that a size taken from its model can be told from the plain
    // one.
    void SetUp() override {
        AlienWorld::SetUp();
        testsupport::WriteBytes(BaseFolder + "sounds/Powerup.wav", testsupport::NamedWave("Powerup"));
        World->PowerupSound = World->GetSound("Powerup");
        for (const char* name : {"POD1", "POD2", "POD3", "DEFAULTPOWERUP"})
            testsupport::AddBoxSprite(*World->SpriteDatabase, name, 1);
        testsupport::AddBoxSprite(*World->SpriteDatabase, "NUKEPOWERUP", 2);
        // The new-game values the game form gives.
        Ship->CannonType = puSingleCannon;
        Ship->FireRate = 1;
        Ship->SpreadType = puThunderbolt1;
        Ship->TopSpeedFactor = 1;
        Ship->AccelFactor = 1;
        Ship->MaxSpeed = 80;
        Ship->SetShields(100);
    }
    // Types are collected in the order listed, and many cases depend on it: a boost before a new
    // cannon is wiped, one after it stays.
    void Collect(std::initializer_list<uint8_t> types) {
        for (uint8_t t : types) World->CollectPowerUp(t);
    }
};

TEST_F(PowerupsTest, CannonsUpgradeByRankOnlyAndResetTheRateAndTheBooster) {
    Collect({puRechargeBoost, puCannonBooster});
    EXPECT_FLOAT_EQ(Ship->FireRate, 1.25f);
    EXPECT_EQ(Ship->CannonBoost, 1);
    Collect({puDualCannon});
    EXPECT_EQ(Ship->CannonType, puDualCannon);
    EXPECT_EQ(Ship->FireRate, 1);
    EXPECT_EQ(Ship->CannonBoost, 0);
    Collect({puSingleCannon});
    EXPECT_EQ(Ship->CannonType, puDualCannon) << "never a downgrade";
    // The quad cannon is an upgrade and starts the rate at 1 again, and the boost then makes it
    // 1.25. Had the weaker dual cannon been taken, the rate would be back at 1.
    Collect({puQuadCannon, puRechargeBoost, puDualCannon});
    EXPECT_EQ(Ship->CannonType, puQuadCannon);
    EXPECT_FLOAT_EQ(Ship->FireRate, 1.25f) << "the dual cannon changed nothing";
    // With the earlier one this makes six boosts on the quad cannon. Each multiplies by 1.25,
    // which would come to about 3.81, so the limit of 3 is what shows.
    Collect({puRechargeBoost, puRechargeBoost, puRechargeBoost, puRechargeBoost, puRechargeBoost});
    EXPECT_EQ(Ship->FireRate, 3) << "capped";
}

TEST_F(PowerupsTest, ShieldsBoostUpToTheirLimitAndOverdriveFillsThemToTwoHundred) {
    // A boost adds 20, up to a limit that depends on where the shields stand: 100 when they are at
    // or below 100, 200 when they are already above. So 95 stops at 100, while 150 goes on to 170.
    struct Boost {
        float from, to;
    } boosts[] = {{95, 100}, {100, 100}, {150, 170}, {190, 200}, {10, 30}};
    for (const Boost& b : boosts) {
        Ship->SetShields(b.from);
        Collect({puShieldBoost});
        EXPECT_EQ(Ship->GetShields(), b.to) << "from " << b.from;
    }
    Ship->SetShields(40);
    Collect({puShieldOverdrive});
    EXPECT_EQ(Ship->GetShields(), 200);
}

TEST_F(PowerupsTest, AnExtraLifeAddsOne) {
    // The ship starts with 5 lives, so two pick-ups give 7.
    Collect({puExtraLife, puExtraLife});
    EXPECT_EQ(Ship->Lives, 7);
}

TEST_F(PowerupsTest, MissileLaunchersFillTheWeakerSideFirst) {
    Collect({puHomingMissile1});
    EXPECT_EQ(Ship->MissileTypes[0], puHomingMissile1);
    // A half-spent reload is planted so that the replacement can be seen to clear it: a newly
    // fitted launcher is ready at once.
    Ship->MissileReloads[0] = 0.7f;
    Collect({puHomingMissile2});
    EXPECT_EQ(Ship->MissileTypes[0], puHomingMissile2) << "a stronger one replaces launcher 0";
    EXPECT_EQ(Ship->MissileReloads[0], 0);
    // Launcher 0 now holds the stronger type, so this weaker one goes to the empty launcher 1. The
    // next of its kind finds nothing below it on either side and is dropped.
    Collect({puHomingMissile1});
    EXPECT_EQ(Ship->MissileTypes[1], puHomingMissile1);
    Collect({puHomingMissile1});
    EXPECT_EQ(Ship->MissileTypes[0], puHomingMissile2);
    EXPECT_EQ(Ship->MissileTypes[1], puHomingMissile1) << "nothing weaker to replace";
    // Two are needed, one for each side. If both went to the same launcher, the other would still
    // hold a weaker type.
    Collect({puHomingMissile3, puHomingMissile3});
    EXPECT_EQ(Ship->MissileTypes[0], puHomingMissile3);
    EXPECT_EQ(Ship->MissileTypes[1], puHomingMissile3);
}

TEST_F(PowerupsTest, SpreadWeaponsOnlyGoUp) {
    Collect({puThunderbolt3});
    EXPECT_EQ(Ship->SpreadType, puThunderbolt3);
    // The ship holds 3, so 2 is ignored; 4 then shows that the refusal did not block later
    // upgrades.
    Collect({puThunderbolt2});
    EXPECT_EQ(Ship->SpreadType, puThunderbolt3);
    Collect({puThunderbolt4});
    EXPECT_EQ(Ship->SpreadType, puThunderbolt4);
}

TEST_F(PowerupsTest, PayloadItemsJoinTheBayAndARepeatAddsOneCharge) {
    Collect({puNuke, puAreaMine, puPlasmaCharge, puAerialBombs, puHiExAerialBombs});
    ASSERT_EQ(Ship->Inventory.size(), 5u);
    // The first pick-up brings a full load, in the order collected; 0 stands for unlimited. A
    // repeat adds one charge rather than another load, so the mines go from 20 to 21, and a 0 must
    // not become 1, which would turn unlimited into a single charge.
    const int32_t counts[] = {1, 20, 0, 5, 5};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Ship->Inventory[i]->Count, counts[i]) << i;
    EXPECT_EQ(Ship->Inventory[0]->Family, 8);
    Collect({puNuke, puAreaMine, puPlasmaCharge});
    EXPECT_EQ(Ship->Inventory.size(), 5u);
    EXPECT_EQ(Ship->Inventory[0]->Count, 2);
    EXPECT_EQ(Ship->Inventory[1]->Count, 21);
    EXPECT_EQ(Ship->Inventory[2]->Count, 0) << "unlimited stays unlimited";
    EXPECT_EQ(World->MessageLines[0], "PLASMA CHARGE");
}

// A pick-up fills an empty side first, then raises the first side that is below its level. The
// dual cannon pod, level 1, passes over the left side at 2 and lifts the right from 0 to 1; a
// plain pod after that finds no side to improve.
TEST_F(PowerupsTest, PodsFillBothSidesThenRiseAndNeverFall) {
    struct Step {
        uint8_t type;
        int32_t left, right; // levels, -1 absent
    } steps[] = {{puPod, 0, -1},          {puPod, 0, 0}, {puPodEnhanced, 2, 0},
                 {puPodDualCannon, 2, 1}, {puPod, 2, 1}, {puPodEnhanced, 2, 2}};
    for (const Step& s : steps) {
        Collect({s.type});
        EXPECT_EQ(Ship->Pods[0] ? Ship->Pods[0]->Level : -1, s.left);
        EXPECT_EQ(Ship->Pods[1] ? Ship->Pods[1]->Level : -1, s.right);
    }
    // Both the ship and the world's list refer to the pods, so an upgrade that made a new pod
    // would leave a third one in the list.
    EXPECT_EQ(Count<TPod>(World->Others), 2) << "upgraded in place, not added again";
    EXPECT_EQ(Ship->Pods[1]->Side, 1);
    EXPECT_EQ(Ship->Pods[0]->Category, 0) << "outside every collision pass";
}

TEST_F(PowerupsTest, SpeedPowerUpsSetTheirFactorsWhateverWasHeld) {
    Collect({puSpeedControl3});
    EXPECT_FLOAT_EQ(Ship->TopSpeedFactor, 1.6f);
    EXPECT_FLOAT_EQ(Ship->AccelFactor, 2.5f);
    // Going from 3 down to 1 lowers both factors: they are set outright, neither multiplied
    // together nor kept at the best held so far.
    Collect({puSpeedControl1});
    EXPECT_FLOAT_EQ(Ship->TopSpeedFactor, 1.2f);
    EXPECT_FLOAT_EQ(Ship->AccelFactor, 1.5f);
    Collect({puSpeedControl2});
    EXPECT_FLOAT_EQ(Ship->TopSpeedFactor, 1.4f);
    EXPECT_FLOAT_EQ(Ship->AccelFactor, 2);
}

TEST_F(PowerupsTest, TheFirstRearCannonStaysFitted) {
    // Values left over from an earlier sweep, planted so that fitting the cannon can be seen to
    // reset both the position and the direction.
    Ship->RearSweep = 2;
    Ship->RearSweepStep = -1;
    Collect({puRearCannon1});
    EXPECT_EQ(Ship->RearCannon, puRearCannon1);
    EXPECT_EQ(Ship->RearSweep, 0);
    EXPECT_EQ(Ship->RearSweepStep, 1);
    EXPECT_EQ(Ship->RearCooldown, 0.5f);
    // Rear cannons have no ranking: once one is fitted, even a higher-numbered one changes
    // nothing.
    Collect({puRearCannon3});
    EXPECT_EQ(Ship->RearCannon, puRearCannon1);
}

TEST_F(PowerupsTest, EveryPickUpFlashesItsNameAndPlaysTheSoundAnUnknownOneOnlyTheSound) {
    Collect({puNuke});
    EXPECT_EQ(World->MessageLines[0], "NUKE");
    EXPECT_EQ(World->FlashColours[0].z, 1.0f);
    EXPECT_EQ(World->FlashColours[1].x, 1.0f);
    EXPECT_EQ(Plays("Powerup"), 1);
    // Emptied so that a line written for an unknown type would show. Types 0 and 99 add two more
    // sounds to the first, making three.
    World->MessageLines[0].clear();
    Collect({0, 99});
    EXPECT_EQ(World->MessageLines[0], "");
    EXPECT_EQ(Plays("Powerup"), 3);
}

TEST_F(PowerupsTest, APowerUpTakesItsRowsSpriteDriftsAndVanishesAfterTenSeconds) {
    TPowerup nuke(World.get(), puNuke), lost(World.get(), 99);
    EXPECT_EQ(nuke.Sprite->Prototype->Name, "NUKEPOWERUP");
    EXPECT_EQ(nuke.Sprite->OwnsMesh, 1);
    EXPECT_EQ(nuke.Size.x, 4) << "from the model";
    EXPECT_EQ(lost.Sprite->Prototype->Name, "DEFAULTPOWERUP");
    nuke.Position = {0, 0, 0};
    // Eighty steps of 0.125 are exactly 10 seconds, at which the power-up is still alive; the next
    // small step is past its time. A drift of 25 a second gives z = 250.
    for (int k = 0; k < 80; ++k) nuke.Move(0.125f);
    EXPECT_EQ(nuke.Dead, 0);
    EXPECT_FLOAT_EQ(nuke.Position.z, 250);
    nuke.Move(0.01f);
    EXPECT_EQ(nuke.Dead, 1);

    TPowerup stray(World.get(), puNuke);
    // Placed right on the edge of the play area. The expected sideways speed points away from
    // whichever side that corner is on, so the check does not depend on the corner's sign.
    stray.Position = {World->PlayCorners[2].x, 0, 0};
    stray.Move(0.1f);
    EXPECT_EQ(stray.Velocity.x, World->PlayCorners[2].x < 0 ? 10 : -10) << "pulled back on screen";
}

TEST_F(PowerupsTest, APowerUpWithoutADatabaseKeepsItsPlainSize) {
    // This world has neither a sprite database nor a ship. With no database the power-up keeps its
    // built-in size of 6 and logs nothing at level 1, unlike a pod whose sprite is missing from a
    // database that exists.
    TGameState bare(BaseFolder, 0);
    TPowerup p(&bare, puNuke);
    EXPECT_EQ(p.Size.x, 6);
    EXPECT_EQ(p.Size.z, 6);
    EXPECT_EQ(Log.CountAtLevel(1), 0);
    bare.CollectPowerUp(puNuke); // no ship: only the message
    EXPECT_EQ(bare.MessageLines[0], "NUKE");
}

} // namespace
