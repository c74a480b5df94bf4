/*
 * Builds sprite prototypes in memory and adds them to a sprite database. AddAlienSprites sends
 * each sprite through AddBoxSprite, which takes its mesh from BoxModel and moves the finished
 * prototype into the database. The raw pointer that comes back lets a caller add more to the
 * stored prototype, as the row loop does with a weapon and a sound.
 */
#include "tests/support/AlienSprites.h"

#include "sprites/SpriteScripter.h"

namespace testsupport {

std::unique_ptr<TMesh> BoxModel(const std::string& Name, float HalfSize) {
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Name = Name;
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    auto hull = std::make_unique<TACObject>(mesh.get());
    hull->Name = "hull";
    hull->Slot = 1;
    const float h = HalfSize;
    // One triangle stands in for the box. Its corners reach -h and h on each axis, so it spans the
    // same extents as the bounds set by hand below.
    hull->Vertices =
        std::make_shared<std::vector<TVertex3>>(std::vector<TVertex3>{{-h, -h, -h}, {h, -h, -h}, {h, h, h}});
    TACSurface tri;
    tri.Refs = {TACRef{0}, TACRef{1}, TACRef{2}};
    hull->Surfaces.push_back(tri);
    // The move leaves hull empty, so its fields must be filled in before this.
    mesh->Root->AddKid(std::move(hull));
    mesh->MinX = mesh->MinY = mesh->MinZ = -h;
    mesh->MaxX = mesh->MaxY = mesh->MaxZ = h;
    mesh->DefaultScale = {1, 1, 1};
    return mesh;
}

TSpritePrototype* AddBoxSprite(TSpriteDatabase& Database, const std::string& Name, float HalfSize,
                               uint8_t AIClass, float Shields, float FirstAppearance) {
    auto p = std::make_unique<TSpritePrototype>();
    p->Name = Name;
    p->ModelName = Name;
    // A half-size of zero or less leaves Mesh null, though ModelName is still set.
    if (HalfSize > 0) p->Mesh = BoxModel(Name, HalfSize);
    p->DefaultScale = {1, 1, 1};
    p->AIClass = AIClass;
    p->DefaultShields = Shields;
    p->FirstAppearance = FirstAppearance;
    return Database.AddPrototype(std::move(p));
}

void AddAlienSprites(TSpriteDatabase& Database) {
    AddBoxSprite(Database, "RAVEN3", 3, 0, 100, 0);
    struct Row {
        const char* name;
        uint8_t aiClass;
        float firstAppearance;
    };
    for (const Row& r : {Row{"LINER", 1, 1}, Row{"DELTA", 2, 1}, Row{"HOMER", 3, 1}, Row{"SPHERE1", 4, 3.8f},
                         Row{"FLY1", 5, 4.5f}, Row{"BOSS", 10, 1}, Row{"BOSS2", 11, 2},
                         Row{"BIGCHEESE", 12, 1}, Row{"MISSILEBOSS", 13, 1}}) {
        // Half-size 2.5 gives bounds from -2.5 to 2.5 on each axis.
        TSpritePrototype* p = AddBoxSprite(Database, r.name, 2.5f, r.aiClass, 10, r.firstAppearance);
        p->PrimaryWeapon = "bomb1";
        p->Sounds.push_back(std::make_unique<TSound>("fire", "zap"));
    }
    AddBoxSprite(Database, "ALIENMAN1", 0.5f);
    AddBoxSprite(Database, "ALIENMAN2", 0.5f);
    AddBoxSprite(Database, "BOMB1", 1);
    AddBoxSprite(Database, "BIG_MISSILE", 1);
}

} // namespace testsupport
