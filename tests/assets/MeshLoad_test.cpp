/*
 * Feeds small VRML texts to the scene reader and checks the TMesh built from them, along with the
 * notices and warnings raised on the way. One fixture takes the direct path, text to TVRMLScene to
 * BuildFromVRML, so sizes and positions stay in the units of the text. A second fixture, derived
 * from it, writes real files and goes through TMesh::Create, which also scales the model and works
 * out face normals. Both read messages from the recorders of a GlobalsGuard held by the fixture,
 * so messages pile up within one test. The remaining tests run a folder of model files and the
 * grouping of notices in nested batches.
 */
#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "assets/VRML.h"

#include "platform/Files.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Text.h"
#include "tests/assets/CorpusRun.h"
#include "tests/support/ModelChecks.h"
#include "tests/support/GlobalsGuard.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using V3 = std::array<float, 3>;

// Notices are recorded and status lines kept for each test.
class VRMLModel : public testing::Test {
protected:
    // The model as built from the scene, before normalisation.
    std::unique_ptr<TMesh> Build(const std::string& text, TTextureManager* tm = nullptr) {
        // The scene is a local and is gone when Build returns, so what a test reads afterwards has
        // to live in the mesh itself.
        TVRMLScene scene;
        // The mesh takes its name from the scene in upper case, which is why the messages expected
        // below speak of "VRML object SHIP".
        scene.Name = "Ship";
        scene.LoadFromBuffer(std::vector<uint8_t>(text.begin(), text.end()));
        auto mesh = std::make_unique<TMesh>(tm);
        mesh->BuildFromVRML(&scene);
        // An empty string means no faults, so each test that uses this helper also checks the
        // consistency of its model. It has to be an EXPECT: the ASSERT macros return without a
        // value and do not compile in a function that returns one.
        EXPECT_EQ(testsupport::ModelFaults(*mesh), "");
        return mesh;
    }
    // One component holding one shape with this face set.
    std::unique_ptr<TMesh> BuildFaceSet(const std::string& faceSet, const std::string& appearance = "") {
        // The text goes inside the braces of the face set, so one string can carry points, normals
        // and index lists together. The result sits at component 0, shape 0, the defaults of
        // Shape().
        return Build("DEF C Transform { children [ Shape { " + appearance + " geometry IndexedFaceSet { " +
                     faceSet + " } } ] }");
    }
    // The tree has fixed levels here: the root's kids are components, a component's kids are its
    // shapes. at() throws on a missing level, so a model with too few objects fails the test
    // instead of reading past the list.
    static TACObject& Shape(TMesh& m, size_t component = 0, size_t shape = 0) {
        return *m.Root->Kids.at(component)->Kids.at(shape);
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> w;
        // Level 1 is the warning level. Lines keep the order in which they were logged, so
        // comparing the whole list checks the order and the number of warnings as well as their
        // wording.
        for (const auto& l : log.Lines)
            if (l.Level == 1) w.push_back(l.Text);
        return w;
    }

    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    // Both are references into Globals, so they must be declared after it. They show the live
    // lists: a test sees what has been recorded up to that moment, and clearing log.Lines empties
    // the guard's own log.
    platform::TRecordingNotifier& notices = Globals.Notices;
    platform::TMemoryLogSink& log = Globals.Log;
};

// Four points give the valid coordinate indices 0 to 3; 4 is the first one outside. No coordIndex
// is included, so a test that adds none gets a shape with points and no polygons.
const std::string Square = "coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }";

} // namespace

TEST_F(VRMLModel, EveryTopLevelTransformIsAComponentWithItsSlot) {
    // Gun_DATUM sits inside a Group and still becomes a component of the root, while the Group
    // leaves no object behind. Slots count components from 1 in the order of the text, and neither
    // the loose Shape nor the Group uses up a number.
    auto m = Build("DEF Body Transform { }\n"
                   "Shape { geometry IndexedFaceSet { " +
                   Square +
                   " coordIndex [ 0 1 2 -1 ] } }\n"
                   "DEF Wing Transform { children [ ] }\n"
                   "Group { children [ DEF Gun_DATUM Transform { } ] }\n"
                   "DEF gun_datum Transform { }");
    EXPECT_EQ(m->Name, "SHIP");
    ASSERT_TRUE(m->Root);
    // Slot -1 marks an object that is not a component; the root has it, and so does a Transform
    // nested in a component.
    EXPECT_EQ(m->Root->Slot, -1);
    EXPECT_EQ(m->Root->Name, "");
    EXPECT_EQ(m->Root->SurfaceCount(), 0);
    ASSERT_EQ(m->Root->Kids.size(), 4u) << "the top-level shape is no part of the model";
    const char* names[] = {"Body", "Wing", "Gun_DATUM", "gun_datum"};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(m->Root->Kids[k]->Name, names[k]);
        EXPECT_EQ(m->Root->Kids[k]->Slot, static_cast<int32_t>(k + 1));
        // None of these components has a shape, so there is no box to take a middle from and the
        // centre has to come out as zero.
        EXPECT_EQ(m->Root->Kids[k]->Centre, (V3{0, 0, 0}));
    }
    EXPECT_EQ(m->Root->Kids[2]->IsDatum, 1);
    EXPECT_EQ(m->Root->Kids[3]->IsDatum, 0) << "the marker test is case-sensitive";
    EXPECT_EQ(m->Root->Kids[0]->IsDatum, 0);
    EXPECT_TRUE(m->Materials.empty());
}

