// The game form's start and close as the settings dialog drives them.
#include "frame/DispMode.h"
#include "frame/Logger.h"
#include "platform/Display.h"
#include "platform/LogWindow.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "tests/sound/WaveImages.h"
#include "tests/support/GameFolder.h"
#include "tests/support/GlobalsGuard.h"
#include "tests/support/ImageFiles.h"
#include "world/Objects.h"
#include "world/typedefs.h"

#include <gtest/gtest.h>

namespace {

// A window with no screen that remembers how it was asked to open and can
// refuse multisampled formats, as a driver without them does.
struct StartWindow : platform::TNullWindow {
    // Every request is recorded in Kinds before either refusal is checked, while Events gets an
    // entry only for a window that really opens. A driver that turns down the multisampled format
    // and accepts the plain one therefore leaves two Kinds but a single "open".
    bool Open(const std::string& caption, int32_t width, int32_t height, platform::TWindowKind kind,
              const platform::TGLAttributes& attributes) override {
        Kinds.push_back(kind);
        if (NoMultisampling && attributes.SampleBuffers) return false;
        if (Refuse) return false;
        Events.push_back(attributes.SampleBuffers ? "open multisampled" : "open");
        return TNullWindow::Open(caption, width, height, kind, attributes);
    }
    void Close() override {
        // Close can arrive when no window is open, so only a real closing is logged; otherwise the
        // exact Events lists in the tests would gain extra entries.
        if (IsOpen()) Events.push_back("close");
        TNullWindow::Close();
    }
    std::string LastError() const override { return "no matching visual"; }
    void HideCursor() override { CursorHidden = true; }
    std::vector<platform::TWindowKind> Kinds;
    std::vector<std::string> Events; // windows opened and closed
    bool NoMultisampling = false, Refuse = false, CursorHidden = false;
};

// SetUp writes a small wave file for each of these names. Missing sounds are reported as warnings
// while loading, which would upset the warning counts and bring in a key wait that the tests do
// not queue a key for.
const char* const ShellSounds[] = {"newgame",
                                   "Keypress",
                                   "BackgroundFirstLayer1",
                                   "BackgroundFirstLayer2",
                                   "BackgroundSecondLayer1",
                                   "BackgroundSecondLayer2",
                                   "BackgroundSecondLayer3",
                                   "Powerup",
                                   "Intro1"};

// Members are destroyed in reverse order of declaration, so Dialog goes first, while the Window,
// Logger, Display and folders it was given still exist, and Globals goes last. Keep that order
// when adding members.
class StartUpTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : ShellSounds)
            testsupport::WriteBytes(Folder.Path() + "sounds/" + name + ".wav", soundtest::Mono16(22050, {100, -100}));
        Display.Modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 60}};
        platform::SetDisplay(&Display);
        auto view = std::make_unique<platform::TFakeLogWindow>();
        // The logger takes ownership of the view in the next step, so the plain pointer is taken
        // first. It stays usable only as long as Logger keeps the view.
        StatusView = view.get();
        Logger = std::make_unique<TLoggerWin>(std::move(view));
        Logger->SetLogFolder(Temp.Base());
        platform::SetLogSink(Logger.get());
        // Counting replaces the real stop, so a test can show whether the program would have ended
        // and still run to its own end.
        Shell().ExitProgram = [this] { ++Exits; };
        Dialog.Logger = Logger.get();
        Dialog.SettingsPath = Temp.Base() + "mirvolan.ini";
        // Form is set only once the TGameForm constructor has returned. A construction that throws
        // leaves it null, which is how a test tells that no game form came into being.
        Dialog.CreateGameForm = [this](TDotDispModeDlg& owner) -> std::unique_ptr<TDotForm> {
            auto form = std::make_unique<TGameForm>(Window, owner, Folder.Path());
            Form = form.get();
            return form;
        };
        // FormCreate comes after the logger, settings path and factory are in place, so it already
        // works with the test's own folder and log.
        Dialog.FormCreate();
    }
    // Lines that begin with the text: a loading step's line ends in "[DONE]" once done.
    int CountLines(const std::string& start) const {
        const auto& lines = Logger->Lines();
        // rfind with position 0 can match only at the very start of a line, so this is a prefix
        // test that does not scan the rest.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
    }
    testsupport::GlobalsGuard Globals;
    platform::TRecordingNotifier& Notices = Globals.Notices;
    testsupport::GameFolder Folder;
    testsupport::TTempFolder Temp{"startup"};
    platform::TFakeDisplay Display;
    platform::TFakeLogWindow* StatusView = nullptr;
    std::unique_ptr<TLoggerWin> Logger;
    StartWindow Window;
    TDotDispModeDlg Dialog;
    // Not an owner: the factory hands the form itself to the dialog.
    TGameForm* Form = nullptr;
    int Exits = 0;
};

