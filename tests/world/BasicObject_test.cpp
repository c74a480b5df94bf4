/*
 * Checks the base object of the world: box collision, binding and copying sprites, damage and
 * death, explosions, the off-screen test and datum positions. Models are built in memory by
 * BoxMesh, handed to the world's sprite database by AddPrototype, and then bound to an object by
 * name with SetSprite, so a prototype has to be registered before an object can ask for it.
 * Effects of damage and explosions are read back from World->Others, which the tests count before
 * and after a call.
 */
#include "tests/support/WorldFixture.h"

#include "sprites/SpriteScripter.h"

#include <cmath>

using testsupport::ProbeObject;
using testsupport::WorldFixture;

namespace {

// A box model spanning the given extents, with one kid (and a datum) as components.
std::unique_ptr<TMesh> BoxMesh(float x0, float x1, float y0, float y1, float z0, float z1) {
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    auto kid = std::make_unique<TACObject>(mesh.get());
    kid->Name = "hull";
    kid->Slot = 1;
    // Three corners are enough to span the box: the first holds all the minima, the last all the
    // maxima.
    kid->Vertices = std::make_shared<std::vector<TVertex3>>(
        std::vector<TVertex3>{{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z1}});
    TACSurface tri;
    tri.Refs = {TACRef{0}, TACRef{1}, TACRef{2}};
    kid->Surfaces.push_back(tri);
    mesh->Root->AddKid(std::move(kid));
    // The datum sits one unit along +x in model space; the datum position test starts from that
    // offset.
    auto datum = std::make_unique<TACObject>(mesh.get());
    datum->Name = "_DATUMgun";
    datum->IsDatum = 1;
    datum->Slot = 2;
    datum->Centre = {1, 0, 0};
    mesh->Root->AddKid(std::move(datum));
    // The bounds are written by hand, not worked out from the vertices, so they must agree with
    // the corners above.
    mesh->MinX = x0, mesh->MaxX = x1, mesh->MinY = y0, mesh->MaxY = y1, mesh->MinZ = z0, mesh->MaxZ = z1;
    mesh->DefaultScale = {1, 1, 1};
    return mesh;
}

class BasicObjectTest : public WorldFixture {
protected:
    // The base set-up runs first because the database is built on the textures of the World it
    // makes.
    void SetUp() override {
        WorldFixture::SetUp();
        World->SpriteDatabase = std::make_unique<TSpriteDatabase>(World->Textures.get());
    }
    // The database takes ownership of the prototype and its mesh; the pointer returned is
    // borrowed. A null mesh is allowed and gives a sprite without a model.
    TSpritePrototype* AddPrototype(const std::string& name, std::unique_ptr<TMesh> mesh, float shields = 10) {
        auto p = std::make_unique<TSpritePrototype>();
        p->Name = name;
        p->Mesh = std::move(mesh);
        p->DefaultShields = shields;
        return World->SpriteDatabase->AddPrototype(std::move(p));
    }
};

} // namespace

TEST_F(BasicObjectTest, BoxesThatOnlyTouchDoNotCollide) {
    TBasicOBject a(World.get()), b(World.get());
    a.Size = b.Size = {2, 2, 2};
    struct Case {
        TVector3 offset;
        bool collides;
    };
    for (const Case& c : {Case{{2, 0, 0}, false}, Case{{1.99f, 0, 0}, true}, Case{{0, 0, -2}, false},
                          Case{{0, 1.5f, 1.5f}, true}, Case{{0, 2.5f, 0}, false}}) {
        b.Position = c.offset;
        EXPECT_EQ(a.Collides(&b), c.collides) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        EXPECT_EQ(b.Collides(&a), c.collides);
    }
    b.Position = {0.5f, 0, 0};
    // One object that is not collidable switches the test off from both sides, although the boxes
    // overlap deeply here.
    b.Collidable = 0;
    EXPECT_FALSE(a.Collides(&b));
    EXPECT_FALSE(b.Collides(&a));
}

TEST_F(BasicObjectTest, ModelBoxesScaleWithSpriteAndObjectScale) {
    AddPrototype("CUBE", BoxMesh(-1, 1, -1, 1, -1, 1));
    TBasicOBject a(World.get()), b(World.get());
    ASSERT_EQ(a.SetSprite("cube"), 0);
    ASSERT_EQ(b.SetSprite("Cube"), 0);
    b.Position = {2.5f, 0, 0};
    EXPECT_FALSE(a.Collides(&b));
    a.Scale = {2, 1, 1}; // a now reaches x = 2, b starts at 1.5
    EXPECT_TRUE(a.Collides(&b));
}

