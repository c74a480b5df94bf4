/*
 * Checks the mesh tree on models small enough to work out by hand: scaling, face normals, name
 * lookup, the polygon walk and copying. EmptyModel makes a mesh with a bare root, and AddComponent
 * hangs named objects below it, entering their vertices in the mesh's bounding box as it goes. The
 * tests then run Normalise, ForEachSurface, FindObject or CreateCopy and compare the resulting
 * tree, box or polygons. Vertices put into an object by hand, past AddComponent, are not in the
 * box.
 */
#include "assets/ACUtility.h"
#include "assets/TextureManager.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A component with its own vertices and one polygon over the given corners.
TACObject* AddComponent(TACObject& parent, const std::string& name, std::vector<TVertex3> vertices,
                        std::vector<int16_t> corners = {}) {
    // The object takes its parent's mesh, so a kid of a kid still widens the box of the same
    // model. The pointer returned at the end does not own the object: the tree does, and the
    // pointer is good for as long as the mesh lives.
    auto o = std::make_unique<TACObject>(parent.Mesh);
    o->Name = name;
    o->Vertices = std::make_shared<std::vector<TVertex3>>(std::move(vertices));
    if (!corners.empty()) {
        // Without corners the object gets no polygon at all, rather than one with an empty corner
        // list.
        TACSurface s;
        for (int16_t c : corners) s.Refs.push_back(TACRef{c, 0, 0, 0});
        o->Surfaces.push_back(s);
    }
    // This has to come before AddKid, because o is handed over there and can't be used afterwards.
    for (const TVertex3& v : *o->Vertices) parent.Mesh->WidenBox(v[0], v[1], v[2]);
    return parent.AddKid(std::move(o));
}

std::unique_ptr<TMesh> EmptyModel() {
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    mesh->Root->Slot = -1;
    return mesh;
}

void ExpectBox(const TMesh& m, TVertex3 lo, TVertex3 hi) {
    EXPECT_FLOAT_EQ(m.MinX, lo[0]);
    EXPECT_FLOAT_EQ(m.MinY, lo[1]);
    EXPECT_FLOAT_EQ(m.MinZ, lo[2]);
    EXPECT_FLOAT_EQ(m.MaxX, hi[0]);
    EXPECT_FLOAT_EQ(m.MaxY, hi[1]);
    EXPECT_FLOAT_EQ(m.MaxZ, hi[2]);
}

} // namespace

TEST(Normalise, LargestExtentBecomesTwoAboutTheFileOrigin) {
    auto m = EmptyModel();
    // The extents are 10, 4 and 2, so the scale is 2 / 10 = 0.2. The box starts at 0 on x and y
    // and still does afterwards: the model is scaled about its origin, not moved to its middle.
    TACObject* c = AddComponent(*m->Root, "Body", {{0, 0, -1}, {10, 4, 1}, {5, 2, 0}}, {0, 1, 2});
    c->Centre = {5, 1, -2};
    m->Normalise();
    ExpectBox(*m, {0, 0, -0.2f}, {2, 0.8f, 0.2f});
    EXPECT_FLOAT_EQ((*c->Vertices)[1][0], 2.0f);
    EXPECT_FLOAT_EQ((*c->Vertices)[1][1], 0.8f);
    EXPECT_FLOAT_EQ((*c->Vertices)[0][2], -0.2f);
    EXPECT_FLOAT_EQ(c->Centre[0], 1.0f) << "centres scale with the vertices";
    EXPECT_FLOAT_EQ(c->Centre[2], -0.4f);
}

TEST(Normalise, AFlatModelIsScaledByItsOtherAxes) {
    auto m = EmptyModel();
    // The extents are 4, 0 and 2, so the scale is 2 / 4 = 0.5. The flat axis is scaled as well,
    // which takes y from 3 to 1.5.
    AddComponent(*m->Root, "Deck", {{0, 3, 0}, {4, 3, 0}, {4, 3, 2}});
    m->Normalise();
    ExpectBox(*m, {0, 1.5f, 0}, {2, 1.5f, 1});
}