// Runs one complete game for each of the three display choices, with a fresh dialog each time but
// the same Window, Display and Logger, so what those record adds up across the passes unless
// cleared.
TEST_F(StartUpTest, EachDisplayChoiceOpensItsKindOfWindowAndTheGameRunsAndCloses) {
    const platform::TWindowKind kinds[] = {platform::TWindowKind::FullScreenMode,
                                           platform::TWindowKind::FullScreen,
                                           platform::TWindowKind::WindowedOuter};
    // A window opens at the form's own outer size, not at the chosen resolution.
    const int32_t widths[] = {1280, 1280, 648}, heights[] = {1024, 1024, 507};
    for (int mode = 0; mode < 3; ++mode) {
        TDotDispModeDlg dialog;
        dialog.Logger = Logger.get();
        dialog.SettingsPath = Dialog.SettingsPath;
        dialog.CreateGameForm = Dialog.CreateGameForm;
        dialog.FormCreate();
        // Selected after FormCreate, so the mode under test is the one that stands when OK is
        // clicked.
        dialog.SelectRadio(mode);
        // The window is shared by all passes; without this the check for exactly one open request
        // would fail from the second pass on.
        Window.Kinds.clear();
        // The close has to be queued before the click, because btnOKClick runs the game through to
        // its end before it returns.
        Window.Queue({platform::TNullWindow::TEventKind::Close});
        dialog.btnOKClick();
        EXPECT_TRUE(dialog.Closed()) << mode;
        ASSERT_EQ(Window.Kinds.size(), 1u) << mode;
        EXPECT_EQ(Window.Kinds[0], kinds[mode]) << mode;
        EXPECT_EQ(Window.ClientWidth(), widths[mode]) << mode;
        EXPECT_EQ(Window.ClientHeight(), heights[mode]) << mode;
        EXPECT_TRUE(Window.CursorHidden);
        EXPECT_EQ(Exits, 0);
    }
    // The close asks for the desktop back whatever the mode was; after the
    // chosen mode's game the dialog asks once more.
    EXPECT_EQ(Display.Changes,
              (std::vector<std::string>{"1280x1024x32@60", "desktop", "desktop", "desktop", "desktop"}));
}

// A first click fails on both of its attempts and returns to the dialog; a second click on the
// same dialog then succeeds, which shows that the failure leaves nothing behind that blocks a
// later start.
TEST_F(StartUpTest, AFullScreenSwitchThatLandsElsewhereFailsBeforeAnythingIsLoaded) {
    Display.LandsOn = {1024, 768, 32, 60}; // the chosen mode is the desktop's 1280 x 1024
    Dialog.btnOKClick();
    EXPECT_EQ(Window.Events, (std::vector<std::string>{"open multisampled", "close", "open", "close"}))
        << "retried once without antialiasing, each window closed before the next step";
    // The key wait and the sound come only after these lines.
    for (const char* line : {"Create Game Engine", "Preloading All Textures"})
        EXPECT_EQ(CountLines(line), 0) << line << ": nothing is loaded in the wrong mode";
    EXPECT_EQ(Form, nullptr);
    EXPECT_EQ(CountLines("Screen Mode and Resolution selected successfully."), 0);
    // One line for each attempt, the multisampled one and the plain retry, yet the user sees a
    // single notice for the whole click.
    EXPECT_EQ(CountLines("Could not switch to the requested screen resolution."), 2);
    EXPECT_EQ(Display.Changes,
              (std::vector<std::string>{"1280x1024x32@60", "desktop", "1280x1024x32@60", "desktop"}));
    ASSERT_EQ(Notices.Notices.size(), 1u);
    EXPECT_EQ(Notices.Notices[0].Text, TDotDispModeDlg::SwitchFailedText);
    EXPECT_FALSE(Dialog.Closed());
    EXPECT_FALSE(Window.IsOpen()) << "no game window over the dialog";

    // With no landing mode set, the display reaches the mode it is asked for.
    Display.LandsOn = {};
    Window.Events.clear();
    Window.Queue({platform::TNullWindow::TEventKind::Close});
    StatusView->Queue({platform::TFakeLogWindow::TEventKind::KeyPress, 'x'}); // the failure's warning
    Dialog.btnOKClick();
    EXPECT_TRUE(Dialog.Closed());
    // This window would accept multisampling, so a lone "open" shows that the second click asks
    // for the plain format at once: antialiasing stays off after the earlier retry.
    EXPECT_EQ(Window.Events, (std::vector<std::string>{"open"}));
    // The count covers the log of both clicks, so 1 also confirms that the failed click never
    // reached loading.
    EXPECT_EQ(CountLines("Create Game Engine"), 1) << "the mode reached, the game loads once";
    EXPECT_EQ(CountLines("Screen Mode and Resolution selected successfully."), 1);
}

