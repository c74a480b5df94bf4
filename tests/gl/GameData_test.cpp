// The game's data loaded the way the game loads it, with a rendering context
// so that the models' textures become real texture objects: the texture list,
// then the sprite file with every model, and not one warning or notice.
#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "platform/IniFile.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "sprites/SpriteScripter.h"

#include <GL/gl.h>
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

// Every sprite of the game drawn in a grid, lit, with its whole-sprite scale,
// once polygon by polygon and once from the compiled lists (twice: the first
// draw compiles them): the three pictures are the same to the last bit. The
// shells some objects draw over their models (one colour for every polygon)
// are drawn too.
TEST_F(GLGameData, CompiledModelsDrawTheSamePictureAsPolygonByPolygon) {
    TTextureManager textures(Bin + "/");
    platform::TIniFile list(Bin + "/Textures/Game/Textures.ini");
    for (const std::string& s : list.SectionNames())
        textures.LoadTexture(s, list.ReadString(s, "texture", ""), list.ReadString(s, "alpha", ""), 0, 30);
    TSpriteDatabase sprites(&textures);
    sprites.ModelFolder = Bin + "/Meshes/";
    ASSERT_EQ(sprites.LoadScript(Bin + "/Meshes/sprites.txt"), 0) << Complaints();
    std::vector<TSpritePrototype*> shown;
    for (const auto& bucket : sprites.Buckets)
        for (const auto& p : bucket)
            if (p->Mesh) shown.push_back(p.get());
    ASSERT_GT(shown.size(), 40u);
    TACMaterial shell;
    shell.DrawColour = {1, 0, 0, 0.2f};

    auto frame = [&] {
        glClearColor(0.1f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-8, 8, -8, 8, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const GLfloat light[4] = {0.3f, 1, 0.5f, 0};
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        for (size_t i = 0; i < shown.size(); ++i) {
            auto instance = sprites.CreateInstance(shown[i], 0);
            glLoadIdentity();
            glTranslatef(-7 + 2.0f * float(i % 8), 7 - 2.0f * float(i / 8), 0);
            glRotatef(-60, 1, 0, 0);
            glRotatef(30.0f * float(i), 0, 1, 0);
            glScalef(0.9f, 0.9f, 0.9f);
            glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
            shown[i]->Mesh->Draw(0, nullptr, instance->Attributes);
            if (i % 3 == 0) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                shown[i]->Mesh->Draw(1, &shell, instance->Attributes);
            }
            glPopAttrib();
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return ReadBackBuffer();
    };
    SetCompiledDrawing(false);
    const std::vector<uint8_t> reference = frame();
    SetCompiledDrawing(true);
    const std::vector<uint8_t> compiling = frame(), compiled = frame();
    size_t differing = 0, background = 0;
    for (size_t k = 0; k < reference.size(); ++k) {
        differing += reference[k] != compiling[k] || reference[k] != compiled[k];
        background += reference[k] == reference[0];
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_LT(background, reference.size() * 9 / 10) << "the sprites are drawn at all";
}

} // namespace
