/*
 * Checks the AC3D model reader by writing small model texts to a scratch folder and loading them
 * through TMesh::Create. Most cases start from one triangle model and replace a single piece of
 * its text, so a changed result can be traced to that piece. The outcomes fall into three groups:
 * a model that passes the structural check, a model with warnings in the captured log, or an
 * exception that leaves the reader. The last test runs the reader over a folder of real models
 * when one is present.
 */
#include "assets/ACUtility.h"

#include "platform/Files.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Text.h"
#include "tests/support/GlobalsGuard.h"
#include "tests/assets/CorpusRun.h"
#include "tests/support/ModelChecks.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Model files written into a scratch folder; status lines and notices kept.
class AC3DFile : public testing::Test {
protected:
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    void SetUp() override {
        root = fs::temp_directory_path() / ("mirvolan_ac3d_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Meshes");
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is used. The returned path has backslashes, which makes the loads depend on the
    // reader's translation of separators.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "Meshes" / name, std::ios::binary) << text;
        return root.string() + "\\Meshes\\" + name;
    }
    // For texts that should load: the structural check must find no faults, whatever else the test
    // looks at. Tests that expect an exception call TMesh::Create directly.
    std::unique_ptr<TMesh> Load(const std::string& text, const std::string& name = "model.ac") {
        auto m = TMesh::Create(nullptr, 0, Write(name, text));
        EXPECT_EQ(testsupport::ModelFaults(*m), "");
        return m;
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> w;
        for (const auto& l : log.Lines)
            if (l.Level == 1) w.push_back(l.Text);
        return w;
    }

    // Must stay declared before the two references below, which bind to its members during
    // construction.
    testsupport::GlobalsGuard globals;
    platform::TRecordingNotifier& notices = globals.Notices;
    platform::TMemoryLogSink& log = globals.Log;
    fs::path root;
};

// A world object with one triangle kid, the shape every AC3D modeller writes.
const char* const Triangle = "AC3Db\n"
                             "MATERIAL \"red\" rgb 1 0 0  amb 0.2 0.2 0.2  emis 0 0 0  spec 0.5 0.5 0.5  shi 10  trans 0\n"
                             "OBJECT world\n"
                             "kids 1\n"
                             "OBJECT poly\n"
                             "name \"tri\"\n"
                             "loc 5 5 5\n"
                             "crease 45.000000\n"
                             "numvert 3\n"
                             "0 0 0\n"
                             "1 0 0\n"
                             "0 1 0\n"
                             "numsurf 1\n"
                             "SURF 0x10\n"
                             "mat 0\n"
                             "refs 3\n"
                             "0 0 0\n"
                             "1 0.5 0.25\n"
                             "2 0 1\n"
                             "kids 0\n";

} // namespace

