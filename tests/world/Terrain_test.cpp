// The landscapes: which generator a level gets, the floor, fog and blending
// each sets, how many pieces it lays along a level and where, the loop maze's
// cell store and its edges, and pieces whose sprite is missing.
#include "tests/support/AlienSprites.h"
#include "tests/support/WorldFixture.h"

#include "platform/Random.h"
#include "platform/Text.h"
#include "sprites/SpriteScripter.h"
#include "world/Terrain.h"
#include "world/typedefs.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

using testsupport::WorldFixture;

namespace {

const char* const kScenerySprites[] = {"SceneryCrystal",      "ScenerySept", "SceneryGeode",
                                       "SceneryOctoTube",     "SceneryGrid", "SceneryLink",
                                       "Scenerygearcomplex2", "SceneryLoop", "Scenery90deg"};

class TerrainTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        World->SpriteDatabase = std::make_unique<TSpriteDatabase>(nullptr);
        // The database keeps its names in capitals, as the sprite file loader files them.
        for (const char* name : kScenerySprites)
            testsupport::AddBoxSprite(*World->SpriteDatabase, platform::UpperCase(name), 1);
        Config.LevelLength = 7000;
        // World keeps only a pointer, so Config has to stay a member that lives as long as the
        // test.
        World->Config = &Config;
    }
    // Runs one generator on a fixed seed, with blending left on from a sept field.
    void Run(void (*generator)(TGameState&, TGameLevelConfiguration&), uint8_t detail, uint64_t seed = 1234) {
        World->ClearScenery();
        Config.TerrainDetail = detail;
        Config.BlendScenery = 1;
        // No row of the table expects 7, so a generator that leaves the fog setting untouched is
        // caught.
        Config.FogEnabled = 7;
        platform::Rng().SetSeed(seed);
        generator(*World, Config);
    }
    // Counts pieces by prototype name; one that is not a TSceneryMesh gives a null cast and is
    // filed as "spike".
    std::map<std::string, int> SpriteCounts() const {
        std::map<std::string, int> counts;
        for (const auto& o : World->Scenery) {
            auto* mesh = dynamic_cast<TSceneryMesh*>(o.get());
            counts[mesh ? mesh->Sprite->Prototype->Name : "spike"]++;
        }
        return counts;
    }
    TGameLevelConfiguration Config;
};

using TGenerator = void (*)(TGameState&, TGameLevelConfiguration&);

struct TGeneratorCase {
    const char* Name;
    TGenerator Generator;
    int32_t Level; // the first level that gets it
    float Floor;
    uint8_t Fog;
    float FogStart, FogEnd;
    uint8_t Blend;
    // For crystal rows at detail 0, 3564 sites at a chance of 0.3 give about 1069 pieces with a
    // standard deviation near 27, hence 966 to 1166.
    int Low[2], High[2]; // pieces of a 7000-unit level, for TerrainDetail 0 and 1
    float Alpha;         // of the main pieces
};

// Counts: exact where every site gets a piece, otherwise the expected count
// within about four standard deviations.
const TGeneratorCase kGenerators[] = {
    {"crystal field", GenerateCrystalField, 1, -250, 1, 200, 700, 0, {970, 970}, {1130, 1130}, 0},
    {"spike field", GenerateSpikeField, 2, -250, 0, 0, 0, 0, {860, 860}, {1040, 1040}, 1},
    {"loop maze", GenerateLoopMaze, 3, -500, 1, 200, 700, 0, {1450, 1450}, {1950, 1950}, 0},
    {"crystal rows", GenerateCrystalRows, 4, -300, 1, 200, 700, 0, {966, 1678}, {1166, 1878}, 0},
    {"large octagonal tubes", GenerateLargeOctoTubes, 5, -250, 1, 100, 700, 0, {242, 242}, {242, 242}, 0.9f},
    {"grid towers", GenerateGridTowers, 6, -250, 1, 100, 700, 0, {220, 220}, {380, 380}, 0.9f},
    {"sept field", GenerateSeptField, 7, -250, 1, -300, 700, 1, {11400, 11400}, {12200, 12200}, 0.9f},
    {"gear complex", GenerateGearComplex, 8, -250, 1, 100, 700, 0, {12, 12}, {12, 12}, 1},
    {"octagonal tubes", GenerateOctoTubes, 9, -250, 1, 100, 700, 0, {924, 924}, {924, 924}, 0.9f},
    {"geode field", GenerateGeodeField, 10, -250, 1, 100, 700, 0, {4463, 4463}, {4463, 4463}, 0.9f},
};

} // namespace