TEST_F(StartUpTest, ADriverWithoutMultisamplingStartsOnTheRetry) {
    Window.NoMultisampling = true;
    Window.Queue({platform::TNullWindow::TEventKind::Close});
    Dialog.btnOKClick();
    EXPECT_TRUE(Dialog.Closed());
    EXPECT_EQ(Dialog.RetryCount, 1);
    // The refused multisampled request and the accepted plain one both count here.
    ASSERT_EQ(Window.Kinds.size(), 2u);
    // A failed attempt that the retry makes good is logged but is not a warning; the count goes up
    // only when the click as a whole fails.
    EXPECT_EQ(Logger->WarningCount(), 0);
    // The reason the system gave comes before the failed-switch line.
    const std::vector<std::string>& lines = Logger->Lines();
    auto failed =
        std::find(lines.begin(), lines.end(), "Could not switch to the requested screen resolution.");
    ASSERT_NE(failed, lines.end());
    EXPECT_EQ(*(failed - 1), "Could not open the OpenGL window: no matching visual");
}

TEST_F(StartUpTest, ASecondConstructionAfterAFailedOneSeesTheEarlierWarning) {
    // With antialiasing already off there is no plainer format to fall back to, so the first
    // refusal is final and gives exactly one warning.
    Dialog.chkFSAA = false;
    Window.Refuse = true;
    Dialog.btnOKClick();
    ASSERT_FALSE(Dialog.Closed());
    EXPECT_EQ(Logger->WarningCount(), 1);
    EXPECT_FALSE(Logger->IsShown());

    Window.Refuse = false;
    Window.Queue({platform::TNullWindow::TEventKind::Close});
    // The earlier warning is still counted when the second construction finishes loading, so it
    // pauses for a key. This key answers the pause, and the close queued on Window then ends the
    // game.
    StatusView->Queue({platform::TFakeLogWindow::TEventKind::KeyPress, 'x'});
    Dialog.btnOKClick();
    EXPECT_TRUE(Dialog.Closed());
    const std::vector<std::string>& lines = Logger->Lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "WARNING: Warnings detected.  Reinstallation may be required"),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Press any key to continue]"), lines.end());
    EXPECT_EQ(Exits, 0) << "warnings alone let the game go on";
}

TEST_F(StartUpTest, TheGameSettingsComeFromTheDialog) {
    // The first four fields are what the dialog is set to, the last three what the form must make
    // of it. Camera choices 0, 1 and 2 give a swing of 0, 10 and 30. With nothing selected (-1)
    // the swing is 0, the terrain detail 1 and the rate 11025. Silent overrides the chosen rate:
    // index 2 would give 44100 but yields 0.
    struct Case {
        int32_t Camera, Terrain, Sound;
        bool Silent;
        int32_t SideSwing;
        uint8_t TerrainDetail;
        int32_t Rate;
    } cases[] = {
        {0, 0, 0, false, 0, 0, 11025},    {1, 1, 1, false, 10, 1, 22050}, {2, 0, 2, false, 30, 0, 44100},
        {-1, -1, -1, false, 0, 1, 11025}, {2, 1, 2, true, 30, 1, 0},
    };
    for (const Case& c : cases) {
        TDotDispModeDlg dialog;
        dialog.CameraTrackingCombo.SelectIndex(c.Camera);
        dialog.TerrainDetailCombo.SelectIndex(c.Terrain);
        dialog.SoundRateCombo.SelectIndex(c.Sound);
        dialog.DisableSoundCheckbox = c.Silent;
        TGameForm form(Window, dialog, Folder.Path());
        EXPECT_EQ(form.SideSwing, c.SideSwing) << c.Camera;
        EXPECT_EQ(form.TerrainDetail, c.TerrainDetail) << c.Terrain;
        EXPECT_EQ(TGameForm::SoundRateFor(dialog), c.Rate) << c.Sound;
        if (c.Silent) { EXPECT_EQ(form.GameState->Mixer, nullptr); }
        EXPECT_EQ(form.Config->TerrainDetail, c.TerrainDetail);
    }
}

