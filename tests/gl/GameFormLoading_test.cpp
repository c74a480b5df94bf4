// The game form's picture steps on a real window: the font and the texture
// list. A step that fails logs why, stops the loading there and, being fatal,
// ends the program after the summary.
#include "frame/DispMode.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "shell/Main.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/GameFolder.h"
#include "world/GameState.h"
#include "tests/support/GlobalsGuard.h"

#include <memory>
#include <string>

namespace {

struct TLoadingCase {
    const char* name;
    bool font;               // the build's font is copied in
    const char* fontBytes;   // else these bytes stand for it; nullptr: no font file
    const char* textureList; // Textures/Game/Textures.ini, or none
    const char* line;        // the fatal line that says why
    const char* also;        // the step's own closing line, or none
};

class GameFormLoadingGL : public testsupport::GLTestWindow, public testing::WithParamInterface<TLoadingCase> {
protected:
    void SetUp() override {
        GLTestWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Shell().ExitProgram = [this] { Ended = true; };
        Choices.ScreenWidth = Width;
        Choices.ScreenHeight = Height;
        Choices.DisableSoundCheckbox = true;
    }
    void TearDown() override {
        Form.reset();
        GLTestWindow::TearDown();
    }

    testsupport::GameFolder Folder;
    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::TMemoryLogSink& Log = Globals.Log;
    platform::TRecordingNotifier& Notices = Globals.Notices;
    TDotDispModeDlg Choices;
    std::unique_ptr<TGameForm> Form;
    bool Ended = false;
};

} // namespace

TEST_P(GameFormLoadingGL, AFailedPictureStepIsFatalAndStopsTheLoading) {
    const TLoadingCase& c = GetParam();
    if (c.font)
        Folder.CopyFromBuild("Textures/Fonts/Font.bmp");
    else if (c.fontBytes)
        Folder.Write("Textures/Fonts/Font.bmp", c.fontBytes);
    if (c.textureList) Folder.Write("Textures/Game/Textures.ini", c.textureList);
    Form = std::make_unique<TGameForm>(*Window, Choices, Folder.Path());

    // Shown as the file system names it, though the game builds it with backslashes.
    const std::string fontFile = Folder.Path() + "Textures/Fonts/Font.bmp";
    const std::string line = std::string(c.line) == "<missing font>"
                                 ? "Font file \"" + fontFile + "\" cannot be found"
                                 : std::string(c.line);
    EXPECT_TRUE(Log.Contains(line)) << line;
    if (c.also) { EXPECT_TRUE(Log.Contains(c.also)) << c.also; }
    EXPECT_EQ(Form->GameState->State, Loading) << "the later steps do not run";
    EXPECT_TRUE(Log.Contains("Create Game Engine  [DONE]"));
    EXPECT_FALSE(Log.Contains("Preloading All Textures  [DONE]"));
    EXPECT_FALSE(Log.Contains("Preloading All Models"));
    EXPECT_TRUE(Log.Contains("Fatal Errors Detected - Mirvolan cannot continue"));
    EXPECT_TRUE(Ended);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, GameFormLoadingGL,
    testing::Values(TLoadingCase{"NoFont", false, nullptr, nullptr, "<missing font>", nullptr},
                    TLoadingCase{"UnreadableFont", false, "BM\x01\x02\x03", nullptr,
                                 "has no usable glyph grid", nullptr},
                    TLoadingCase{"MissingTexturePicture", true, nullptr, "[Logo]\ntexture=gone.bmp\n",
                                 "Texture \"gone.bmp\" cannot be found.",
                                 "There have been errors loading the texture images."}),
    [](const testing::TestParamInfo<TLoadingCase>& info) { return std::string(info.param.name); });