TEST_F(VRMLModel, AComponentIsCentredOnTheBoxOfItsShapes) {
    // The face sets have points but no coordIndex, so the box must come from the points and not
    // from polygons. Over both shapes x runs from 2 to 8, y from 0 to 3 and z from -2 to 0, which
    // puts the centre at 5, 1.5, -1.
    auto m = Build("DEF Body Transform { children [\n"
                   "  Shape { geometry IndexedFaceSet { coord Coordinate { point [ 2 0 0, 4 1 0 ] } } }\n"
                   "  DEF Other Transform { }\n"
                   "  Shape { geometry IndexedFaceSet { coord Coordinate { point [ 6 0 -2, 8 3 0 ] } } }\n"
                   "] }");
    TACObject& c = *m->Root->Kids.at(0);
    EXPECT_EQ(c.Centre, (V3{5, 1.5f, -1}));
    ASSERT_EQ(c.Kids.size(), 3u) << "one object per children entry, shape or not";
    EXPECT_EQ(c.Kids[1]->VertexCount(), 0);
    EXPECT_EQ(c.Kids[1]->Slot, -1);
    // Vertices are stored relative to the component's centre: 2 - 5 = -3, 0 - 1.5 = -1.5, 0 - (-1)
    // = 1. Adding Centre gives back the position in the file.
    EXPECT_EQ((*c.Kids[0]->Vertices)[0], (V3{-3, -1.5f, 1}));
    EXPECT_EQ((*c.Kids[0]->Vertices)[1], (V3{-1, -0.5f, 1}));
    EXPECT_EQ((*c.Kids[2]->Vertices)[1], (V3{3, 1.5f, 1}));
    // The model's box is in the file's own coordinates.
    EXPECT_EQ(m->MinX, 2);
    EXPECT_EQ(m->MaxX, 8);
    EXPECT_EQ(m->MinY, 0);
    EXPECT_EQ(m->MaxY, 3);
}

TEST_F(VRMLModel, PolygonsAreTheRunsEndedByMinusOne) {
    // Points 4 and 5 exist, so the last run "4 5" is not left out for a bad index: it has no
    // closing -1, and an unfinished run makes no polygon.
    auto m = BuildFaceSet("coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 2 2 2, 3 3 3 ] }\n"
                          "coordIndex [ 0 1 2 -1 2 3 0 -1 4 5 ]");
    TACObject& o = Shape(*m);
    ASSERT_EQ(o.SurfaceCount(), 2);
    const int16_t expected[2][3] = {{0, 1, 2}, {2, 3, 0}};
    for (int j = 0; j < 2; ++j) {
        const TACSurface& s = o.Surfaces[j];
        EXPECT_EQ(s.Kind, 0);
        EXPECT_EQ(s.Flags, 0);
        // 0 stands for no material; real materials are numbered from 1.
        EXPECT_EQ(s.Material, 0);
        ASSERT_EQ(s.RefCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Refs[i].Vertex, expected[j][i]);
    }
}