TEST_F(BasicObjectTest, AScaledModelsBoxHoldsItsScaleOnAllSixFaces) {
    // Lopsided in every axis, so that no face mirrors another.
    auto mesh = BoxMesh(-1, 2, -0.5f, 1.5f, -2, 1);
    mesh->DefaultScale = {2, 3, 0.5f};
    AddPrototype("LOPSIDED", std::move(mesh));
    TBasicOBject box(World.get());
    ASSERT_EQ(box.SetSprite("lopsided"), 0);
    ASSERT_FALSE(box.Sprite->Attributes.empty());
    // The model's default scale has to arrive in the sprite's first attribute set, since the face
    // positions below are computed from it.
    const auto& spriteScale = box.Sprite->Attributes[0].Scale;
    ASSERT_EQ((std::array<float, 3>{spriteScale[0], spriteScale[1], spriteScale[2]}),
              (std::array<float, 3>{2, 3, 0.5f}));
    box.Position = {10, -5, 20};
    box.Scale = {1.5f, 2, 3};
    // Faces: position + model bound x sprite scale x object scale.
    const float lo[3] = {10 - 1 * 2 * 1.5f, -5 - 0.5f * 3 * 2, 20 - 2 * 0.5f * 3};
    // In numbers the box runs from 7 to 16 in x, -8 to 4 in y and 17 to 21.5 in z.
    const float hi[3] = {10 + 2 * 2 * 1.5f, -5 + 1.5f * 3 * 2, 20 + 1 * 0.5f * 3};
    const float centre[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    TBasicOBject probe(World.get());
    // The probe reaches 0.005 from its centre, far less than the 0.05 step, so it lies wholly on
    // one side of the face under test.
    probe.Size = {0.01f, 0.01f, 0.01f};
    const char* axes = "xyz";
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const float face = side == 0 ? lo[axis] : hi[axis];
            const float outward = side == 0 ? -1.0f : 1.0f;
            for (float depth : {-0.05f, 0.05f}) { // just inside, just outside
                float at[3] = {centre[0], centre[1], centre[2]};
                // The other two axes stay at the box's centre, so this face alone decides the
                // result. For the low x face at 7 the probe goes to 7.05 inside and 6.95 outside.
                at[axis] = face + outward * depth;
                probe.Position = {at[0], at[1], at[2]};
                EXPECT_EQ(box.Collides(&probe), depth < 0)
                    << (side == 0 ? "-" : "+") << axes[axis] << " face, " << (depth < 0 ? "inside" : "outside");
            }
        }
    }
}

// Bounds and size treat the default transform differently. The bounds are turned but not scaled:
// the rod's x range of -2 to 2 becomes its z range. The size is scaled but not turned: 4 long
// times 2 gives 8, still in x.
TEST_F(BasicObjectTest, BoundsTurnWithTheWholeSpriteRotation) {
    auto mesh = BoxMesh(-2, 2, -0.5f, 0.5f, -0.25f, 0.25f); // long in x
    mesh->DefaultRotation = {90, 0, 0};                       // about y
    mesh->DefaultScale = {2, 2, 2};
    AddPrototype("ROD", std::move(mesh));
    TBasicOBject rod(World.get());
    ASSERT_EQ(rod.SetSprite("rod"), 0);
    EXPECT_NEAR(rod.BoundsMin.z, -2, 1e-5f);
    EXPECT_NEAR(rod.BoundsMax.z, 2, 1e-5f);
    EXPECT_NEAR(rod.BoundsMax.x - rod.BoundsMin.x, 0.5f, 1e-5f) << "now long in z";
    EXPECT_FLOAT_EQ(rod.Size.x, 8) << "size is scaled but not turned";
    EXPECT_FLOAT_EQ(rod.MaxExtent, 8);
}

// For an unknown name SetSprite returns -1 and SetSpriteCopy returns 0, which is also its answer
// on success; both log an entry at level 1 and leave the instance pointer as it was.
TEST_F(BasicObjectTest, MissingSpriteLogsAndKeepsTheOldInstance) {
    TBasicOBject obj(World.get());
    TSpriteInstance* before = obj.Sprite.get();
    EXPECT_EQ(obj.SetSprite("nosuch"), -1);
    EXPECT_EQ(obj.Sprite.get(), before);
    EXPECT_EQ(obj.SetSpriteCopy("nosuch"), 0);
    EXPECT_EQ(obj.Sprite.get(), before);
    EXPECT_EQ(Log.CountAtLevel(1), 2);
    EXPECT_TRUE(Log.Contains("Sprite cannot be found in database.  Object:\"TBasicOBject\" SpriteName: \"nosuch\""));
    EXPECT_EQ(obj.SetSpritePrototype(nullptr), 0);
    EXPECT_TRUE(Log.Contains("Sprite prototype unassigned. Object:\"TBasicOBject\""));

    // SetUp gives a sprite database to World alone, so this second state has none and the lookup
    // must fail without one.
    TGameState noDatabase(BaseFolder, 0);
    TBasicOBject orphan(&noDatabase);
    EXPECT_EQ(orphan.SetSprite("cube"), -1);
}