TEST(Normalise, NoExtentAtAllKeepsScaleOne) {
    struct Case {
        const char* what;
        std::vector<TVertex3> vertices;
        TVertex3 lo, hi;
    };
    // Here the largest extent is zero, and 2 / 0 would ruin the coordinates. The first case also
    // shows that the box begins at the first vertex: had it begun at the origin, its lower x would
    // be 0 instead of 3.
    const Case cases[] = {
        {"one point", {{3, -2, 7}}, {3, -2, 7}, {3, -2, 7}},
        {"the same point twice", {{1, 1, 1}, {1, 1, 1}}, {1, 1, 1}, {1, 1, 1}},
        {"no vertices", {}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = EmptyModel();
        TACObject* o = AddComponent(*m->Root, "P", c.vertices);
        m->Normalise();
        ExpectBox(*m, c.lo, c.hi);
        // The comparison is exact on purpose, since a scale of one changes no bit of a coordinate.
        for (size_t i = 0; i < c.vertices.size(); ++i)
            for (int a = 0; a < 3; ++a) EXPECT_EQ((*o->Vertices)[i][a], c.vertices[i][a]);
    }
}

TEST(Normalise, AModelWithoutRootIsLeftAlone) {
    TMesh m(nullptr);
    m.Normalise();
    EXPECT_EQ(m.Root, nullptr);
    EXPECT_EQ(m.FindObject("x"), nullptr);
    // The counter shows that the walk returns without calling back when there is no tree.
    int calls = 0;
    m.ForEachSurface([&](TACObject&, TACSurface&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(FaceNormal, PointsToTheClockwiseSideAndIsNotUnitLength) {
    auto m = EmptyModel();
    // Seen from +z the corners 0, 1, 2 run counter-clockwise, so the normal points away to -z. B
    // has the same vertices with the last two corners swapped, which turns its normal round.
    TACObject* a = AddComponent(*m->Root, "A", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    TACObject* b = AddComponent(*m->Root, "B", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 2, 1});
    m->ForEachSurface(SetSurfaceNormal);
    EXPECT_EQ(a->Surfaces[0].Normal, (std::array<float, 3>{0, 0, -1}));
    EXPECT_EQ(b->Surfaces[0].Normal, (std::array<float, 3>{0, 0, 1}));

    std::array<float, 3> n{};
    // With C at the origin, A x B = (0, 3, 0) x (3, 0, 0) = (0, 0, -9). The triangle's area is
    // 4.5, so the length is twice that. Code that needs a unit normal has to divide by the length
    // itself.
    CalcNormal({0, 3, 0}, {3, 0, 0}, {0, 0, 0}, n); // A = V2, B = V1, C = V0
    EXPECT_EQ(n, (std::array<float, 3>{0, 0, -9})) << "twice the triangle's area";
}

TEST(FaceNormal, PolygonsWithoutAFaceGetZero) {
    // Lines and short runs have fewer than three corners; corners that point
    // past the vertices must not be followed (the sanitizers watch this).
    const std::vector<std::vector<int16_t>> cases = {{}, {0}, {0, 1}, {0, 1, 7}, {-1, 0, 1}};
    for (const auto& corners : cases) {
        auto m = EmptyModel();
        TACObject* o = AddComponent(*m->Root, "L", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        TACSurface s;
        for (int16_t c : corners) s.Refs.push_back(TACRef{c, 0, 0, 0});
        // A value that is plainly not zero goes in first, so a polygon that was merely skipped
        // would still show 5, 5, 5 and fail.
        s.Normal = {5, 5, 5};
        o->Surfaces.push_back(s);
        m->ForEachSurface(SetSurfaceNormal);
        EXPECT_EQ(o->Surfaces[0].Normal, (std::array<float, 3>{0, 0, 0})) << corners.size() << " corners";
    }
}

TEST(FindObject, RootKidsFirstThenEachSubtreeInOrder) {
    auto m = EmptyModel();
    m->Root->Name = "Gun";
    // The tree is root "Gun" with the kids First and Second. First holds Mid, which holds a "Gun";
    // Second holds another "Gun" and another "First". The repeated names make the search order
    // visible.
    TACObject* first = AddComponent(*m->Root, "First", {});
    TACObject* mid = AddComponent(*first, "Mid", {});
    TACObject* deep = AddComponent(*mid, "Gun", {});
    TACObject* second = AddComponent(*m->Root, "Second", {});
    TACObject* shallow = AddComponent(*second, "Gun", {});
    AddComponent(*second, "First", {});

    // Depth does not decide: this one lies three levels down and the other two, but First's
    // subtree is finished before Second's is entered.
    EXPECT_EQ(m->FindObject("Gun"), deep) << "the first kid's subtree is searched before the second's";
    EXPECT_NE(m->FindObject("Gun"), shallow);
    EXPECT_EQ(m->FindObject("First"), first) << "a kid of the root wins over a deeper object";
    EXPECT_EQ(m->FindObject("gun"), nullptr) << "names are compared exactly";
    EXPECT_EQ(m->Root->FindObject("Mid"), mid);
    EXPECT_EQ(mid->FindObject("Mid"), nullptr) << "the object searched from is never compared";

    auto lone = EmptyModel();
    lone->Root->Name = "Gun";
    EXPECT_EQ(lone->FindObject("Gun"), nullptr) << "the root is never found";
}

TEST(ForEachSurface, RootThenKidsDepthFirst) {
    auto m = EmptyModel();
    // The root gets a polygon without corners, placed by hand because AddComponent only makes
    // kids. Its name stays empty, and the callback below uses that to label it.
    m->Root->Vertices = std::make_shared<std::vector<TVertex3>>(3);
    m->Root->Surfaces.resize(1);
    TACObject* a = AddComponent(*m->Root, "A", {{0, 0, 0}}, {0});
    AddComponent(*a, "A1", {{0, 0, 0}}, {0});
    AddComponent(*m->Root, "B", {{0, 0, 0}}, {0});
    std::vector<std::string> order;
    m->ForEachSurface([&](TACObject& o, TACSurface&) { order.push_back(o.Name.empty() ? "root" : o.Name); });
    // A1 comes before B, so an object's kids are walked before its next sibling.
    EXPECT_EQ(order, (std::vector<std::string>{"root", "A", "A1", "B"}));
}

TEST(CreateCopy, SharesVertexDataAndCopiesPolygons) {
    auto src = EmptyModel();
    src->Name = "RAVEN";
    TGameTexture texture;
    auto mat = std::make_unique<TACMaterial>();
    mat->Name = "Hull(SMOOTH)";
    mat->DrawColour = {0.5f, 0.25f, 1, 1};
    mat->HasTexture = 1;
    mat->Texture = &texture;
    src->Materials.push_back(std::move(mat));
    TACObject* body = AddComponent(*src->Root, "Body", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    // AddComponent leaves the slots alone, so they are set here to values the copy can be checked
    // against.
    body->Slot = 1;
    body->Centre = {1, 2, 3};
    body->Smooth = 1;
    body->Normals = std::make_shared<std::vector<TVertex3>>(3);
    body->Surfaces[0].Material = 1;
    TACObject* gun = AddComponent(*src->Root, "Gun_DATUM", {{0, 0, 1}});
    gun->IsDatum = 1;
    gun->Slot = 2;
    AddComponent(*body, "Fin", {{2, 2, 2}}, {0});
    // The vertices span 0 to 2 on each axis, so the scale is one and the coordinates stay as
    // written.
    src->Normalise();
    src->DefaultRotation = {0, 90, 0};
    src->DefaultScale = {2, 2, 2};

    // A manager other than the source's shows that the copy takes the one passed in.
    TTextureManager otherManager("");
    auto copy = TMesh::CreateCopy(&otherManager, src.get());
    EXPECT_EQ(copy->TextureManager, &otherManager);
    EXPECT_EQ(copy->Name, "RAVEN");
    ASSERT_EQ(copy->Materials.size(), 1u);
    EXPECT_NE(copy->Materials[0].get(), src->Materials[0].get());
    EXPECT_EQ(copy->Materials[0]->Name, "Hull(SMOOTH)");
    EXPECT_EQ(copy->Materials[0]->DrawColour, src->Materials[0]->DrawColour);
    EXPECT_EQ(copy->Materials[0]->Texture, &texture) << "textures stay with the manager";
    EXPECT_EQ(copy->MaxX, src->MaxX);
    EXPECT_EQ(copy->DefaultRotation, src->DefaultRotation);
    EXPECT_EQ(copy->DefaultScale, src->DefaultScale);

    TACObject* cbody = copy->FindObject("Body");
    TACObject* cgun = copy->FindObject("Gun_DATUM");
    // Both pointers are followed below, so a failed lookup must end the test here.
    ASSERT_TRUE(cbody && cgun);
    EXPECT_EQ(cbody->Mesh, copy.get());
    EXPECT_EQ(cbody->FindObject("Fin")->Mesh, copy.get());
    // This compares the pointers, not the coordinates: both trees hold the same vertex array, and
    // a change made through one shows in the other.
    EXPECT_EQ(cbody->Vertices, body->Vertices) << "vertex data is shared";
    EXPECT_EQ(cbody->Normals, body->Normals);
    EXPECT_EQ(cbody->Smooth, 1);
    EXPECT_EQ(cgun->IsDatum, 1) << "a datum stays a datum";
    EXPECT_EQ(cbody->Slot, 1);
    EXPECT_EQ(cgun->Slot, 2);
    EXPECT_EQ(cbody->Centre, body->Centre);
    ASSERT_EQ(cbody->SurfaceCount(), 1);
    EXPECT_EQ(cbody->Surfaces[0].Normal, body->Surfaces[0].Normal);
    EXPECT_EQ(cbody->Surfaces[0].Material, 1);

    // Polygons, unlike vertices, belong to each copy. The writes reach down to a corner's vertex
    // index, so a copy that shared its corner lists would fail too.
    cbody->Surfaces[0].Kind = 255;
    cbody->Surfaces[0].Velocity = {1, 2, 3};
    cbody->Surfaces[0].Refs[0].Vertex = 2;
    EXPECT_EQ(body->Surfaces[0].Kind, 0) << "an exploding copy leaves the source whole";
    EXPECT_EQ(body->Surfaces[0].Velocity, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(body->Surfaces[0].Refs[0].Vertex, 0);
}

TEST(CreateCopy, OfNoModelIsAnEmptyModel) {
    auto copy = TMesh::CreateCopy(nullptr, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Root, nullptr);
    EXPECT_TRUE(copy->Materials.empty());
    ExpectBox(*copy, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(copy->DefaultScale, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(copy->FindObject("Body"), nullptr);
    // Drawing a model without a tree has to return without touching the missing root.
    copy->Draw(0, nullptr, {});
    copy->DrawExploding(1.0f);
}