TEST_F(TerrainTest, EachGeneratorSetsItsFloorFogAndBlendingAndLaysItsPieces) {
    for (const TGeneratorCase& c : kGenerators)
        for (uint8_t detail : {0, 1}) {
            SCOPED_TRACE(std::string(c.Name) + ", terrain detail " + std::to_string(detail));
            Run(c.Generator, detail);
            EXPECT_FLOAT_EQ(World->FloorDepth, c.Floor);
            EXPECT_EQ(Config.FogEnabled, c.Fog);
            if (c.Fog != 0) {
                EXPECT_FLOAT_EQ(Config.FogStart, c.FogStart);
                EXPECT_FLOAT_EQ(Config.FogEnd, c.FogEnd);
            }
            EXPECT_EQ(Config.BlendScenery, c.Blend) << "blending must not outlast a sept field";
            const int count = static_cast<int>(World->Scenery.size());
            EXPECT_GE(count, c.Low[detail]);
            EXPECT_LE(count, c.High[detail]);
            // A missing sprite logs a warning, so zero shows that every name the generator used
            // was found.
            EXPECT_EQ(Log.WarningCount(), 0);

            // Every piece lies under the play plane, along the level, and the
            // ones in the generator's palette carry its alpha.
            int withAlpha = 0;
            for (const auto& o : World->Scenery) {
                EXPECT_LT(o->Position.y, 0);
                EXPECT_GE(o->Position.z, -10) << "a spike's foot may move 10 back";
                EXPECT_LT(o->Position.z, 7000 + 200);
                if (auto* mesh = dynamic_cast<TSceneryMesh*>(o.get()))
                    withAlpha += mesh->Material.DrawColour[3] == c.Alpha;
                else
                    withAlpha += o->Colour.w == c.Alpha;
            }
            // Grid towers are the tightest case: platforms have alpha 0.9 and their posts 0, so
            // 300 pieces give exactly 150.
            EXPECT_GE(withAlpha, count / 2) << "a grid tower has as many grey posts as platforms";
        }
}

TEST_F(TerrainTest, ASeedReplaysTheSameLandscape) {
    for (const TGeneratorCase& c : kGenerators) {
        SCOPED_TRACE(c.Name);
        Run(c.Generator, 0, 99);
        // Copied out because the second Run clears the pieces these came from.
        std::vector<TVector3> first;
        for (const auto& o : World->Scenery) first.push_back(o->Position);
        Run(c.Generator, 0, 99);
        ASSERT_EQ(World->Scenery.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i) EXPECT_FLOAT_EQ(World->Scenery[i]->Position.x, first[i].x);
    }
}

TEST_F(TerrainTest, HighTerrainDetailFillsAboutHalfTheCrystalRowsSitesAndMediumThreeInTen) {
    // 324 rows of 11 sites in a 7000-unit level.
    for (const auto& [detail, share] : {std::pair<uint8_t, double>{0, 0.3}, {1, 0.5}}) {
        Run(GenerateCrystalRows, detail);
        EXPECT_NEAR(World->Scenery.size() / (324.0 * 11), share, 0.03) << int(detail);
    }
}