// With no mesh there are no bounds to take a size from, so the size set by hand survives binding
// and both kinds of copy, while the shields still come from the prototype.
TEST_F(BasicObjectTest, PrototypeWithoutModelKeepsTheClassSize) {
    AddPrototype("GHOST", nullptr, 25);
    TBasicOBject obj(World.get());
    obj.Size = {3, 4, 5};
    ASSERT_EQ(obj.SetSprite("ghost"), 0);
    EXPECT_EQ(obj.Size.y, 4);
    EXPECT_FLOAT_EQ(obj.GetShields(), 25);
    ASSERT_EQ(obj.SetSpriteCopy("ghost"), 0);
    ASSERT_EQ(obj.CopySprite(obj.Sprite.get()), 0);
    EXPECT_EQ(obj.Size.z, 5);
}

TEST_F(BasicObjectTest, CopySpriteOfItsOwnInstanceKeepsTheValues) {
    AddPrototype("CUBE", BoxMesh(-1, 1, -1, 1, -1, 1));
    TBasicSpriteObject obj(World.get());
    ASSERT_EQ(obj.SetSprite("cube"), 0);
    obj.Sprite->Variables[0] = 45;
    obj.SetShields(7);
    // Kept just for comparing addresses: the copy must have a mesh of its own, not the one the
    // instance used before.
    TMesh* shared = obj.Sprite->Mesh;
    ASSERT_EQ(obj.CopySprite(obj.Sprite.get()), 0) << "the new instance exists before the old one goes";
    EXPECT_EQ(obj.Sprite->Variables[0], 45);
    EXPECT_FLOAT_EQ(obj.GetShields(), 7);
    EXPECT_EQ(obj.Sprite->OwnsMesh, 1);
    EXPECT_NE(obj.Sprite->Mesh, shared);
}

TEST_F(BasicObjectTest, CopySpriteWithoutAPrototypeOutlivesItsSource) {
    // An instance never bound to a prototype owns an empty one; a copy must not
    // point at it, or it reads freed memory once the source is gone.
    auto mesh = BoxMesh(-1, 1, -1, 1, -1, 1);
    TBasicSpriteObject copy(World.get());
    {
        // The source lives in an inner block so that it is destroyed before the copy is examined.
        auto source = std::make_unique<TBasicSpriteObject>(World.get());
        // The instance borrows this mesh. The local that owns it is declared before the copy and
        // so is destroyed after it.
        source->Sprite->Mesh = mesh.get();
        source->Sprite->Variables[1] = 30;
        source->SetShields(4);
        ASSERT_EQ(copy.CopySprite(source->Sprite.get()), 0);
        EXPECT_NE(copy.Sprite->Prototype, source->Sprite->Prototype);
    }
    ASSERT_TRUE(copy.Sprite->Prototype);
    EXPECT_TRUE(copy.Sprite->Prototype->Name.empty());
    EXPECT_EQ(copy.Sprite->Variables[1], 30);
    EXPECT_FLOAT_EQ(copy.GetShields(), 4);

    // Its own instance: the old one, prototype and all, goes as the copy takes its place.
    TBasicSpriteObject self(World.get());
    self.Sprite->Variables[2] = 15;
    ASSERT_EQ(self.CopySprite(self.Sprite.get()), 0);
    EXPECT_TRUE(self.Sprite->Prototype->Behaviours.empty());
    EXPECT_EQ(self.Sprite->Variables[2], 15);
    self.Sprite->Update(0.1f);
}