// TPowerUpData is a global table that outlives any form. The inner block destroys the form first,
// so the last loop can check that no row still points at a display object of a finished game.
TEST_F(StartUpTest, EveryPowerUpGetsItsDisplayObjectForTheLifeOfTheGame) {
    {
        TGameForm form(Window, Dialog, Folder.Path());
        ASSERT_EQ(form.PowerUpDisplays.size(), TPowerUpData.size());
        for (const TPowerUpDataRecord& row : TPowerUpData) {
            ASSERT_NE(row.DisplayObject, nullptr) << row.Name;
            EXPECT_EQ(row.DisplayObject->PowerUpType, row.PowerUpType);
        }
        EXPECT_EQ(form.GameState->CameraPos.y, 100);
        EXPECT_EQ(form.GameState->CameraYaw, 180);
        EXPECT_EQ(form.GameState->CameraPitch, -60);
        EXPECT_EQ(form.GameState->State, AttractSetup);
    }
    for (const TPowerUpDataRecord& row : TPowerUpData) EXPECT_EQ(row.DisplayObject, nullptr) << row.Name;
}

// A window that says it draws, in a program that has made no OpenGL context
// current: the font's texture gets no name from it.
struct NoTextureNamesWindow : platform::TNullWindow {
    bool HasGL() const override { return true; }
};

// ExitProgram returns here instead of ending the process, so the constructor carries on after the
// stop. The checks therefore compare what was logged and waited for at the moment of the stop with
// what is there afterwards.
TEST(FatalStartUp, TheFatalLineThenTheSummaryAKeyWaitAndTheStop) {
    struct Case {
        const char* name;
        bool claimsGL;            // the window says it draws (the font is then loaded)
        const char* spriteText;   // the sprite file; nullptr: the usual ship
        const char* fatalLine;    // logged at level 2 before the summary
    };
    const Case cases[] = {
        {"a font texture without a name", true, nullptr, "Cannot get texture handle from OpenGL for font."},
        {"a broken sprite file", false, "sprite raven3 { defaultshields ; }\n", "Error loading Mesh"},
    };
    for (const Case& c : cases) {
        testsupport::GlobalsGuard globals;
        platform::TMemoryLogSink& log = globals.Log;
        // What the log and the key wait had seen when the program was stopped.
        int stops = 0, keyWaitsAtStop = -1;
        size_t linesAtStop = 0;
        Shell().ExitProgram = [&] {
            ++stops;
            keyWaitsAtStop = log.keyWaits;
            linesAtStop = log.Lines.size();
        };
        testsupport::GameFolder folder(c.spriteText ? c.spriteText : testsupport::GameFolder::DefaultSprites());
        // The font file is present in both cases, so the first one fails over the texture name and
        // not over a missing bitmap.
        folder.CopyFromBuild("Textures/Fonts/Font.bmp");
        NoTextureNamesWindow drawing;
        platform::TNullWindow headless;
        platform::IGameWindow& window = c.claimsGL ? static_cast<platform::IGameWindow&>(drawing) : headless;
        TDotDispModeDlg choices;
        TGameForm form(window, choices, folder.Path());

        EXPECT_EQ(form.GameState->State, Loading) << c.name << ": the later steps do not run";
        EXPECT_EQ(stops, 1) << c.name;
        EXPECT_EQ(keyWaitsAtStop, 1) << c.name << ": the stop waits for the key";
        EXPECT_EQ(linesAtStop, log.Lines.size()) << c.name << ": nothing is logged after the stop";
        // The fatal line and the three summary lines make four. Stopping here on a shorter log
        // also keeps the unsigned index below from wrapping round.
        ASSERT_GE(log.Lines.size(), 4u) << c.name;
        const auto fatal = std::find_if(log.Lines.begin(), log.Lines.end(), [&](const auto& line) {
            return line.Text == c.fatalLine;
        });
        ASSERT_NE(fatal, log.Lines.end()) << c.name;
        EXPECT_EQ(fatal->Level, 2) << c.name;
        const std::vector<std::pair<std::string, uint8_t>> summary = {
            {" ", 0}, {"Fatal Errors Detected - Mirvolan cannot continue", 0}, {"[Press any key to exit]", 0}};
        for (size_t i = 0; i < summary.size(); ++i) {
            const auto& line = log.Lines[log.Lines.size() - summary.size() + i];
            EXPECT_EQ(line.Text, summary[i].first) << c.name;
            EXPECT_EQ(line.Level, summary[i].second) << c.name;
        }
    }
}

} // namespace
