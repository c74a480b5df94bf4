// The road of one press of the primary fire key, through the whole frame loop:
// the key goes down, a bolt leaves, flies, hits an alien, which loses shields
// and then dies for 100 points, and the dead are cleared away. The same road is
// driven once by the key and once by commands handed to the frame loop.
#include "tests/support/GameFormFixture.h"

#include "platform/Keyboard.h"
#include "sprites/SpriteScripter.h"

using testsupport::GameFormFixture;

namespace {

class TargetAlien : public TBasicNasty {
public:
    using TBasicNasty::TBasicNasty;
};

enum Driver { ByKey, ByCommand };

class FireRoadTest : public GameFormFixture, public testing::WithParamInterface<Driver> {
protected:
    void PressFire(bool down) {
        if (GetParam() == ByKey) {
            platform::Keys().SetKey(17, down); // Ctrl, "Primary Fire"
            return;
        }
        TInputCommand command;
        command.PrimaryFire = down;
        Form->CommandSource = [command] { return command; };
    }
};

} // namespace

TEST_P(FireRoadTest, OnePressOfPrimaryFireKillsAnAlien) {
    // The spread weapon shares the fire key by default; move it aside so the
    // cannon's bolt is the only shot.
    Shell().KeyBindings[5] = 'X';
    StartGame();
    TShip& ship = Ship();
    auto alien = std::make_unique<TargetAlien>(&World());
    alien->Size = {4, 4, 4};
    alien->Position = {ship.Position.x, ship.Position.y, ship.Position.z + 40};
    alien->Velocity = {0, 0, 50}; // keeps its distance from the ship's own flight
    alien->SetShields(30);
    TargetAlien* target = static_cast<TargetAlien*>(World().AddObject(std::move(alien)));

    PressFire(true);
    Frame(10);
    EXPECT_TRUE(World().PlayerWeapons.empty()) << "the press itself fires no cannon";
    Frame(10);
    ASSERT_EQ(World().PlayerWeapons.size(), 1u);
    auto* bolt = dynamic_cast<TLaser*>(World().PlayerWeapons[0].get());
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->Kind, 0);
    EXPECT_EQ(bolt->Damage, 20);
    EXPECT_EQ(Mixer->Count("L1_SingleLaser"), 1);
    PressFire(false);
    Frame(10);

    // The bolt flies up the screen at the ship's speed + 100 until it hits.
    const float start = bolt->Position.z;
    int frames = 0;
    while (target->GetShields() == 30 && frames < 100) {
        Frame(10);
        ++frames;
    }
    ASSERT_LT(frames, 100) << "the bolt never arrived";
    EXPECT_GT(bolt->Position.z, start + 20);
    EXPECT_FLOAT_EQ(target->GetShields(), 10) << "20 off 30";
    EXPECT_EQ(bolt->Damage, 10) << "and the bolt flies on with what is left";
    EXPECT_EQ(ship.Score, 0u);
    bool glow = false;
    for (const auto& o : World().Others) glow = glow || dynamic_cast<THitGlow*>(o.get());
    EXPECT_TRUE(glow) << "a hit that does not kill glows";

    // Still inside the alien next frame, the rest of the bolt kills it.
    Frame(10);
    EXPECT_EQ(ship.Score, 100u);
    EXPECT_TRUE(World().Nasties.empty()) << "the dead alien was removed at the end of the frame";
    ASSERT_EQ(World().PlayerWeapons.size(), 1u) << "a kill takes nothing off the bolt";
    EXPECT_EQ(World().PlayerWeapons[0]->Dead, 0);
    EXPECT_EQ(State(), Playing);

    // The bolt then leaves the play area and is removed too.
    for (int i = 0; i < 300 && !World().PlayerWeapons.empty(); ++i) Frame(10);
    EXPECT_TRUE(World().PlayerWeapons.empty());
    EXPECT_EQ(Mixer->Count("L1_SingleLaser"), 1) << "one press, one shot";
}

INSTANTIATE_TEST_SUITE_P(Drivers, FireRoadTest, testing::Values(ByKey, ByCommand),
                         [](const testing::TestParamInfo<Driver>& info) {
                             return info.param == ByKey ? "Key" : "Command";
                         });