// Shields stop at zero: 5 less 50 leaves 0, not -45. Reaching exactly zero already kills, as the 5
// and 5 case shows.
TEST_F(BasicObjectTest, DamageKillsOnceAndLeavesOneBurstingCopy) {
    AddPrototype("CUBE", BoxMesh(-1, 1, -1, 1, -1, 1));
    struct Case {
        float shields, damage, left;
        bool dead;
    };
    for (const Case& c : {Case{5, 4, 1, false}, Case{5, 5, 0, true}, Case{5, 50, 0, true}}) {
        auto obj = std::make_unique<ProbeObject>(World.get());
        ASSERT_EQ(obj->SetSprite("cube"), 0);
        obj->SetShields(c.shields);
        obj->Velocity = {1, 2, 3};
        obj->Position = {4, 5, 6};
        for (size_t i = 0; i < 3; ++i) obj->Sprite->Variables[i] = 10.0f * static_cast<float>(i + 1);
        // Counted afresh for each case, since the burst of an earlier one stays in the list.
        size_t others = World->Others.size();
        EXPECT_TRUE(obj->TakeDamage(nullptr, c.damage));
        EXPECT_FLOAT_EQ(obj->GetShields(), c.left);
        EXPECT_EQ(obj->Dead == 1, c.dead);
        ASSERT_EQ(World->Others.size(), others + (c.dead ? 1 : 0));
        if (c.dead) {
            auto* burst = dynamic_cast<TExplodingSprite*>(World->Others.back().get());
            ASSERT_NE(burst, nullptr);
            EXPECT_EQ(burst->Velocity.z, 3);
            EXPECT_EQ(burst->Position.y, 5);
            EXPECT_EQ(burst->Sprite->OwnsMesh, 1);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(burst->Sprite->Variables[i], 10.0f * static_cast<float>(i + 1))
                    << "yaw, pitch, roll";
            // More hits on the dead object leave no more copies.
            EXPECT_TRUE(obj->TakeDamage(nullptr, 10));
            EXPECT_TRUE(obj->TakeDamage(nullptr, 10));
            EXPECT_EQ(World->Others.size(), others + 1);
        }
    }
    // Without a model nothing bursts.
    ProbeObject plain(World.get());
    plain.SetShields(1);
    size_t others = World->Others.size();
    plain.TakeDamage(nullptr, 2);
    EXPECT_EQ(plain.Dead, 1);
    EXPECT_EQ(World->Others.size(), others);
}

// Explode may choose three or four emitters and varying speeds, so it runs twenty times and the
// whole range is accepted.
TEST_F(BasicObjectTest, ExplodeAddsAnExplosionOfThreeOrFourEmitters) {
    ProbeObject obj(World.get());
    obj.Size = {6, 1, 1};
    obj.Position = {5, 0, 9};
    for (int i = 0; i < 20; ++i) obj.Explode();
    ASSERT_EQ(World->Others.size(), 20u);
    for (const auto& o : World->Others) {
        auto* e = dynamic_cast<TExplosion*>(o.get());
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->Count == 3 || e->Count == 4);
        EXPECT_GE(e->ParticleSpeed, 10);
        EXPECT_LE(e->ParticleSpeed, 29);
        EXPECT_EQ(e->Position.z, 9);
    }
}

TEST_F(BasicObjectTest, OffScreenUsesTheFarEdgeWidthAndTheMargin) {
    World->ComputeViewVolume({0, 100, 0}, -60); // x within +-115.47, z 0 .. 173.21
    ProbeObject obj(World.get());
    obj.Size = {2, 2, 2};
    struct Case {
        TVector3 pos;
        float margin;
        bool off;
    };
    // Half the object's size counts as well as the margin. At x = 117 its near side is at 116,
    // beyond 115.47, but within 120.47 once the margin is 5. At x = -116 its near side is at -115
    // and still in view. The x cases lie close to z = 0 and are still measured against the far
    // edge.
    for (const Case& c : {Case{{0, 0, 50}, 0, false}, Case{{0, 0, 180}, 10, false}, Case{{0, 0, 190}, 10, true},
                          Case{{117, 0, 10}, 0, true}, Case{{117, 0, 10}, 5, false},
                          Case{{-116, 0, 5}, 0, false}, Case{{0, 0, -2}, 0, true}}) {
        obj.Position = c.pos;
        EXPECT_EQ(obj.IsOffScreen(c.margin), c.off) << c.pos.x << "," << c.pos.z << " margin " << c.margin;
    }
}

// The datum's offset of 1 in x is scaled by 3, turned by the yaw to -3 in z, and added to the
// object's position: 20 - 3 = 17.
TEST_F(BasicObjectTest, DatumPositionFollowsTheObjectsTurnAndScale) {
    auto mesh = BoxMesh(-1, 1, -1, 1, -1, 1);
    mesh->DefaultScale = {3, 3, 3};
    AddPrototype("GUNSHIP", std::move(mesh));
    TBasicOBject obj(World.get());
    ASSERT_EQ(obj.SetSprite("gunship"), 0);
    TACObject* gun = obj.Sprite->Mesh->FindObject("_DATUMgun");
    ASSERT_NE(gun, nullptr);
    obj.Position = {10, 0, 20};
    obj.Sprite->Variables[0] = 90; // yaw: +x turns to -z
    TVector3 p;
    obj.DatumPosition(gun, p);
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, 17, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
}