TEST_F(VRMLModel, MaterialsOnePerShapeWithTheirColours) {
    auto m = Build("DEF C Transform { children [\n"
                   "  Shape { appearance Appearance { material DEF Hull Material { diffuseColor 0.5 0.25 1\n"
                   "      emissiveColor 0.1 0.2 0.3 specularColor 1 1 0 shininess 0.5 transparency 0.25\n"
                   "      ambientIntensity 0.9 } }\n"
                   "    geometry IndexedFaceSet { " +
                   Square +
                   " coordIndex [ 0 1 2 -1 ] } }\n"
                   "  Shape { geometry IndexedFaceSet { " +
                   Square +
                   " coordIndex [ 0 1 2 -1 ] } }\n"
                   "  Shape { appearance Appearance { material USE Hull }\n"
                   "    geometry IndexedFaceSet { " +
                   Square + " coordIndex [ 0 1 2 -1 ] } }\n] }");
    ASSERT_EQ(m->Materials.size(), 2u) << "a material used again is a material of its own";
    const TACMaterial& mat = *m->Materials[0];
    EXPECT_EQ(mat.Name, "Hull");
    // The three colours get a fourth component of 1 whatever the transparency is. Transparency
    // shows up in Alpha alone, as 1 - 0.25 = 0.75.
    EXPECT_EQ(mat.DrawColour, (std::array<float, 4>{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(mat.Emissive, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(mat.Specular, (std::array<float, 4>{1, 1, 0, 1}));
    EXPECT_EQ(mat.RgbColour, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(mat.Shininess, 0.5f);
    EXPECT_FLOAT_EQ(mat.Alpha, 0.75f);
    EXPECT_EQ(mat.HasTexture, 0);
    EXPECT_EQ(mat.TextureFile, "");
    EXPECT_EQ(m->Materials[1]->Name, "Hull");
    // The number is the position in Materials plus one, so Materials[0] is 1. The second shape has
    // no material and gets 0 without using up a number, so the third shape gets 2.
    EXPECT_EQ(Shape(*m, 0, 0).Surfaces[0].Material, 1);
    EXPECT_EQ(Shape(*m, 0, 1).Surfaces[0].Material, 0);
    EXPECT_EQ(Shape(*m, 0, 2).Surfaces[0].Material, 2);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(VRMLModel, MoreMaterialsThanAPolygonCanCountAreRefused) {
    // Polygons name their material by a 16-bit position: 32767 is the last one.
    auto build = [](int32_t shapes) {
        // Works like the fixture's Build without the ModelFaults check. A shape with a material
        // adds one entry even though its face set is empty, so the number of shapes is the number
        // of materials.
        std::string text = "DEF C Transform { children [\n";
        for (int32_t i = 0; i < shapes; ++i)
            text += "Shape { appearance Appearance { material Material { } } geometry IndexedFaceSet { } }\n";
        text += "] }";
        TVRMLScene scene;
        scene.Name = "Ship";
        scene.LoadFromBuffer(std::vector<uint8_t>(text.begin(), text.end()));
        auto mesh = std::make_unique<TMesh>(nullptr);
        mesh->BuildFromVRML(&scene);
        return mesh;
    };
    // Both sides of the limit are tried. Numbers start at 1, so 32767 materials just fit a signed
    // 16-bit field, while the next number would wrap to -32768.
    EXPECT_EQ(build(32767)->Materials.size(), 32767u);
    // The message matters here as well as the type, hence the catch. FAIL returns from the test
    // and does not throw, so the handler cannot swallow it, and an exception of another type still
    // fails the test.
    try {
        build(32768);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("more than 32767 materials"), std::string::npos) << e.what();
    }
}

TEST_F(VRMLModel, SmoothShadingComesFromTheMaterialName) {
    struct Case {
        std::string appearance;
        uint8_t smooth;
    };
    // The marker is the text "(SMOOTH)" in the DEF name of the material, in capitals. An unnamed
    // material and a shape without an appearance both count as not smooth.
    const Case cases[] = {
        {"appearance Appearance { material DEF Hull(SMOOTH) Material { } }", 1},
        {"appearance Appearance { material DEF Hull(smooth) Material { } }", 0},
        {"appearance Appearance { material Material { } }", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        auto m = BuildFaceSet(Square, c.appearance);
        EXPECT_EQ(Shape(*m).Smooth, c.smooth) << c.appearance;
    }
    auto m = Build("DEF C Transform { children [\n"
                   "  Shape { appearance Appearance { material DEF Hull(SMOOTH) Material { } } geometry "
                   "IndexedFaceSet { } }\n"
                   "  Shape { geometry IndexedFaceSet { } }\n] }");
    EXPECT_EQ(Shape(*m, 0, 0).Smooth, 1);
    EXPECT_EQ(Shape(*m, 0, 1).Smooth, 0) << "a shape without material after a smooth one";
}

TEST_F(VRMLModel, TexturesComeThroughTheManager) {
    TTextureManager tm("");
    // Puts a texture straight into the manager's list under an upper-case name, as lookups expect,
    // so no file is needed. The returned pointer stays good when the list grows, because the list
    // holds owning pointers and moving those does not move the textures.
    auto cached = [&](const std::string& name) {
        auto t = std::make_unique<TGameTexture>();
        t->Name = platform::UpperCase(name);
        tm.Textures.push_back(std::move(t));
        return tm.Textures.back().get();
    };
    TGameTexture* canopy = cached("canopy(GM).bmp");
    TGameTexture* hull = cached("hull.bmp");
    // The shapes have no geometry, since materials and textures are dealt with regardless of it.
    // The four cases are a name with a folder, a plain name, a name that is not to be had, and a
    // texture without a material.
    auto m = Build(
        "DEF C Transform { children [\n"
        "  Shape { appearance Appearance { material Material { }\n"
        "    texture ImageTexture { url \"textures/canopy(GM).bmp\" repeatT TRUE } } }\n"
        "  Shape { appearance Appearance { material Material { } texture ImageTexture { url \"hull.bmp\" } } "
        "}\n"
        "  Shape { appearance Appearance { material Material { } texture ImageTexture { url "
        "\"C:/x/gone.jpg\" "
        "} } }\n"
        "  Shape { appearance Appearance { texture ImageTexture { url \"hull.bmp\" } } }\n"
        "] }",
        &tm);
    ASSERT_EQ(m->Materials.size(), 3u) << "a texture without a material makes no material";
    EXPECT_EQ(m->Materials[0]->TextureFile, "canopy(GM).bmp") << "folders are dropped";
    EXPECT_EQ(m->Materials[0]->Texture, canopy);
    EXPECT_EQ(m->Materials[0]->HasTexture, 1);
    EXPECT_EQ(m->Materials[0]->RepeatT, 1);
    EXPECT_EQ(m->Materials[1]->Texture, hull);
    // The file name stays on the material even when loading fails, so a filled TextureFile does
    // not prove there is a texture. Texture and HasTexture tell that.
    EXPECT_EQ(m->Materials[2]->TextureFile, "gone.jpg");
    EXPECT_EQ(m->Materials[2]->Texture, nullptr);
    EXPECT_EQ(m->Materials[2]->HasTexture, 0);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Texture \"gone.jpg\" could not be loaded."}));
    EXPECT_EQ(log.CountAtLevel(1), 1);
}

TEST_F(VRMLModel, MaterialsSharedThroughUseAskForTheTextureEachTime) {
    // The texture stands before the material here and after it in the test above; either order
    // ties the two together. The second shape names no texture of its own and gets the one that
    // belongs to Skin.
    auto m = Build("DEF C Transform { children [\n"
                   "  Shape { appearance Appearance { texture ImageTexture { url \"skin.bmp\" }\n"
                   "                                  material DEF Skin Material { } } }\n"
                   "  Shape { appearance Appearance { material USE Skin } }\n] }");
    ASSERT_EQ(m->Materials.size(), 2u);
    EXPECT_EQ(m->Materials[1]->TextureFile, "skin.bmp") << "the texture comes along with the material";
    EXPECT_EQ(Warnings().size(), 2u) << "without a manager nothing loads";
}

TEST_F(VRMLModel, VertexDataAndCorners) {
    auto m = BuildFaceSet(Square + " normal Normal { vector [ 0 0 1, 1 0 0 ] }\n"
                                   "texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1, 0.5 0.25 ] }\n"
                                   "color Color { color [ 1 0 0, 0 1 0, 0 0 1 ] }\n"
                                   "coordIndex [ 0 1 2 -1 2 3 0 -1 ] texCoordIndex [ 3 2 1 -1 0 1 2 -1 ]\n"
                                   "normalIndex [ 1 1 0 -1 0 0 1 -1 ] colorIndex [ 2 1 -1 0 ]");
    TACObject& o = Shape(*m);
    ASSERT_EQ(o.NormalCount(), 2);
    // Negating a zero gives -0.0f, which compares equal to 0.0f, so the sign of the zeros in the
    // expected values has no influence on the result.
    EXPECT_EQ((*o.Normals)[0], (V3{-0.0f, -0.0f, -1}));
    EXPECT_EQ((*o.Normals)[1], (V3{-1, -0.0f, -0.0f})) << "normals are negated";
    ASSERT_EQ(o.TexCoordCount(), 4);
    // Texture points have two numbers in the file and three in the object; the third is filled
    // with 0.
    EXPECT_EQ((*o.TexCoords)[3], (V3{0.5f, 0.25f, 0}));
    ASSERT_EQ(o.ColourCount(), 3);
    EXPECT_EQ((*o.Colours)[2], (V3{0, 0, 1}));
    ASSERT_EQ(o.SurfaceCount(), 2);
    const auto& a = o.Surfaces[0].Refs;
    const auto& b = o.Surfaces[1].Refs;
    // Texture and normal indices are kept as written, counted from 0, unlike colours, which are
    // moved up by one so that 0 can mean no colour.
    EXPECT_EQ(a[0].TexCoord, 3);
    EXPECT_EQ(a[2].TexCoord, 1);
    EXPECT_EQ(b[0].TexCoord, 0);
    EXPECT_EQ(a[0].Normal, 1);
    EXPECT_EQ(b[2].Normal, 1);
    EXPECT_EQ(a[0].Colour, 3) << "colour index + 1";
    EXPECT_EQ(a[1].Colour, 2);
    EXPECT_EQ(a[2].Colour, 0) << "the colour run was shorter";
    // The second colour run is just "0" with no closing -1, yet it is used: 0 + 1 = 1 for the
    // first corner and nothing for the second. An unfinished coordinate run, by contrast, is
    // discarded.
    EXPECT_EQ(b[0].Colour, 1);
    EXPECT_EQ(b[1].Colour, 0);
}

TEST_F(VRMLModel, NormalsPerFaceAndMissingIndexLists) {
    auto perFace =
        BuildFaceSet(Square + " normal Normal { vector [ 0 0 1, 1 0 0, 0 1 0 ] } normalPerVertex FALSE "
                              "normalIndex [ 2 2 2 -1 ] coordIndex [ 0 1 2 -1 ] texCoordIndex [ 5 5 5 -1 ]");
    // The normalIndex asks for 2, but with normalPerVertex FALSE the corners do not follow it. The
    // texture index 5 does not cost the polygon its place, because there is no texture list at
    // all; with a list present, an index outside it drops the polygon.
    for (const TACRef& r : Shape(*perFace).Surfaces.at(0).Refs) {
        EXPECT_EQ(r.Normal, 0);
        EXPECT_EQ(r.TexCoord, 0) << "an index into a list that is not there is 0";
    }
    // No normal index with normals per vertex: the coordinate index picks the normal.
    auto byCoord = BuildFaceSet(Square + " normal Normal { vector [ 0 0 1, 1 0 0, 0 1 0, 1 1 1 ] }"
                                         " coordIndex [ 3 1 2 -1 ]");
    const auto& refs = Shape(*byCoord).Surfaces.at(0).Refs;
    EXPECT_EQ(refs[0].Normal, 3);
    EXPECT_EQ(refs[1].Normal, 1);
    EXPECT_EQ(refs[2].Normal, 2);
    // Shorter index lists than the corners: past their end, the same rules.
    auto shortLists = BuildFaceSet(Square + " normal Normal { vector [ 0 0 1, 1 0 0, 0 1 0, 1 1 1 ] }"
                                            " texCoord TextureCoordinate { point [ 0 0, 1 1 ] }"
                                            " coordIndex [ 0 1 3 -1 ] normalIndex [ 2 ] texCoordIndex [ 1 ]");
    // Neither short list has a closing -1, so the second and third corners find nothing there. The
    // third corner then takes its normal from its coordinate index 3 and its texture point from
    // the default 0.
    const auto& s = Shape(*shortLists).Surfaces.at(0).Refs;
    EXPECT_EQ(s[0].Normal, 2);
    EXPECT_EQ(s[2].Normal, 3);
    EXPECT_EQ(s[0].TexCoord, 1);
    EXPECT_EQ(s[2].TexCoord, 0);
}

TEST_F(VRMLModel, ColourRunsLongerThanThePolygonsAreCutOff) {
    // Colour runs are matched to polygons at the -1 marks. The first run has six values for three
    // corners, and the surplus must not spill into the next polygon. The second polygon takes "1
    // 1" from the run "1 1 0 0", stored as 2 and 2, and the two runs after that have no polygon to
    // go to.
    auto m = BuildFaceSet(Square + " color Color { color [ 1 0 0, 0 1 0 ] }"
                                   " coordIndex [ 0 1 2 -1 0 2 -1 ]"
                                   " colorIndex [ 0 1 1 1 1 1 -1 1 1 0 0 -1 1 -1 0 0 0 ]");
    const TACObject& o = Shape(*m);
    ASSERT_EQ(o.SurfaceCount(), 2);
    for (const TACRef& r : o.Surfaces[0].Refs) EXPECT_GE(r.Colour, 1);
    EXPECT_EQ(o.Surfaces[1].Refs[0].Colour, 2);
    EXPECT_EQ(o.Surfaces[1].Refs[1].Colour, 2);
    // A bad colour index costs the corner its colour but keeps the polygon, unlike a bad
    // coordinate, normal or texture index. 2147483647 has to be refused before the shift by one,
    // as adding 1 would overflow a signed 32-bit number.
    auto bad = BuildFaceSet(Square + " color Color { color [ 1 0 0 ] } coordIndex [ 0 1 2 -1 ]"
                                     " colorIndex [ 5 -7 2147483647 -1 ]");
    for (const TACRef& r : Shape(*bad).Surfaces.at(0).Refs) EXPECT_EQ(r.Colour, 0) << "no such colour";
}

TEST_F(VRMLModel, PolygonsWithCornersOutsideTheirListsAreDropped) {
    // Four normals match the four points, so a polygon without a normalIndex, which falls back to
    // its coordinate indices, is not dropped on account of its normals. There are two texture
    // points, which makes 2 the first texture index outside.
    const std::string lists = " normal Normal { vector [ 0 0 1, 1 0 0, 0 1 0, 1 1 1 ] }"
                              " texCoord TextureCoordinate { point [ 0 0, 1 1 ] } ";
    struct Case {
        std::string indices;
        int32_t kept, dropped;
    };
    // Only -1 ends a polygon, so -2 counts as a corner and is out of range. 40000 would turn
    // negative in a signed 16-bit number, so it must be judged before it is narrowed. In
    // "normalIndex [ 0 1 -1 ]" the third corner reads the -1 itself and the polygon goes, whereas
    // a list that simply ends after two values would fall back to the coordinate index.
    const Case cases[] = {
        {"coordIndex [ 0 1 4 -1 0 1 2 -1 ]", 1, 1},
        {"coordIndex [ 0 -2 1 -1 ]", 0, 1},
        {"coordIndex [ 0 1 40000 -1 ]", 0, 1},
        {"coordIndex [ 0 1 2 -1 ] normalIndex [ 0 1 4 -1 ]", 0, 1},
        {"coordIndex [ 0 1 2 -1 ] normalIndex [ 0 1 -1 ]", 0, 1},
        {"coordIndex [ 0 1 2 -1 ] texCoordIndex [ 0 1 -1 -1 ]", 0, 1},
        {"coordIndex [ 0 1 2 -1 0 3 2 -1 ] texCoordIndex [ 0 1 1 -1 1 1 2 -1 ]", 1, 1},
        {"coordIndex [ 0 1 2 -1 ] normalIndex [ 0 1 1 -1 ] texCoordIndex [ 0 1 1 -1 ]", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indices);
        // All the cases share one log, and without this a warning from an earlier case would be
        // compared again in the next.
        log.Lines.clear();
        auto m = BuildFaceSet(Square + lists + c.indices);
        EXPECT_EQ(Shape(*m).SurfaceCount(), c.kept);
        if (c.dropped)
            EXPECT_EQ(Warnings(),
                      (std::vector<std::string>{platform::Format(
                          "VRML object SHIP: %d polygons with corners outside their lists were dropped.",
                          c.dropped)}));
        else
            EXPECT_TRUE(Warnings().empty());
    }
    auto none = BuildFaceSet("coordIndex [ 0 1 2 -1 ]");
    EXPECT_EQ(Shape(*none).SurfaceCount(), 0) << "no coordinates, nothing to point at";
}

TEST_F(VRMLModel, AShapeWithoutAFaceSetIsAnEmptyObject) {
    auto m =
        Build("DEF C Transform { children [\n"
              "  Shape { appearance Appearance { material Material { } } geometry Sphere { radius 1 } }\n"
              "  Shape { }\n] }");
    TACObject& c = *m->Root->Kids.at(0);
    // The sphere's body is left to the children list, whose words each make an
    // entry that is no node: five empty objects between the two shapes.
    ASSERT_EQ(c.Kids.size(), 7u);
    for (const auto& kid : c.Kids) EXPECT_EQ(kid->VertexCount() + kid->SurfaceCount(), 0);
    EXPECT_EQ(m->Materials.size(), 1u) << "the material is made before the geometry is looked at";
    std::vector<std::string> texts;
    for (const auto& n : notices.Notices) texts.push_back(n.Text);
    // The sphere accounts for the first notice, and both shapes without a face set get the
    // compatibility one. No batch is open on this direct path, so repeats arrive one by one.
    EXPECT_EQ(texts, (std::vector<std::string>{"texture unsuppored", "VRML object SHIP is not compatible.",
                                               "VRML object SHIP is not compatible."}));
}

TEST_F(VRMLModel, NoSceneBuildsNothing) {
    TMesh m(nullptr);
    m.BuildFromVRML(nullptr);
    // A null scene leaves Root null, while an empty text yields a root without kids. Code that
    // walks a model built this way has to allow for both.
    EXPECT_EQ(m.Root, nullptr);
    auto empty = Build("");
    ASSERT_TRUE(empty->Root);
    EXPECT_TRUE(empty->Root->Kids.empty());
}

// -------------------------------------------------------------- TMesh::Create

namespace {

// Adds a folder of its own for tests that need a real file, and keeps the recorders and helpers of
// VRMLModel.
class VRMLModelFile : public VRMLModel {
protected:
    void SetUp() override {
        VRMLModel::SetUp();
        // Process id and test name together keep apart the folders of tests that run at the same
        // time.
        root = fs::temp_directory_path() / ("mirvolan_mesh_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Meshes");
    }
    void TearDown() override {
        fs::remove_all(root);
        VRMLModel::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test hands the path on.
        std::ofstream(root / "Meshes" / name, std::ios::binary) << text;
        // The last two separators are backslashes, so Create has to accept them for the file to be
        // found; other tests pass forward slashes.
        return root.string() + "\\Meshes\\" + name;
    }
    fs::path root;
};

} // namespace

TEST_F(VRMLModelFile, CreateReadsNormalisesAndGivesFaceNormals) {
    std::string path =
        Write("Fly1.wrl", "#VRML V2.0 utf8\n"
                          "DEF Body Transform { children [ Shape { geometry IndexedFaceSet {\n"
                          "  coord Coordinate { point [ 0 0 -1, 10 0 -1, 0 4 1, 10 4 1 ] }\n"
                          "  coordIndex [ 0 1 2 -1 0 1 -1 ] } } ] }\n"
                          "DEF Gun_DATUM Transform { children [ Shape { geometry IndexedFaceSet {\n"
                          "  coord Coordinate { point [ 5 2 0 ] } } } ] }\n");
    auto m = TMesh::Create(nullptr, 1, path);
    EXPECT_EQ(m->Name, "FLY1");
    // Create scales the model so that its longest side becomes 2. Here x runs from 0 to 10 and is
    // the longest, so the factor is 0.2: the top y of 4 becomes 0.8 and the lowest z of -1 becomes
    // -0.2. The model is not moved, and x still starts at 0.
    EXPECT_FLOAT_EQ(m->MinX, 0);
    EXPECT_FLOAT_EQ(m->MaxX, 2);
    EXPECT_FLOAT_EQ(m->MaxY, 0.8f);
    EXPECT_FLOAT_EQ(m->MinZ, -0.2f);
    TACObject* body = m->FindObject("Body");
    TACObject* gun = m->FindObject("Gun_DATUM");
    ASSERT_TRUE(body && gun);
    // The box of Body has its middle at 5, 2, 0, and times 0.2 that is 1, 0.4, 0. The datum's one
    // point is the same spot, hence the same centre.
    EXPECT_FLOAT_EQ(body->Centre[0], 1.0f);
    EXPECT_FLOAT_EQ(body->Centre[1], 0.4f);
    EXPECT_EQ(gun->IsDatum, 1);
    EXPECT_FLOAT_EQ(gun->Centre[0], 1.0f) << "a datum's centre is its point of the model";
    EXPECT_FLOAT_EQ(gun->Centre[1], 0.4f);
    const TACObject& shape = *body->Kids.at(0);
    ASSERT_EQ(shape.SurfaceCount(), 2);
    // (V1 - V2) x (V0 - V2) with V0 (-1,-.4,-.2), V1 (1,-.4,-.2), V2 (-1,.4,.2).
    EXPECT_NEAR(shape.Surfaces[0].Normal[0], 0, 1e-6);
    // The edges are (2, -.8, -.4) and (0, -.8, -.4), so y is 2 * .4 = 0.8 and z is 2 * -.8 = -1.6.
    // The face normal is not brought to length 1.
    EXPECT_FLOAT_EQ(shape.Surfaces[0].Normal[1], 0.8f);
    EXPECT_FLOAT_EQ(shape.Surfaces[0].Normal[2], -1.6f);
    EXPECT_EQ(shape.Surfaces[1].Normal, (V3{0, 0, 0})) << "a line has no face";
    EXPECT_EQ(testsupport::ModelFaults(*m), "");
}

TEST_F(VRMLModelFile, AModelOfOnePointIsNotScaled) {
    // One point has no extent, and a factor of 2 divided by 0 would ruin every coordinate, so the
    // model keeps its own units.
    auto m =
        TMesh::Create(nullptr, 1,
                      Write("dot.wrl", "DEF P_DATUM Transform { children [ Shape { geometry IndexedFaceSet {"
                                       " coord Coordinate { point [ 3 4 5 ] } } } ] }"));
    TACObject* p = m->FindObject("P_DATUM");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Centre, (V3{3, 4, 5}));
    EXPECT_EQ(m->MinX, 3);
    EXPECT_EQ(m->MaxZ, 5);
}

TEST_F(VRMLModelFile, AMissingFileIsAModelWithoutComponents) {
    // A file that is not there raises no exception: the model still gets its name from the path
    // and an empty root. With no points there is no box to scale by, and the limits must not turn
    // into NaN.
    auto m = TMesh::Create(nullptr, 1, root.string() + "/Meshes/none.wrl");
    ASSERT_TRUE(m->Root);
    EXPECT_TRUE(m->Root->Kids.empty());
    EXPECT_EQ(m->Name, "NONE");
    EXPECT_FALSE(std::isnan(m->MinX));
}

TEST_F(VRMLModelFile, ReaderErrorsPassThroughCreate) {
    EXPECT_THROW(TMesh::Create(nullptr, 1,
                               Write("bad.wrl", "Transform { children [ Shape { geometry IndexedFaceSet "
                                                "{ coordIndex [ 0 1 two -1 ] } } ] }")),
                 platform::EConvertError);
    // A folder carrying the name of a model exists but cannot be read as a file, and that is an
    // error, unlike a missing file.
    fs::create_directories(root / "Meshes/dir.wrl");
    EXPECT_THROW(TMesh::Create(nullptr, 1, root.string() + "/Meshes/dir.wrl"), platform::EInOutError);
}

// -------------------------------------------------------------- other people's files

TEST(VRMLCorpus, EveryFileLoadsOrIsRefusedCleanly) {
    const fs::path corpus = testsupport::CorpusFolder("wrl");
    // Skipping also leaves the test, so nothing below runs with an empty path.
    if (corpus.empty()) GTEST_SKIP() << "no model corpus beside the repository";
    const testsupport::TCorpusRun run = testsupport::RunModelCorpus(corpus, ".WRL", 1);
    // Without this a folder holding no model files would pass without having tried one.
    EXPECT_GT(run.Loaded + run.Refused, 0);
}

// A file full of what the game cannot use would raise a notice per node, each
// a message box: every kind comes once, naming the file and its count, and a
// model left with nothing to draw is one warning naming the file.
TEST_F(VRMLModelFile, AFilesNoticesComeOncePerKindAndAModelWithNothingToDrawIsNamed) {
    // Four spheres and one shape with a MovieTexture and no geometry: four notices about the
    // spheres, one about the movie, and five about compatibility, since none of the five shapes
    // has a face set.
    std::string shapes;
    for (int i = 0; i < 4; ++i) shapes += " Shape { geometry Sphere { } }";
    const std::string spheres =
        Write("Spheres.wrl", "DEF Ball Transform { children [" + shapes +
                                 " Shape { appearance Appearance { texture MovieTexture { } } } ] }");
    // Nothing in this text makes a component, so it raises no notice. The warning about a model
    // without polygons is then the only sign that the file was of no use.
    const std::string noise = Write("Noise.wrl", "\x13\x07 garbage \xff\xfe { ] [ }");
    const std::string shown = (root / "Meshes").string();

    auto balls = TMesh::Create(nullptr, 1, spheres);
    auto junk = TMesh::Create(nullptr, 1, noise);
    std::vector<std::string> texts;
    for (const auto& n : notices.Notices) texts.push_back(n.Text);
    // Kinds come in the order in which they were first raised, and the count is left out when it
    // is one. The path appears with forward slashes although Write returned backslashes.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "texture unsuppored\r\n(4 times, " + shown + "/Spheres.wrl)",
                         "MovieTexture unsuppored\r\n(" + shown + "/Spheres.wrl)",
                         "VRML object SPHERES is not compatible.\r\n(5 times, " + shown + "/Spheres.wrl)",
                     }));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "Model file \"" + shown + "/Spheres.wrl\" holds no polygons the game can draw.",
                              "Model file \"" + shown + "/Noise.wrl\" holds no polygons the game can draw.",
                          }));
}