TEST_F(AC3DFile, ReadsMaterialsObjectsAndPolygons) {
    auto m = Load(Triangle, "Tri.ac");
    // The mesh name comes from the file name, in upper case and without folder or extension.
    EXPECT_EQ(m->Name, "TRI");
    ASSERT_EQ(m->Materials.size(), 1u);
    const TACMaterial& red = *m->Materials[0];
    // The quotes of the file are part of the stored name, so lookups must include them too.
    EXPECT_EQ(red.Name, "\"red\"");
    EXPECT_EQ(red.RgbColour, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(red.DrawColour, (std::array<float, 4>{0.2f, 0.2f, 0.2f, 1})) << "the ambient colour is drawn";
    EXPECT_EQ(red.Emissive, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(red.Specular, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(red.Shininess, 10);
    EXPECT_EQ(red.Alpha, 1);
    EXPECT_EQ(red.HasTexture, 0);

    ASSERT_TRUE(m->Root);
    EXPECT_EQ(m->Root->Slot, -1);
    ASSERT_EQ(m->Root->Kids.size(), 1u);
    const TACObject& tri = *m->Root->Kids[0];
    EXPECT_EQ(tri.Name, "\"tri\"");
    // Slots of the root's kids count from 1, while the root itself has -1.
    EXPECT_EQ(tri.Slot, 1) << "the root's kids are the components scripts pose";
    EXPECT_EQ(tri.Centre, (std::array<float, 3>{0, 0, 0})) << "loc is not applied";
    EXPECT_EQ(tri.IsDatum, 0);
    EXPECT_EQ(tri.Smooth, 0);
    ASSERT_EQ(tri.SurfaceCount(), 1);
    const TACSurface& s = tri.Surfaces[0];
    EXPECT_EQ(s.Kind, 0);
    EXPECT_EQ(s.Flags, 1);
    // Stored material numbers are one higher than in the file, which leaves 0 free to mean no
    // material.
    EXPECT_EQ(s.Material, 1) << "mat 0 is the file's first material";
    ASSERT_EQ(s.RefCount(), 3);
    EXPECT_EQ(s.Refs[1].Vertex, 1);
    EXPECT_EQ(s.Refs[1].TexCoord, 0) << "texture coordinates are dropped";
    EXPECT_EQ(tri.TexCoordCount(), 0);
    // Normalised to a largest extent of 2 about the file origin, with its face normal.
    EXPECT_FLOAT_EQ(m->MaxX, 2);
    EXPECT_FLOAT_EQ(m->MaxY, 2);
    // The triangle's largest extent is 1, so everything is scaled by 2 and the vertex at x = 1
    // lands on 2.
    EXPECT_FLOAT_EQ((*tri.Vertices)[1][0], 2);
    EXPECT_FLOAT_EQ(s.Normal[0], 0);
    EXPECT_FLOAT_EQ(s.Normal[1], 0);
    // The corners run counter-clockwise seen from +z, so a cross product in file order would point
    // to +z; the loader's normal points the other way.
    EXPECT_LT(s.Normal[2], 0);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_TRUE(notices.Notices.empty());
}

TEST_F(AC3DFile, WordsAndNumbers) {
    struct Case {
        const char* surf;
        // The low hex digit is the kind and the next one the flags: 0x21 gives kind 1 and flags 2,
        // 0x3F gives kind 15 and flags 3.
        uint8_t kind, flags;
    } cases[] = {{"0x10", 0, 1}, {"0x21", 1, 2}, {"0x0", 0, 0}, {"0x3F", 15, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surf);
        std::string text = Triangle;
        text.replace(text.find("0x10"), 4, c.surf);
        auto m = Load(text);
        EXPECT_EQ(m->Root->Kids[0]->Surfaces[0].Kind, c.kind);
        EXPECT_EQ(m->Root->Kids[0]->Surfaces[0].Flags, c.flags);
    }
    // Runs of spaces separate words; CR LF line ends read as LF; "$" counts are hexadecimal.
    std::string crlf;
    for (char ch : std::string(Triangle)) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    // The hexadecimal count goes in after the line ends are converted, so one load covers spaces,
    // line ends and "$" together.
    crlf.replace(crlf.find("numvert 3"), 9, "numvert   $3");
    auto m = Load(crlf);
    EXPECT_EQ(m->Root->Kids[0]->VertexCount(), 3);
    EXPECT_EQ(m->Materials[0]->Shininess, 10);
}

TEST_F(AC3DFile, ConversionAndInputErrorsPassThrough) {
    // Each case replaces the first match only. The line feed in "1 0 0\n" matters: without it the
    // match would be the material's "rgb 1 0 0" instead of the vertex line.
    struct Case {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"tab inside a vertex line", "1 0 0\n", "1\t0 0\n"},
        {"a word that is no number", "numvert 3", "numvert three"},
        {"vertex list cut short", "0 1 0\nnumsurf", "numsurf"},
        {"count beyond the file", "numvert 3", "numvert 3000000"},
        {"negative count", "refs 3", "refs -3"},
        {"surface word without digits", "SURF 0x10", "SURF 0x"},
        {"material value missing", "shi 10", "shi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = Triangle;
        text.replace(text.find(c.from), c.from.size(), c.to);
        EXPECT_THROW(TMesh::Create(nullptr, 0, Write("bad.ac", text)), platform::EConvertError);
    }
    // A refs list cut off by the end of the file.
    std::string cut = Triangle;
    // Cuts from the third corner to the end, leaving "refs 3" with two corners behind it.
    cut.erase(cut.find("2 0 1\n"));
    EXPECT_THROW(TMesh::Create(nullptr, 0, Write("cut.ac", cut)), platform::EConvertError);
    // A folder with a model's name exists but cannot be read as a file, so it must fail as an
    // input error just like a missing file.
    fs::create_directories(root / "Meshes/dir.ac");
    EXPECT_THROW(TMesh::Create(nullptr, 0, root.string() + "/Meshes/dir.ac"), platform::EInOutError);
    EXPECT_THROW(TMesh::Create(nullptr, 0, root.string() + "/Meshes/missing.ac"), platform::EInOutError);
    // Kid blocks nested beyond any modeller's output are refused, not recursed into.
    std::string deep = "AC3Db\nOBJECT world\n";
    // Each group is the only kid of the one before it, giving 5000 levels; a reader that recursed
    // without a limit could run out of stack.
    for (int i = 0; i < 5000; ++i) deep += "kids 1\nOBJECT group\n";
    EXPECT_THROW(TMesh::Create(nullptr, 0, Write("deep.ac", deep)), platform::EConvertError);
    EXPECT_TRUE(notices.Notices.empty());
}

TEST_F(AC3DFile, AllPolygonCountsTogetherCanBeNoLargerThanTheFile) {
    // Polygons declared but never written are kept, empty, and any one count
    // may be as large as the rest of the file. A small file of many objects
    // that each declare that much would make the reader hold the file's size
    // squared in empty polygons: such a file is refused.
    std::string text = "AC3Db\nOBJECT world\nkids 100\n";
    // Together these declare 100 x 20000 = 2,000,000 polygons in a file of about 23 KB.
    for (int i = 0; i < 100; ++i) text += "OBJECT poly\nnumsurf 20000\nkids 0\n";
    // The padding keeps at least 20000 bytes after every numsurf line, so each count passes on its
    // own and only the total can cause the refusal.
    text += std::string(20000, 'x') + "\n";
    EXPECT_THROW(TMesh::Create(nullptr, 0, Write("empty.ac", text)), platform::EConvertError);
    // One such object alone still fits: its polygons are empty, as declared.
    const std::string one =
        "AC3Db\nOBJECT world\nkids 1\nOBJECT poly\nnumsurf 2000\nkids 0\n" + std::string(2000, 'x') + "\n";
    EXPECT_EQ(TMesh::Create(nullptr, 0, Write("one.ac", one))->Root->Kids[0]->SurfaceCount(), 2000);
}

TEST_F(AC3DFile, StrayTopLevelLinesGiveOneWarningAndNoBox) {
    std::string text = Triangle;
    text.insert(text.find("OBJECT world"), "\n# a comment\n");
    text += "\n\n";
    auto m = Load(text, "Stray.ac");
    ASSERT_EQ(m->Root->Kids.size(), 1u);
    auto w = Warnings();
    // Four stray lines, but a single warning that carries their number and the first position.
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NE(w[0].find("ACMesh file format error"), std::string::npos) << w[0];
    EXPECT_NE(w[0].find("/Meshes/Stray.ac"), std::string::npos) << "the path as the file system has it: " << w[0];
    EXPECT_NE(w[0].find(" 4 lines"), std::string::npos) << w[0];
    EXPECT_NE(w[0].find("line 3"), std::string::npos) << w[0];
    EXPECT_TRUE(notices.Notices.empty());
}

TEST_F(AC3DFile, SurfacesThatDoNotFitAreDroppedWithAWarning) {
    // With three vertices the valid corners are 0 to 2. One bad corner drops the whole surface,
    // leaving 0; a surplus SURF or stray mat and refs lines leave the declared surface intact, so
    // 1 remains.
    struct Case {
        const char* what;
        std::string from, to;
        int surfaces;
    } cases[] = {
        {"corner beyond the vertices", "2 0 1\n", "3 0 1\n", 0},
        {"negative corner", "2 0 1\n", "-1 0 1\n", 0},
        {"more SURF than numsurf", "kids 0\n", "SURF 0x10\nmat 0\nrefs 3\n0 0 0\n1 0 0\n2 0 0\nkids 0\n", 1},
        {"mat and refs before the first SURF", "numsurf 1\n", "numsurf 1\nmat 0\nrefs 1\n0 0 0\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Warnings() reads everything logged so far, so the lines of the previous case must go
        // first.
        log.Lines.clear();
        std::string text = Triangle;
        text.replace(text.find(c.from), c.from.size(), c.to);
        auto m = Load(text);
        EXPECT_EQ(m->Root->Kids[0]->SurfaceCount(), c.surfaces);
        auto w = Warnings();
        // A model left with nothing to draw is named once more by the loader.
        ASSERT_EQ(w.size(), c.surfaces == 0 ? 2u : 1u);
        // The first warning names both the object and the mesh, here MODEL from the default file
        // name.
        EXPECT_NE(w[0].find("\"tri\" of MODEL"), std::string::npos) << w[0];
    }
    // A material index that names no material is none.
    std::string text = Triangle;
    // The file has one material, so 7 is out of range and becomes 0 rather than 8.
    text.replace(text.find("mat 0"), 5, "mat 7");
    EXPECT_EQ(Load(text)->Root->Kids[0]->Surfaces[0].Material, 0);
}

TEST_F(AC3DFile, TreeShapes) {
    // Fewer SURF lines than numsurf leave empty polygons; a block the file ends
    // has no kids; the first line is never read, even when it is a material;
    // a second top-level object replaces the first; a crease line is ignored.
    auto m = Load("MATERIAL \"lost\" rgb 1 1 1\n"
                  "MATERIAL \"kept\" rgb 0 1 0\n"
                  "OBJECT world\nkids 1\nOBJECT poly\nname \"first\"\nkids 0\n"
                  "OBJECT world\nkids 2\n"
                  "OBJECT group\nname \"g\"\nkids 1\n"
                  "OBJECT poly\nname \"deep\"\nnumvert 2\n0 0 0\n1 1 1\nnumsurf 3\ncrease 30\nSURF 0x0\nrefs 2\n0 0 0\n1 "
                  "0 0\nkids 0\n"
                  "OBJECT poly\nname \"open\"\nnumvert 1\n2 2 2\n");
    // Only "kept" is left, because "lost" stands on the skipped first line.
    ASSERT_EQ(m->Materials.size(), 1u);
    EXPECT_EQ(m->Materials[0]->Name, "\"kept\"");
    ASSERT_EQ(m->Root->Kids.size(), 2u);
    EXPECT_EQ(m->Root->Kids[0]->Name, "\"g\"");
    EXPECT_EQ(m->Root->Kids[1]->Name, "\"open\"");
    EXPECT_EQ(m->Root->Kids[1]->Slot, 2);
    EXPECT_TRUE(m->Root->Kids[1]->Kids.empty());
    // The search goes below the root's direct kids: "deep" is a kid of "g".
    TACObject* deep = m->FindObject("\"deep\"");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->Slot, -1) << "objects below the components have no entry";
    ASSERT_EQ(deep->SurfaceCount(), 3);
    // The one SURF fills the first of the three declared polygons; the others stay empty at the
    // end.
    EXPECT_EQ(deep->Surfaces[0].RefCount(), 2);
    EXPECT_EQ(deep->Surfaces[2].RefCount(), 0);
    // A copy keeps the tree and its slots.
    auto copy = TMesh::CreateCopy(nullptr, m.get());
    EXPECT_EQ(testsupport::ModelFaults(*copy), "");
    // Slots must survive copying, since inherited prototypes get their mesh through CreateCopy.
    EXPECT_EQ(copy->Root->Kids[1]->Slot, 2);
}

// Skipped when the model folder is absent. Every model that loads must have some width along x.
TEST(AC3DCorpus, EveryFileLoadsOrIsRefusedCleanly) {
    const fs::path corpus = testsupport::CorpusFolder("ac");
    if (corpus.empty()) GTEST_SKIP() << "no model corpus beside the repository";
    const testsupport::TCorpusRun run =
        testsupport::RunModelCorpus(corpus, ".AC", 0, [](const TMesh& m) { EXPECT_GT(m.MaxX, m.MinX); });
    // Without this the test would pass even if no file had loaded at all.
    EXPECT_GT(run.Loaded, 0);
    EXPECT_EQ(run.Notices, 0u) << "the reader never opens a box";
}
