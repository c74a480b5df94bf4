// The landscapes drawn with the game's own sprites and models: every level's
// generator fills the lower part of the play view under its fog, a piece whose
// sprite is missing draws nothing, and a spike is drawn only near the visible
// floor. With MIRVOLAN_SHOT_DIR set, each level's frame is also written there
// as a PPM picture, for a person to look at.
#include "assets/TextureManager.h"
#include "platform/IniFile.h"
#include "sprites/SpriteScripter.h"
#include "tests/gl/PaintFixture.h"
#include "world/Terrain.h"
#include "world/typedefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string Bin = MIRVOLAN_BINARY_DIR;

class LandscapeTest : public testsupport::PaintFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Bin + "/Meshes/sprites.txt"))
            GTEST_SKIP() << "the data folder has not been built";
        Width = 512;
        Height = 384;
        PaintFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameCamera();
    }
    void LoadGameSprites() {
        platform::TIniFile list(Bin + "/Textures/Game/Textures.ini");
        for (const std::string& s : list.SectionNames())
            World().Textures->LoadTexture(s, list.ReadString(s, "texture", ""),
                                          list.ReadString(s, "alpha", ""), 0, 30);
        World().SpriteDatabase = std::make_unique<TSpriteDatabase>(World().Textures.get());
        World().SpriteDatabase->ModelFolder = Bin + "/Meshes/";
        ASSERT_EQ(World().SpriteDatabase->LoadScript(Bin + "/Meshes/sprites.txt"), 0);
    }
    // Paints one playing frame with the camera over the level at z.
    // FloorShift moves the visible floor's edges along z, so that a test can
    // tell the floor test from what the camera sees.
    void PaintAt(float z, float FloorShift = 0) {
        World().CameraPos = {0, 100, z};
        World().ComputeViewVolume(World().CameraPos, World().CameraPitch);
        for (TVector3& corner : World().FloorCorners) corner.z += FloorShift;
        World().State = Playing;
        Form->FormPaint();
    }
    // The share of the frame's pixels below the top quarter that are not black.
    double LitShare() const {
        const std::vector<uint8_t> rgb = ReadBackBuffer();
        int lit = 0, all = 0;
        // Rows come bottom-up: the lower three quarters of the window.
        for (int32_t y = 0; y < Height * 3 / 4; ++y)
            for (int32_t x = 0; x < Width; ++x) {
                const uint8_t* p = &rgb[static_cast<size_t>((y * Width + x) * 3)];
                lit += (p[0] > 16 || p[1] > 16 || p[2] > 16) ? 1 : 0;
                ++all;
            }
        return static_cast<double>(lit) / all;
    }
    void MaybeWriteShot(const std::string& name) const {
        const char* dir = std::getenv("MIRVOLAN_SHOT_DIR");
        if (!dir || !*dir) return;
        const std::vector<uint8_t> rgb = ReadBackBuffer();
        std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << Width << " " << Height << "\n255\n";
        for (int32_t y = Height - 1; y >= 0; --y)
            out.write(reinterpret_cast<const char*>(&rgb[static_cast<size_t>(y * Width * 3)]), Width * 3);
    }
};

TEST_F(LandscapeTest, EveryLevelFliesOverItsLandscape) {
    LoadGameSprites();
    TGameLevelConfiguration& config = *World().Config;
    for (int32_t level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        config.Level = level;
        config.LevelLength = 7000;
        GenerateScenery(World(), config);
        ASSERT_FALSE(World().Scenery.empty());
        PaintAt(2000);
        MaybeWriteShot("level" + std::to_string(level));
        // The gear complex stands at the sides, a few to the level; the others cover much of the floor.
        EXPECT_GT(LitShare(), level == 8 ? 0.03 : 0.1);
    }
    EXPECT_EQ(Log.CountAtLevel(2), 0);
}

TEST_F(LandscapeTest, APieceWithoutItsSpriteIsKeptAndDrawsNothing) {
    World().SpriteDatabase = std::make_unique<TSpriteDatabase>(nullptr);
    TGameLevelConfiguration& config = *World().Config;
    config.LevelLength = 7000;
    GenerateGeodeField(World(), config);
    ASSERT_FALSE(World().Scenery.empty());
    PaintAt(2000);
    EXPECT_LT(LitShare(), 0.001);
}

TEST_F(LandscapeTest, ASpikeIsDrawnOnlyNearTheVisibleFloor) {
    TGameLevelConfiguration& config = *World().Config;
    config.FogEnabled = 0;
    World().FloorDepth = -250;
    auto spike = std::make_unique<TScenerySpike1>(&World());
    spike->Position = {0, -250, 250};
    spike->Size = {60, 0, 60};
    spike->Apex = {0, -30, 250};
    spike->Colour = {1, 1, 1, 1};
    spike->ComputeNormals();
    World().Scenery.push_back(std::move(spike));
    // In view either way; drawn while its z lies within 300 beyond the floor's far edge.
    const float far = 606.22f;
    for (const auto& [shift, drawn] :
         {std::pair<float, bool>{0, true}, {250 - far - 299, true}, {250 - far - 301, false}}) {
        PaintAt(0, shift);
        if (drawn)
            EXPECT_GT(LitShare(), 0.01) << shift;
        else
            EXPECT_LT(LitShare(), 0.0001) << shift;
    }
}

} // namespace
