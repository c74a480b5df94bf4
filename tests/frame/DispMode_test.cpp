/*
 * Runs the display mode dialog TDotDispModeDlg from filling its boxes to the end of a game, with
 * fakes for the screen, the view and the status window. Accepting goes through a fixed course:
 * banner in the log, conversion of the chosen texts, mode switch, construction of the game form,
 * saving, the game itself, then the desktop mode and the shut-down lines. The fixture's
 * CreateGameForm hook records each attempt and refuses it if the test says so. Settings pass
 * through an ini file in a temporary folder, so a second dialog on the same path stands for a
 * restart.
 */
#include "frame/DispMode.h"

#include "frame/DotWindow.h"
#include "frame/Logger.h"
#include "platform/Display.h"
#include "platform/IniFile.h"
#include "platform/LogWindow.h"
#include "platform/Notifier.h"
#include "tests/support/GlobalsGuard.h"
#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

using platform::TDisplayMode;

// A game form whose construction the test decides; ShowModal may throw.
struct TestForm : TDotForm {
    explicit TestForm(platform::IGameWindow& w, std::function<void()> run)
        : TDotForm(w), Run(std::move(run)) {}
    // An empty Run is a game that ends at once; returning normally is what the dialog takes as the
    // end of a game.
    void ShowModal() override {
        if (Run) Run();
    }
    std::function<void()> Run;
};

class DispModeDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // The list is chosen for the filter: 640x480 is large enough but has just 8 bits, 320x240
        // has 32 bits but is too small, and two sizes appear twice.
        Display.Modes = {{640, 480, 8, 60},   {320, 240, 32, 60},  {800, 600, 16, 60},  {800, 600, 32, 60},
                         {1024, 768, 32, 60}, {1024, 768, 32, 75}, {1280, 1024, 32, 60}};
        platform::SetDisplay(&Display);
        auto view = std::make_unique<platform::TFakeLogWindow>();
        // The plain pointer has to be taken before the view is moved into the logger; afterwards
        // it is the test's one way to the fake.
        StatusView = view.get();
        Logger = std::make_unique<TLoggerWin>(std::move(view));
        Logger->SetLogFolder(Folder.Base());
        platform::SetLogSink(Logger.get()); // the real status log; the guard puts back the one it found
        Dialog.View = &View;
        Dialog.Logger = Logger.get();
        Dialog.SettingsPath = SettingsPath();
        Dialog.CreateGameForm = [this](TDotDispModeDlg& owner) -> std::unique_ptr<TDotForm> {
            // Recorded before the refusal, so failed constructions count as attempts as well.
            Attempts.push_back(owner.FSAAEnabled);
            WarningsSeen.push_back(Logger->WarningCount());
            // Stands in for a window whose OpenGL format cannot be had: the failure comes out of
            // the construction, before a form exists.
            if (Refuse && Refuse(owner)) throw std::runtime_error("no pixel format");
            // Run is copied into the form here, so a test must set it before it clicks OK.
            return std::make_unique<TestForm>(Window, Run);
        };
    }
    std::string SettingsPath() const { return Folder.Base() + "mirvolan.ini"; }
    bool Logged(const std::string& line) const {
        const auto& lines = Logger->Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool LoggedStarting(const std::string& prefix) const {
        // rfind with start 0 can match only at the beginning of the line, which makes it a test
        // for a prefix.
        for (const std::string& line : Logger->Lines())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    int CountLines(const std::string& line) const {
        const auto& lines = Logger->Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    testsupport::TTempFolder Folder{"dispmode"};
    platform::TFakeDisplay Display;
    platform::TRecordingNotifier& Notices = Globals.Notices;
    platform::TFakeDispModeView View;
    // Owned by Logger and valid no longer than that.
    platform::TFakeLogWindow* StatusView = nullptr;
    std::unique_ptr<TLoggerWin> Logger;
    platform::TNullWindow Window;
    // Declared after the display, view, logger and window it works with, so it is destroyed before
    // them.
    TDotDispModeDlg Dialog;
    std::function<bool(const TDotDispModeDlg&)> Refuse;
    std::function<void()> Run;
    std::vector<uint8_t> Attempts; // FSAAEnabled at each construction
    // The logger's warning count at the moment of each construction, in step with Attempts.
    std::vector<int32_t> WarningsSeen;
};

TEST_F(DispModeDlgTest, AnAbsentSettingsFileLeavesTheDesignValuesAndTheTableDefaults) {
    Dialog.FormCreate();
    // Modes under 16 bits or 640 pixels are left out; each text once, in the system's order.
    EXPECT_EQ(Dialog.cboResolution.Items, (std::vector<std::string>{"800x600", "1024x768", "1280x1024"}));
    EXPECT_EQ(Dialog.cboColorDepth.Items, (std::vector<std::string>{"16 bpp", "32 bpp"}));
    EXPECT_EQ(Dialog.cboRefreshRate.Items, (std::vector<std::string>{"60 Hz", "75 Hz"}));
    // The chosen entry comes from the fake's desktop mode and not from the position in the list.
    EXPECT_EQ(Dialog.cboResolution.Text, "1280x1024") << "the desktop's size";
    EXPECT_EQ(Dialog.cboColorDepth.Text, "32 bpp");
    EXPECT_EQ(Dialog.cboRefreshRate.Text, "60 Hz") << "the desktop's refresh";
    EXPECT_EQ(Dialog.cboDepthBits.Text, "24");
    EXPECT_EQ(Dialog.cboStencilBits.Text, "0");
    EXPECT_EQ(Dialog.cboAlphaBits.Text, "0");
    EXPECT_EQ(Dialog.TerrainDetailCombo.Text, "Medium");
    EXPECT_EQ(Dialog.SoundRateCombo.Text, "44k");
    EXPECT_EQ(Dialog.CameraTrackingCombo.Text, "Off");
    EXPECT_TRUE(Dialog.FullScreenRadio);
    EXPECT_FALSE(Dialog.AlternateFullScreenRadio || Dialog.WindowedRadio);
    EXPECT_TRUE(Dialog.chkFSAA);
    EXPECT_EQ(Dialog.edtFSAASamples, 2);
    EXPECT_FALSE(Dialog.DisableSoundCheckbox);
    EXPECT_EQ(Dialog.RetryCount, 0);
    EXPECT_NE(View.Listener, nullptr);
    // Filling the dialog loads the view but does not show it.
    EXPECT_EQ(View.Calls, (std::vector<std::string>{"Load"}));
}

// The desktop's own value is tried first, then a fixed fallback: 1024x768, 32 bpp, 70 Hz. The last
// case shows that the fallback is not simply the first item: with just 60 Hz listed and a desktop
// at 50 Hz, neither 50 nor 70 is found and the box stays empty.
TEST_F(DispModeDlgTest, MissingDefaultItemsFallBackOrLeaveTheBoxEmpty) {
    struct Case {
        const char* Name;
        std::vector<TDisplayMode> Modes;
        TDisplayMode Desktop;
        const char *Resolution, *Depth, *Refresh;
    } cases[] = {
        {"desktop listed",
         {{1024, 768, 32, 60}, {1280, 1024, 32, 0}},
         {1280, 1024, 32, 0},
         "1280x1024",
         "32 bpp",
         "0 Hz"},
        {"desktop below 16 bits",
         {{1024, 768, 32, 70}, {800, 600, 32, 60}},
         {1600, 900, 8, 50},
         "1024x768",
         "32 bpp",
         "70 Hz"},
        {"no defaults at all", {{800, 600, 16, 60}}, {1600, 900, 24, 50}, "", "", ""},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, as the lists are filled in FormCreate(); the screen has to
        // be set up before that call. No view is attached here.
        TDotDispModeDlg dialog;
        dialog.SettingsPath = SettingsPath();
        Display.Modes = c.Modes;
        Display.Desktop = c.Desktop;
        dialog.FormCreate();
        EXPECT_EQ(dialog.cboResolution.Text, c.Resolution) << c.Name;
        EXPECT_EQ(dialog.cboColorDepth.Text, c.Depth) << c.Name;
        EXPECT_EQ(dialog.cboRefreshRate.Text, c.Refresh) << c.Name;
        // An empty box must also have no item selected, or the index would point at an entry that
        // is not shown.
        if (std::string(c.Resolution).empty()) {
            EXPECT_EQ(dialog.cboResolution.ItemIndex, -1) << c.Name;
        }
    }
}

TEST_F(DispModeDlgTest, TheChoicesSurviveARestartAndOtherSectionsStay) {
    {
        // Written before the dialog runs, to prove that saving changes its own section and leaves
        // the key bindings alone. The block closes this ini object before the dialog opens the
        // same file.
        platform::TIniFile ini(SettingsPath());
        ini.WriteInteger("Keys", "Forwards", 87);
        ASSERT_TRUE(ini.UpdateFile());
    }
    Dialog.FormCreate();
    // Each choice differs from its default, for example 16 depth bits against 24 and 4 samples
    // against 2, so a value that was not saved cannot pass by accident.
    Dialog.cboResolution.Select("800x600");
    Dialog.cboRefreshRate.Select("75 Hz");
    Dialog.cboDepthBits.Select("16");
    Dialog.cboStencilBits.Select("8");
    Dialog.TerrainDetailCombo.SelectIndex(1);
    Dialog.SoundRateCombo.SelectIndex(0);
    Dialog.CameraTrackingCombo.SelectIndex(2);
    Dialog.DisableSoundCheckbox = true;
    Dialog.SelectRadio(2);
    Dialog.chkFSAA = false;
    Dialog.edtFSAASamples = 4;
    Dialog.btnOKClick();
    ASSERT_TRUE(Dialog.Closed());

    platform::TIniFile ini(SettingsPath());
    EXPECT_EQ(ini.ReadInteger("Keys", "Forwards", 0), 87);
    // The radio buttons are stored as one number from 0 to 2 and the checkboxes as 0 or 1, while
    // the resolution is stored as its text.
    EXPECT_EQ(ini.ReadString("Startup", "Display", ""), "2");
    EXPECT_EQ(ini.ReadString("Startup", "Antialiasing", ""), "0");
    EXPECT_EQ(ini.ReadString("Startup", "DisableSound", ""), "1");
    EXPECT_EQ(ini.ReadString("Startup", "Resolution", ""), "800x600");

    TDotDispModeDlg again;
    again.SettingsPath = SettingsPath();
    again.FormCreate();
    EXPECT_EQ(again.cboResolution.Text, "800x600");
    EXPECT_EQ(again.cboRefreshRate.Text, "75 Hz");
    EXPECT_EQ(again.cboDepthBits.Text, "16");
    EXPECT_EQ(again.cboStencilBits.Text, "8");
    EXPECT_EQ(again.TerrainDetailCombo.ItemIndex, 1);
    EXPECT_EQ(again.SoundRateCombo.ItemIndex, 0);
    EXPECT_EQ(again.CameraTrackingCombo.ItemIndex, 2);
    EXPECT_TRUE(again.DisableSoundCheckbox);
    EXPECT_TRUE(again.WindowedRadio);
    EXPECT_FALSE(again.chkFSAA);
    EXPECT_EQ(again.edtFSAASamples, 4);
}

TEST_F(DispModeDlgTest, EditedOrForeignSettingsFallBackToTheDefaults) {
    {
        platform::TIniFile ini(SettingsPath());
        // A word where a number is expected counts as no setting. The fallback is the default of
        // each box and not 0: sound goes to index 2.
        for (const char* key : {"Terrain", "SoundPlayback", "CameraTrackingLevel", "Display", "Antialiasing"})
            ini.WriteString("Startup", key, "lots");
        ini.WriteString("Startup", "AntialiasingCount", "999");
        ini.WriteString("Startup", "Resolution", "1920x1080"); // not a mode of this screen
        ini.WriteString("Startup", "DepthBits", "&&");
        ASSERT_TRUE(ini.UpdateFile());
    }
    Dialog.FormCreate();
    EXPECT_EQ(Dialog.TerrainDetailCombo.ItemIndex, 0);
    EXPECT_EQ(Dialog.SoundRateCombo.ItemIndex, 2);
    EXPECT_EQ(Dialog.CameraTrackingCombo.ItemIndex, 0);
    EXPECT_TRUE(Dialog.FullScreenRadio);
    EXPECT_TRUE(Dialog.chkFSAA);
    // A number out of range is clamped and not dropped: 999 becomes 128, where a word would have
    // given the default 2.
    EXPECT_EQ(Dialog.edtFSAASamples, 128) << "the spin edit's range";
    EXPECT_EQ(Dialog.cboResolution.Text, "1280x1024");
    EXPECT_EQ(Dialog.cboDepthBits.Text, "24");
}

// The two modes that keep the desktop's own mode.
class KeptModes : public DispModeDlgTest, public testing::WithParamInterface<int> {};

TEST_P(KeptModes, NeverSwitchNorLogTheCoreLineButStillLogAFailure) {
    Dialog.FormCreate();
    Dialog.SelectRadio(GetParam());
    // With antialiasing off there is nothing to retry, so the refusal below ends in exactly one
    // failed attempt.
    Dialog.chkFSAA = false;
    Refuse = [](const TDotDispModeDlg&) { return true; };
    Dialog.btnOKClick();
    EXPECT_EQ(Dialog.DisplayMode, GetParam());
    EXPECT_TRUE(Display.Changes.empty());
    EXPECT_FALSE(LoggedStarting("Initialising OpenGL core"));
    EXPECT_TRUE(Logged("Could not switch to the requested screen resolution."));
    EXPECT_FALSE(Dialog.Closed());

    // Clicking OK again on the same dialog must work after a failure, as the player would do.
    Refuse = nullptr;
    Dialog.btnOKClick();
    EXPECT_TRUE(Dialog.Closed());
    EXPECT_TRUE(Display.Changes.empty());
    // The success line belongs to a real mode switch, so even a game that starts does not log it
    // in these two modes.
    EXPECT_FALSE(Logged("Screen Mode and Resolution selected successfully."));
}

// 1 is full screen in the desktop's own mode, 2 is a window; 0, the mode that switches, is left to
// the other tests.
INSTANTIATE_TEST_SUITE_P(DesktopAndWindow, KeptModes, testing::Values(1, 2));

TEST_F(DispModeDlgTest, AcceptingSwitchesStartsTheGameAndEndsWithTheShutDownLines) {
    Dialog.FormCreate();
    Dialog.cboResolution.Select("1024x768");
    Dialog.cboRefreshRate.Select("75 Hz");
    bool ran = false;
    // The checks inside run while the game does, from within ShowModal(); after btnOKClick()
    // returns it would be too late to see the hidden dialog.
    Run = [&] {
        ran = true;
        EXPECT_FALSE(View.IsShown()) << "the dialog hides while the game runs";
        EXPECT_TRUE(std::filesystem::exists(SettingsPath())) << "the choices are saved before the game runs";
    };
    Dialog.btnOKClick();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(Dialog.Closed());
    EXPECT_FALSE(Dialog.Cancelled()) << "the end of a game is no cancel";
    // One entry for each switch, written as width, height, bits and refresh rate; "desktop" at the
    // end is the return to the former mode.
    EXPECT_EQ(Display.Changes, (std::vector<std::string>{"1024x768x32@75", "desktop"}));
    const std::vector<std::string>& lines = Logger->Lines();
    // Stops the test before the fixed indexes below could reach beyond the list.
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[0], std::string(34, '='));
    EXPECT_EQ(lines[1], "            Mirvolan              ");
    EXPECT_EQ(lines[2], std::string(34, ' '));
    EXPECT_EQ(lines[5], "Mirvolan Version: 1.04");
    // The rest of the line is the current time, so the comparison covers the prefix alone.
    EXPECT_EQ(lines[6].rfind("Currrent Date/Time: ", 0), 0u);
    EXPECT_EQ(lines[8], "Boot Sequence:");
    // Built from the chosen size, depth and rate; FSAA2 is the default of two samples.
    EXPECT_EQ(lines[9], "Initialising OpenGL core : 1024,768,32bpp,75fps,FSAA2");
    EXPECT_EQ(lines[10], "Screen Mode and Resolution selected successfully.");
    EXPECT_EQ(lines[lines.size() - 3], " ");
    EXPECT_EQ(lines[lines.size() - 2].rfind("Shutdown Date/Time: ", 0), 0u);
    EXPECT_EQ(lines.back(), std::string(34, '='));
    EXPECT_NE(std::find(StatusView->Calls.begin(), StatusView->Calls.end(), "SendToBack"),
              StatusView->Calls.end());
    EXPECT_FALSE(Logger->IsShown()) << "closed at the end";
    EXPECT_TRUE(std::filesystem::exists(Logger->LogFilePath()));
    EXPECT_TRUE(Notices.Notices.empty());
}

TEST_F(DispModeDlgTest, ASwitchThatLandsOnAnotherModeFailsAndTakesTheFailedSwitchPath) {
    struct ClosingWindow : platform::TNullWindow {
        void Close() override {
            ++Closes;
            TNullWindow::Close();
        }
        int Closes = 0;
    } window;
    // This hook never refuses, so the failure can only come from comparing the mode reached with
    // the mode asked for.
    Dialog.CreateGameForm = [&](TDotDispModeDlg& owner) -> std::unique_ptr<TDotForm> {
        Attempts.push_back(owner.FSAAEnabled);
        return std::make_unique<TestForm>(window, Run);
    };
    Dialog.FormCreate();
    Dialog.cboResolution.Select("1024x768");
    Dialog.cboRefreshRate.Select("75 Hz");
    // The screen accepts the request for 75 Hz but ends up at 60 Hz; a difference in the refresh
    // rate alone is enough to fail.
    Display.LandsOn = {1024, 768, 32, 60};
    bool ran = false;
    Run = [&] { ran = true; };
    Dialog.btnOKClick();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(Logged("Screen Mode and Resolution selected successfully."));
    EXPECT_EQ(Attempts, (std::vector<uint8_t>{1, 0})) << "retried once without antialiasing";
    // The form was built in both attempts, so its window has to be closed once for each.
    EXPECT_EQ(window.Closes, 2) << "no game window stays behind the dialog";
    EXPECT_EQ(Display.Changes,
              (std::vector<std::string>{"1024x768x32@75", "desktop", "1024x768x32@75", "desktop"}));
    EXPECT_EQ(CountLines("Could not switch to the requested screen resolution."), 2);
    // Two failures but one message: the first is answered by the silent retry, the second is
    // shown.
    ASSERT_EQ(Notices.Notices.size(), 1u);
    EXPECT_EQ(Notices.Notices[0].Text, TDotDispModeDlg::SwitchFailedText);
    EXPECT_FALSE(Dialog.Closed());
    EXPECT_TRUE(View.IsShown());

    // An empty mode lets the fake land on whatever is asked for.
    Display.LandsOn = {};
    Dialog.btnOKClick();
    EXPECT_TRUE(ran) << "the mode reached starts the game";
    EXPECT_TRUE(Logged("Screen Mode and Resolution selected successfully."));
}

TEST_F(DispModeDlgTest, NoMultisampledFormatRetriesOnceWithoutAntialiasingAndSavesIt) {
    Dialog.FormCreate();
    // Refuses as long as antialiasing is on, so the first attempt fails and the second gets
    // through.
    Refuse = [](const TDotDispModeDlg& d) { return d.FSAAEnabled != 0; };
    Dialog.btnOKClick();
    EXPECT_EQ(Attempts, (std::vector<uint8_t>{1, 0}));
    EXPECT_TRUE(LoggedStarting("Initialising OpenGL core : 1280,1024,32bpp,60fps,FSAA2"));
    EXPECT_TRUE(Logged("Initialising OpenGL core : 1280,1024,32bpp,60fps,NO-FSAA"));
    EXPECT_EQ(CountLines("Could not switch to the requested screen resolution."), 1);
    // The desktop mode comes back between the attempts, so the retry starts from the same state as
    // the first try.
    EXPECT_EQ(Display.Changes,
              (std::vector<std::string>{"1280x1024x32@60", "desktop", "1280x1024x32@60", "desktop"}));
    EXPECT_TRUE(Dialog.Closed());
    EXPECT_TRUE(Notices.Notices.empty());
    EXPECT_EQ(Dialog.RetryCount, 1);
    EXPECT_FALSE(Dialog.chkFSAA);
    platform::TIniFile ini(SettingsPath());
    // The default of 1 given here would show up if the key had not been written; 0 must come from
    // the file.
    EXPECT_EQ(ini.ReadInteger("Startup", "Antialiasing", 1), 0);
}

TEST_F(DispModeDlgTest, AfterTheOneRetryEveryFailureShowsTheErrorAtOnce) {
    Dialog.FormCreate();
    Refuse = [](const TDotDispModeDlg&) { return true; };
    Dialog.btnOKClick();
    EXPECT_EQ(Attempts.size(), 2u);
    ASSERT_EQ(Notices.Notices.size(), 1u);
    EXPECT_EQ(Notices.Notices[0].Text, TDotDispModeDlg::SwitchFailedText);
    // One warning for two failed attempts: the one that leads to the retry does not count.
    EXPECT_EQ(Logger->WarningCount(), 1);
    EXPECT_FALSE(Dialog.Closed());
    EXPECT_TRUE(View.IsShown()) << "the dialog is there for another try";
    EXPECT_FALSE(Logger->IsShown()) << "every attempt ends by closing the status window";
    EXPECT_EQ(CountLines(std::string(34, '=')), 3) << "banner and shut-down";

    Dialog.chkFSAA = true; // ticked again by the user: no second retry in this run
    Dialog.btnOKClick();
    // From 2 to 3: the second click makes a single attempt although antialiasing is on again,
    // since the retry has been used up.
    EXPECT_EQ(Attempts.size(), 3u);
    EXPECT_EQ(Notices.Notices.size(), 2u);
    EXPECT_EQ(Display.Changes.back(), "desktop");
    EXPECT_FALSE(std::filesystem::exists(SettingsPath())) << "nothing started, nothing saved";
}

TEST_F(DispModeDlgTest, ASecondAttemptFindsTheStatusWindowsCountersAsTheyWere) {
    Dialog.FormCreate();
    // Keeps each click to one attempt, so the two entries in WarningsSeen belong to the two
    // clicks.
    Dialog.chkFSAA = false;
    Refuse = [](const TDotDispModeDlg&) { return true; };
    Dialog.btnOKClick();
    Refuse = nullptr;
    Dialog.btnOKClick();
    EXPECT_EQ(WarningsSeen, (std::vector<int32_t>{0, 1})) << "the failed-switch warning carries over";
}

TEST_F(DispModeDlgTest, ATextThatIsNoNumberGivesTheConversionErrorAndTheDialogStays) {
    struct Case {
        // The texts are cut at their separator: "12ax768" gives "12a" before the x. Without the
        // separator, as in "1024" or "32", the part to convert is empty, which explains the '' in
        // the message. The stencil bits are converted whole.
        const char *Resolution, *Depth, *Stencil, *Message;
    } cases[] = {
        {"12ax768", "32 bpp", "0", "'12a' is not a valid integer value"},
        {"1024", "32 bpp", "0", "'' is not a valid integer value"},
        {"1024x768", "32", "0", "'' is not a valid integer value"},
        {"1024x768", "32 bpp", "eight", "'eight' is not a valid integer value"},
    };
    Dialog.FormCreate();
    for (const Case& c : cases) {
        Notices.Notices.clear();
        // All three boxes are set anew, so the bad text of one case does not reach the next.
        Dialog.cboResolution.Text = c.Resolution;
        Dialog.cboColorDepth.Text = c.Depth;
        Dialog.cboStencilBits.Text = c.Stencil;
        Dialog.btnOKClick();
        ASSERT_EQ(Notices.Notices.size(), 1u) << c.Resolution;
        EXPECT_EQ(Notices.Notices[0].Text, c.Message);
        EXPECT_FALSE(Dialog.Closed());
    }
    // Conversion comes before the switch and the construction, so a bad text leaves the screen
    // untouched.
    EXPECT_TRUE(Attempts.empty());
    EXPECT_TRUE(Display.Changes.empty());
    EXPECT_TRUE(Logged("Boot Sequence:")) << "the banner comes first";
}

TEST_F(DispModeDlgTest, CancelEndsWithoutALogFile) {
    Dialog.FormCreate();
    Dialog.btnCancelClick();
    EXPECT_TRUE(Dialog.Closed());
    EXPECT_TRUE(Dialog.Cancelled()) << "the program's end keeps the log as it is";
    EXPECT_FALSE(View.IsShown());
    EXPECT_TRUE(StatusView->Calls.empty()) << "the status window was never shown";
    EXPECT_FALSE(std::filesystem::exists(Logger->LogFilePath()));
}

TEST_F(DispModeDlgTest, AnExceptionDuringTheGameIsLoggedAndTheDesktopComesBack) {
    Dialog.FormCreate();
    // Thrown from ShowModal(), when the form already exists. Unlike a failed construction this
    // brings no retry and no return to the dialog: it is logged, the desktop is restored and the
    // dialog closes.
    Run = [] { throw std::runtime_error("the frame loop broke"); };
    Dialog.btnOKClick();
    EXPECT_TRUE(Logged("FATAL: Exception encounted during run"));
    EXPECT_TRUE(Logged("FATAL: the frame loop broke"));
    EXPECT_EQ(Display.Changes.back(), "desktop");
    EXPECT_TRUE(Dialog.Closed());
    EXPECT_TRUE(LoggedStarting("Shutdown Date/Time: "));
}

// ForceWindow overrides the mode for this run without touching the radio buttons. DisplayMode
// becomes 2, yet the file gets 0, the choice still shown in the dialog.
TEST_F(DispModeDlgTest, AHeadlessRunAcceptsInAWindowAndKeepsTheSavedChoice) {
    Dialog.FormCreate();
    Dialog.ForceWindow = true;
    Dialog.btnOKClick();
    EXPECT_EQ(Dialog.DisplayMode, 2);
    EXPECT_TRUE(Display.Changes.empty());
    platform::TIniFile ini(SettingsPath());
    // The default -1 tells a missing key from a saved 0.
    EXPECT_EQ(ini.ReadInteger("Startup", "Display", -1), 0);
}

} // namespace