// The ten generators repeat every ten levels: 1, 11 and 21 get crystals, while 10, 20 and 30 get
// geodes.
TEST_F(TerrainTest, TheLevelChoosesTheGeneratorAndLevelZeroBuildsNothing) {
    for (const TGeneratorCase& c : kGenerators)
        for (int32_t level : {c.Level, c.Level + 10, c.Level + 20}) {
            SCOPED_TRACE(level);
            Config.Level = level;
            GenerateScenery(*World, Config);
            EXPECT_FLOAT_EQ(World->FloorDepth, c.Floor) << c.Name;
            EXPECT_EQ(Config.FogEnabled, c.Fog) << c.Name;
            EXPECT_FALSE(World->Scenery.empty());
        }
    // Level 1 shows crystals, level 2 spikes, level 10 geodes.
    for (const auto& [level, sprite] : {std::pair<int32_t, std::string>{1, "SCENERYCRYSTAL"},
                                        {2, "spike"},
                                        {10, "SCENERYGEODE"},
                                        {11, "SCENERYCRYSTAL"}}) {
        Config.Level = level;
        GenerateScenery(*World, Config);
        const auto counts = SpriteCounts();
        // A single name also proves that the previous level's pieces are gone, since nothing in
        // this loop clears them.
        ASSERT_EQ(counts.size(), 1u) << level;
        EXPECT_EQ(counts.begin()->first, sprite) << level;
    }
    // Zero is a multiple of ten like level 10, yet it must not get the geode field.
    for (int32_t level : {0, -3}) {
        Config.Level = level;
        // No generator sets a floor of -42, so finding it unchanged shows that none ran.
        World->FloorDepth = -42;
        GenerateScenery(*World, Config);
        EXPECT_TRUE(World->Scenery.empty()) << level;
        EXPECT_FLOAT_EQ(World->FloorDepth, -42) << "no generator ran";
    }
}

// One piece stands every 600 units, so a 7000-unit level holds 12, at z = 0 to 6600; a thirteenth
// at 7200 would be past the end.
TEST_F(TerrainTest, TheGearComplexAlternatesSidesAndKeepsWiderMargins) {
    Run(GenerateGearComplex, 0);
    ASSERT_EQ(World->Scenery.size(), 12u);
    for (size_t i = 0; i < World->Scenery.size(); ++i) {
        auto& mesh = dynamic_cast<TSceneryMesh&>(*World->Scenery[i]);
        EXPECT_FLOAT_EQ(mesh.Position.x, i % 2 == 0 ? -300 : 300);
        EXPECT_FLOAT_EQ(mesh.Position.z, 600.0f * i);
        // NearFloor takes these margins, so a gear piece counts as near from 400 before the
        // visible floor, where an ordinary mesh starts at 200.
        EXPECT_FLOAT_EQ(mesh.NearMargin, -400);
        EXPECT_FLOAT_EQ(mesh.FarMargin, 800);
        // The extra parentheses stop the macro from splitting the braced list at its commas.
        EXPECT_EQ(mesh.WholeSprite().Scale, (std::array<float, 3>{300, 300, 300}));
    }
}

// Each platform is laid just before its post, so even indices are grids and odd ones links; the
// pairing depends on that order.
TEST_F(TerrainTest, GridTowerPostsStandUnderTheirPlatforms) {
    Run(GenerateGridTowers, 0);
    const auto& s = World->Scenery;
    ASSERT_EQ(s.size() % 2, 0u);
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        auto& grid = dynamic_cast<TSceneryMesh&>(*s[i]);
        auto& post = dynamic_cast<TSceneryMesh&>(*s[i + 1]);
        EXPECT_EQ(grid.Sprite->Prototype->Name, "SCENERYGRID");
        EXPECT_EQ(post.Sprite->Prototype->Name, "SCENERYLINK");
        EXPECT_FLOAT_EQ(post.Position.x, grid.Position.x);
        EXPECT_FLOAT_EQ(post.Position.z, grid.Position.z);
        EXPECT_FLOAT_EQ(post.Position.y, grid.Position.y - 2400);
        EXPECT_EQ(post.Material.DrawColour, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0}));
    }
}

