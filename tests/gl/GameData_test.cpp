// The game's data loaded the way the game loads it, with a rendering context
// so that the models' textures become real texture objects: the texture list,
// then the sprite file with every model, and not one warning or notice.
#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "platform/IniFile.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/Complaints.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/GlobalsGuard.h"

#include <filesystem>

namespace {

const std::string Bin = MIRVOLAN_BINARY_DIR;

class GLGameData : public testsupport::GLTestWindow {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Bin + "/Meshes/sprites.txt"))
            GTEST_SKIP() << "the data folder has not been built";
        GLTestWindow::SetUp();
    }
    void TearDown() override {
        GLTestWindow::TearDown();
    }
    std::string Complaints() const { return testsupport::Complaints(Log, Notices); }
    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::TMemoryLogSink& Log = Globals.Log;
    platform::TRecordingNotifier& Notices = Globals.Notices;
};

TEST_F(GLGameData, TexturesThenEverySpriteAndModelLoadWithoutAWarning) {
    TTextureManager textures(Bin + "/");
    platform::TIniFile list(Bin + "/Textures/Game/Textures.ini");
    for (const std::string& s : list.SectionNames())
        ASSERT_TRUE(textures.LoadTexture(s, list.ReadString(s, "texture", ""),
                                         list.ReadString(s, "alpha", ""), 0, 30))
            << s;
    TSpriteDatabase sprites(&textures);
    sprites.ModelFolder = Bin + "/Meshes/";
    ASSERT_EQ(sprites.LoadScript(Bin + "/Meshes/sprites.txt"), 0) << Complaints();
    EXPECT_EQ(Complaints(), "");
    // The models that carry textures got them.
    int textured = 0;
    for (const auto& bucket : sprites.Buckets)
        for (const auto& p : bucket)
            for (const auto& m : p->Mesh->Materials)
                if (!m->TextureFile.empty()) {
                    EXPECT_EQ(m->HasTexture, 1) << p->Name << " " << m->TextureFile;
                    ++textured;
                }
    EXPECT_GT(textured, 0);
}

} // namespace
