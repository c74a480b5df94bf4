// The whole game starts from the build's data folder the way the player starts
// it: font, texture list, sprite file with every model, every sound. Not one
// warning, and every name the code looks up is there.
#include "assets/TextureManager.h"
#include "frame/DispMode.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "shell/Main.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/Complaints.h"
#include "tests/support/GLTestWindow.h"
#include "world/Objects.h"
#include "world/typedefs.h"
#include "tests/support/GlobalsGuard.h"

#include <filesystem>

namespace {

// Constructs the real game form over the built data folder and checks what start-up left behind,
// first in the log, then by looking up textures, sprites and sounds by name, and last by starting
// a new game. SetUp replaces the program's exit, fills in the display choices and builds the form;
// the test then reads everything through the form's game state. The log and the notices belong to
// the globals guard, and the fixture keeps references to both so that a failed check can print
// them.
const std::string Bin = std::string(MIRVOLAN_BINARY_DIR) + "/";

class GameStart : public testsupport::GLTestWindow {
protected:
    void SetUp() override {
        // Skipping here returns before the window is set up, so TearDown later meets an empty
        // Form, on which reset does nothing.
        if (!std::filesystem::exists(Bin + "Meshes/sprites.txt")) GTEST_SKIP() << "the data folder is not built";
        GLTestWindow::SetUp();
        // A skip or fatal failure in the base returns only from the base's SetUp, so it has to be
        // asked for before the window is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Set before the form is built, so that a start-up that gives up shows as a failed test
        // and does not end the whole test run.
        Shell().ExitProgram = [] { FAIL() << "the start-up ended the program"; };
        Choices.ScreenWidth = Width;
        Choices.ScreenHeight = Height;
        Form = std::make_unique<TGameForm>(*Window, Choices, Bin);
    }
    void TearDown() override {
        // The form was built on the base's window, so it goes first, while that window still
        // stands.
        Form.reset();
        GLTestWindow::TearDown();
    }
    std::string Complaints() const { return testsupport::Complaints(Log, Notices); }

    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    // These references bind to members of Globals, so they must be declared after it.
    platform::TMemoryLogSink& Log = Globals.Log;
    platform::TRecordingNotifier& Notices = Globals.Notices;
    TDotDispModeDlg Choices;
    std::unique_ptr<TGameForm> Form;
};

} // namespace

TEST_F(GameStart, LoadsEveryAssetWithoutAWarningAndEveryNameResolves) {
    TGameState& g = *Form->GameState;
    EXPECT_EQ(g.State, AttractSetup);
    EXPECT_EQ(Log.WarningCount(), 0) << Complaints();
    EXPECT_EQ(Log.FatalCount(), 0) << Complaints();
    for (const char* step : {"Create Game Engine  [DONE]", "Preloading All Textures  [DONE]",
                             "Preloading All Models  [DONE]", "Preloading Sounds  [DONE]"})
        EXPECT_TRUE(Log.Contains(step)) << step;
    ASSERT_NE(Shell().BitmapFont, nullptr);

    for (const char* texture : {"logo", "gameover", "gaussianbomb", "particle", "haloeffect", "cheesewire"})
        EXPECT_NE(g.Textures->FindTexture(texture), nullptr) << texture;

    std::vector<std::string> sprites = {
        "raven3", "sphere1", "fly1", "bigcheese", "alienman1", "alienman2", "bomb1", "big_missile",
        "homingmissile", "badhomingmissile", "Nuke", "AerialBomb", "HiExAerialBomb", "AreaMine", "pod1", "pod2",
        "pod3", "defaultpowerup", "SceneryCrystal", "ScenerySept", "SceneryGeode", "SceneryOctoTube", "SceneryGrid",
        "SceneryLink", "Scenerygearcomplex2", "SceneryLoop", "Scenery90deg"};
    // The power-up table adds its own sprite names, so a new row is checked without touching the
    // list above.
    for (const auto& row : TPowerUpData) sprites.push_back(row.SpriteName);
    for (const std::string& name : sprites) {
        TSpritePrototype* p = g.SpriteDatabase->FindPrototype(name);
        // Fatal, because the next two checks read through the pointer.
        ASSERT_NE(p, nullptr) << name;
        EXPECT_NE(p->Mesh, nullptr) << name << " has no model";
        EXPECT_GT(p->DefaultScale[0], 0) << name << " has no scale";
    }
    for (const char* pod : {"pod1", "pod2", "pod3"})
        EXPECT_GE(g.SpriteDatabase->FindPrototype(pod)->Behaviours.size(), 2u) << pod;

    // Every sound the code asks for by name, and every sound line of the sprite file.
    std::vector<std::string> sounds = {
        "crunch", "crunch2", "pop", "BossHit", "MediumBoom", "NukeBoom", "megalaser", "missile", "mine",
        "L1_SingleLaser", "L1_DualLaser", "L1_Spread", "WeaponHit", "newgame", "Keypress", "Intro1", "Powerup",
        "BackgroundFirstLayer1", "BackgroundFirstLayer2", "BackgroundSecondLayer1", "BackgroundSecondLayer2",
        "BackgroundSecondLayer3"};
    for (const auto& bucket : g.SpriteDatabase->Buckets)
        for (const auto& p : bucket)
            for (const auto& s : p->Sounds) sounds.push_back(s->SoundName);
    // Taken before the lookups: a sound first loaded by GetSound would make the cache grow, and
    // the comparison below would fail.
    size_t cached = g.SoundCache.size();
    for (const std::string& name : sounds) EXPECT_NE(g.GetSound(name), nullptr) << name;
    EXPECT_EQ(g.SoundCache.size(), cached) << "every sound was read at start-up";
    EXPECT_EQ(Log.WarningCount(), 0) << Complaints();

    // A new game binds the ship to its model.
    Form->NewGame();
    ASSERT_NE(g.Ship, nullptr);
    EXPECT_NE(g.Ship->Sprite->Mesh, nullptr);
    EXPECT_NE(g.Ship->GlowTexture, nullptr);
    // The count runs on from start-up, so zero here covers the new game too.
    EXPECT_EQ(Log.WarningCount(), 0) << Complaints();
}