// The foot is at -250 and the tip between -50 and -21, so a spike rises 200 to 229 units and stays
// short of the play plane at 0.
TEST_F(TerrainTest, SpikesStandOnTheFloorWithTheirTipsBelowThePlayPlane) {
    Run(GenerateSpikeField, 0);
    for (const auto& o : World->Scenery) {
        // A cast to a reference throws on another kind of piece, so anything but a spike fails the
        // test.
        auto& spike = dynamic_cast<TScenerySpike1&>(*o);
        EXPECT_FLOAT_EQ(spike.Position.y, -250);
        EXPECT_GE(spike.Size.x, 25);
        EXPECT_LE(spike.Size.x, 29);
        EXPECT_GE(spike.Apex.y, -50);
        EXPECT_LE(spike.Apex.y, -21);
        EXPECT_LE(std::fabs(spike.Apex.x - spike.Position.x), 210);
        EXPECT_NEAR(std::hypot(spike.FaceNormals[0].x, spike.FaceNormals[0].y, spike.FaceNormals[0].z), 1,
                    1e-5);
        EXPECT_GE(spike.Colour.x + spike.Colour.y + spike.Colour.z, 0.75f);
        EXPECT_FLOAT_EQ(spike.Colour.w, 1);
    }
}

// With 12 cells to a row, row r and column j have number r * 12 + j. Numbers outside 0 to 839 read
// as empty, and the maze relies on this past its last row.
TEST(LoopMazeCells, ACellNumberOutsideTheStoreIsEmptyAndWritesThereChangeNothing) {
    TLoopMazeCells cells(70 * 12);
    EXPECT_EQ(cells.Count(), 840);
    // Every real cell gets a ring first, so a read that wrapped round or was clamped to an edge
    // would show 1 instead of 0.
    for (int32_t r = 0; r < 70; ++r)
        for (int32_t j = 0; j < 12; ++j) cells.At(r, j).Ring = 1;
    for (int32_t number : {-1, -12, 840, 841, 852, 1 << 30}) {
        EXPECT_EQ(cells.Get(number).Ring, 0) << number;
    }
    // Row 70, column 0 is number 840, the first past the end; row -1, column 11 is number -1, just
    // before the start.
    cells.At(70, 0).Ring = 1;
    cells.At(-1, 11).LinkAhead = 1;
    EXPECT_EQ(cells.Get(70, 0).Ring, 0);
    EXPECT_EQ(cells.Get(-1, 11).LinkAhead, 0);
    EXPECT_EQ(cells.Get(69, 11).Ring, 1);
    EXPECT_EQ(TLoopMazeCells(-5).Count(), 0);
}

// A row shows 13 positions but stores 12 cells. Position 12 of row r reads number r * 12 + 12,
// which is cell 0 of row r + 1; for row 69 that is 840, outside the store.
TEST_F(TerrainTest, TheLoopMazeShowsTheNextRowsFirstCellAtItsThirteenthPositionAndNothingAfterItsLastRow) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        Run(GenerateLoopMaze, 0, seed);
        // The rings of the upper layer by (column position, row).
        std::set<std::pair<int, int>> rings;
        std::set<int> rows;
        for (const auto& o : World->Scenery) {
            auto& mesh = dynamic_cast<TSceneryMesh&>(*o);
            if (mesh.Position.y != -250 || mesh.Sprite->Prototype->Name != "SCENERYLOOP") continue;
            // Inverts x = 100 * column - 600, so x = 600 gives 12. Rounding absorbs float errors
            // that truncation would turn into the column before.
            const int c = static_cast<int>(std::lround((mesh.Position.x + 600) / 100));
            const int r = static_cast<int>(std::lround(mesh.Position.z / 100));
            rings.insert({c, r});
            rows.insert(r);
        }
        EXPECT_EQ(*rows.rbegin(), 69) << "70 rows";
        EXPECT_EQ(rings.count({12, 69}), 0u) << "the x = 600 column of the last row is empty";
        int shown = 0;
        for (int r = 0; r < 69; ++r) {
            EXPECT_EQ(rings.count({12, r}), rings.count({0, r + 1})) << "row " << r;
            shown += static_cast<int>(rings.count({12, r}));
        }
        // About 34 are expected. Without a minimum, the loop would also pass if both columns were
        // empty.
        EXPECT_GT(shown, 15);
    }
}

