/*
 * Builds bolts and bombs one at a time and checks what they take from the world when made and how
 * Move ends them. The constructor picks size and texture, or the sprite, from what the world has
 * loaded at that moment, so a test must fill the texture list or sprite database first. Move then
 * advances position and rotation, counts down the lifetime and sets Dead. The view volume computed
 * in the fixture decides what is off screen.
 */
#include "tests/support/WorldFixture.h"

#include "assets/TextureManager.h"
#include "sprites/SpriteScripter.h"

using testsupport::WorldFixture;

namespace {

class WeaponsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        World->ComputeViewVolume({0, 100, 0}, -60); // x within +-115.47, z 0 .. 173.21
    }
    void AddGlowTexture() {
        auto texture = std::make_unique<TGameTexture>();
        texture->Name = "GAUSSIANBOMB";
        World->Textures->Textures.push_back(std::move(texture));
    }
};

} // namespace

// Only kind 4 changes size with the texture, from 0.2 to 2 wide; kinds 4, 5, 6 and 8 use it. The
// bare loop has to run first, because AddGlowTexture is not undone.
TEST_F(WeaponsTest, BoltKindsTakeTheirSizeAndTexture) {
    struct Case {
        uint8_t kind;
        TVector3 plain, withTexture;
        bool textured;
    };
    const Case cases[] = {
        {0, {0.2f, 0, 5}, {0.2f, 0, 5}, false}, {1, {0.4f, 0, 5}, {0.4f, 0, 5}, false},
        {2, {0.6f, 0, 5}, {0.6f, 0, 5}, false}, {3, {0.8f, 0, 5}, {0.8f, 0, 5}, false},
        {4, {0.2f, 0, 2}, {2, 0, 2}, true},     {5, {1, 1, 1}, {1, 1, 1}, true},
        {6, {2, 2, 2}, {2, 2, 2}, true},        {7, {0.3f, 0, 2}, {0.3f, 0, 2}, false},
        {8, {2, 2, 2}, {2, 2, 2}, true},
    };
    for (const Case& c : cases) {
        TLaser bolt(World.get(), c.kind);
        EXPECT_EQ(bolt.Kind, c.kind);
        EXPECT_EQ(bolt.Texture, nullptr);
        EXPECT_FLOAT_EQ(bolt.Size.x, c.plain.x) << "kind " << int(c.kind) << " without the texture";
        EXPECT_FLOAT_EQ(bolt.Size.z, c.plain.z);
    }
    AddGlowTexture();
    for (const Case& c : cases) {
        TLaser bolt(World.get(), c.kind);
        EXPECT_EQ(bolt.Texture != nullptr, c.textured) << "kind " << int(c.kind);
        EXPECT_FLOAT_EQ(bolt.Size.x, c.withTexture.x) << "kind " << int(c.kind) << " with the texture";
        EXPECT_FLOAT_EQ(bolt.Size.y, c.withTexture.y);
        EXPECT_FLOAT_EQ(bolt.Size.z, c.withTexture.z);
    }
}

// Velocity is given in the bolt's own frame and turned by Variables[0]: 100 forward at yaw 90
// moves it 10 along x in 0.1 s. Spin grows by 1440 a second, hence 144.
TEST_F(WeaponsTest, ABoltFliesInItsOwnFrameAndSpins) {
    struct Case {
        float yaw;
        TVector3 moved;
    };
    for (const Case& c : {Case{0, {0, 0, 10}}, Case{90, {10, 0, 0}}, Case{-90, {-10, 0, 0}}}) {
        TLaser bolt(World.get(), 0);
        bolt.Position = {0, 0, 50};
        bolt.Velocity = {0, 0, 100};
        bolt.Sprite->Variables[0] = c.yaw;
        bolt.Lifetime = 5;
        bolt.Move(0.1f);
        EXPECT_NEAR(bolt.Position.x, c.moved.x, 1e-4) << "YAW " << c.yaw;
        EXPECT_NEAR(bolt.Position.z, 50 + c.moved.z, 1e-4) << "YAW " << c.yaw;
        EXPECT_FLOAT_EQ(bolt.Lifetime, 4.9f);
        EXPECT_FLOAT_EQ(bolt.Spin, 144);
        EXPECT_EQ(bolt.Dead, 0);
    }
}

TEST_F(WeaponsTest, ABoltEndsWithItsLifetimeOrOffScreen) {
    TLaser expiring(World.get(), 1);
    expiring.Position = {0, 0, 50};
    expiring.Lifetime = 0.05f;
    expiring.Move(0.05f);
    EXPECT_EQ(expiring.Dead, 0) << "a lifetime of exactly 0 is not yet over";
    expiring.Move(0.01f);
    EXPECT_EQ(expiring.Dead, 1);

    TLaser leaving(World.get(), 1);
    // A bolt of kind 1 is 5 long, so its tail lies 2.5 behind its centre, at 288.78; the far edge
    // plus the margin ends at 288.68.
    leaving.Position = {0, 0, 173.21f + 115.47f + 2.6f}; // its tail past the far edge and the margin
    leaving.Lifetime = 10;
    leaving.Move(0.01f);
    EXPECT_EQ(leaving.Dead, 1) << "gone at once with lifetime left";
}

TEST_F(WeaponsTest, ABombUsesBomb1WhenItsSpriteIsMissing) {
    World->SpriteDatabase = std::make_unique<TSpriteDatabase>(World->Textures.get());
    for (const char* name : {"BOMB1", "FANCYBOMB"}) {
        auto p = std::make_unique<TSpritePrototype>();
        p->Name = name;
        World->SpriteDatabase->AddPrototype(std::move(p));
    }
    TBomb1 own(World.get(), "fancybomb");
    EXPECT_EQ(own.Sprite->Prototype->Name, "FANCYBOMB");
    TBomb1 unnamed(World.get(), "");
    EXPECT_EQ(unnamed.Sprite->Prototype->Name, "BOMB1");
    EXPECT_EQ(Log.CountAtLevel(1), 0);
    // The count was 0 until here, so the single report belongs to this name; the bomb itself still
    // gets a usable sprite.
    TBomb1 unknown(World.get(), "nosuchbomb");
    EXPECT_EQ(unknown.Sprite->Prototype->Name, "BOMB1");
    EXPECT_EQ(Log.CountAtLevel(1), 1) << "the missing name is reported once";
}

// A bomb needs both conditions to end, an expired lifetime and a place off screen, where a bolt
// needs either one.
TEST_F(WeaponsTest, ABombOnScreenOutlivesItsLifetime) {
    TBomb1 bomb(World.get(), "");
    bomb.Position = {0, 0, 50};
    bomb.Velocity = {0, 0, -100};
    bomb.Lifetime = 0.1f;
    bomb.Move(0.2f);
    EXPECT_EQ(bomb.Dead, 0) << "expired but still on screen";
    EXPECT_NEAR(bomb.Position.z, 30, 1e-4);
    EXPECT_FLOAT_EQ(bomb.Sprite->Variables[2], 36) << "rolls 180 degrees a second";
    bomb.Position.z = -200;
    bomb.Move(0.01f);
    EXPECT_EQ(bomb.Dead, 1);

    TBomb1 fresh(World.get(), "");
    fresh.Position = {0, 0, -200};
    fresh.Lifetime = 5;
    fresh.Move(0.01f);
    EXPECT_EQ(fresh.Dead, 0) << "off screen but with time left";
}