// A warning inside a model file (a texture it names that cannot be had) is
// logged with the model's file in scope, for its copy on standard error.
TEST_F(VRMLModelFile, AWarningWhileAModelLoadsHasTheModelsFileInScope) {
    // The shape has one valid triangle, so no warning about a model without polygons follows the
    // one about the texture. The check of the last log line relies on that.
    const std::string ship =
        Write("Ship.wrl", "DEF C Transform { children [ Shape { appearance Appearance { "
                          "material Material { } texture ImageTexture { url \"gone.bmp\" } } "
                          "geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, "
                          "0 1 0 ] } coordIndex [ 0, 1, 2, -1 ] } } ] }");
    TTextureManager textures(root.string() + "/");
    auto mesh = TMesh::Create(&textures, 1, ship);
    ASSERT_EQ(Warnings(), (std::vector<std::string>{"Texture \"gone.bmp\" could not be loaded."}));
    EXPECT_EQ(log.Lines.back().File, (root / "Meshes" / "Ship.wrl").string());
    // The scope has to end with Create, or later warnings would be put down to this model.
    EXPECT_EQ(platform::LogFileInScope(), "");
}

TEST(NoticeBatch, InnerBatchesHandTheirNoticesToTheOuterOneAndNothingComesUntilTheEnd) {
    // Declared before the batches, so the recorder is still in place when their destructors
    // deliver.
    testsupport::GlobalsGuard globals;
    const platform::TRecordingNotifier& shown = globals.Notices;
    {
        platform::TNoticeBatch outer("a.wrl");
        platform::Notifier().Notice("Mirvolan", "x");
        {
            platform::TNoticeBatch inner("b.wrl");
            platform::Notifier().Notice("Mirvolan", "x");
            platform::Notifier().Notice("Mirvolan", "x");
            platform::Notifier().Notice("Other", "x"); // another caption is another kind
        }
        // The inner batch has ended by now and has passed its notices outwards without showing
        // them.
        EXPECT_TRUE(shown.Notices.empty());
    }
    std::vector<std::string> texts;
    for (const auto& n : shown.Notices) texts.push_back(n.Caption + ": " + n.Text);
    // The inner batch adds its count and file name to the text before handing it on. "x" from
    // b.wrl therefore no longer equals the "x" raised directly in a.wrl, and the outer batch keeps
    // them as two kinds, adding its own name to each.
    EXPECT_EQ(texts, (std::vector<std::string>{"Mirvolan: x\r\n(a.wrl)",
                                               "Mirvolan: x\r\n(2 times, b.wrl)\r\n(a.wrl)",
                                               "Other: x\r\n(b.wrl)\r\n(a.wrl)"}));
}