// Shifting by 50 in x and z puts the lower layer's first column at x = -650 and its first row at z
// = 50.
TEST_F(TerrainTest, TheLoopMazesLowerLayerSitsHalfACellOverAndFloorDepthStaysThere) {
    Run(GenerateLoopMaze, 0);
    int upper = 0, lower = 0;
    for (const auto& o : World->Scenery) {
        auto& mesh = dynamic_cast<TSceneryMesh&>(*o);
        if (mesh.Sprite->Prototype->Name != "SCENERYLOOP") continue;
        if (mesh.Position.y == -250) {
            ++upper;
            EXPECT_EQ(std::fmod(mesh.Position.x + 600, 100.0f), 0);
        } else {
            ++lower;
            EXPECT_FLOAT_EQ(mesh.Position.y, -500);
            EXPECT_EQ(std::fmod(mesh.Position.x + 650, 100.0f), 0);
            EXPECT_EQ(std::fmod(mesh.Position.z - 50, 100.0f), 0);
        }
    }
    // Ring chances of one half and one fifth over 13 positions of 70 rows.
    EXPECT_NEAR(upper / (70.0 * 13), 0.5, 0.06);
    EXPECT_NEAR(lower / (70.0 * 13), 0.2, 0.05);
    EXPECT_FLOAT_EQ(World->FloorDepth, -500);
}

TEST_F(TerrainTest, PiecesWhoseSpriteIsMissingAreKeptWarnedAboutAndWriteNowhere) {
    World->SpriteDatabase = std::make_unique<TSpriteDatabase>(nullptr);
    Run(GenerateGeodeField, 0);
    ASSERT_EQ(World->Scenery.size(), 4463u);
    EXPECT_EQ(Log.WarningCount(), 4463);
    // The message quotes the name as the generator wrote it, not in the capitals the database
    // uses.
    EXPECT_TRUE(Log.Contains("SpriteName: \"SceneryGeode\""));
    for (const auto& o : World->Scenery) {
        auto& mesh = dynamic_cast<TSceneryMesh&>(*o);
        EXPECT_EQ(mesh.Sprite->Mesh, nullptr);
        ASSERT_EQ(mesh.Sprite->Attributes.size(), 1u);
        // Scale and rotation stay neutral: whatever the generator sets for a geode does not reach
        // this sprite.
        EXPECT_EQ(mesh.Sprite->Attributes[0].Scale, (std::array<float, 3>{1, 1, 1}));
        EXPECT_EQ(mesh.Sprite->Attributes[0].RotationParent, (std::array<float, 3>{0, 0, 0}));
    }
}

// Each case lies about one unit inside or outside a margin. At nearZ - 101 the spike, asked with
// 100, is out while the mesh, with 200, is still in; at farZ + 301 the spike is past its 300.
TEST_F(TerrainTest, APieceIsDrawnFromJustBeforeTheVisibleFloorToItsMarginBeyond) {
    World->FloorDepth = -250;
    World->ComputeViewVolume({0, 100, 0}, -60);
    // Corner 2 lies on the near edge of the visible floor and corner 0 on the far edge.
    const float nearZ = World->FloorCorners[2].z, farZ = World->FloorCorners[0].z;
    TScenerySpike1 spike(World.get());
    TSceneryMesh mesh(World.get());
    struct Case {
        float Z;
        bool Spike, Mesh;
    };
    for (const Case& c :
         {Case{nearZ - 99, true, true}, Case{nearZ - 101, false, true}, Case{nearZ - 199, false, true},
          Case{nearZ - 201, false, false}, Case{farZ + 299, true, true}, Case{farZ + 301, false, true},
          Case{farZ + 401, false, false}}) {
        // The spike is back at z = 0 whenever this runs, and there it is near, so the answer has
        // to follow the position and not the previous case.
        EXPECT_EQ(spike.NearFloor(-100, 300), true);
        spike.Position.z = mesh.Position.z = c.Z;
        EXPECT_EQ(spike.NearFloor(-100, 300), c.Spike) << c.Z;
        EXPECT_EQ(mesh.NearFloor(mesh.NearMargin, mesh.FarMargin), c.Mesh) << c.Z;
        spike.Position.z = 0;
    }
}
