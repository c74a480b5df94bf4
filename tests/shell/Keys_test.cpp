// The game window's key events by game state, the key screen's redefinition,
// the camera's side-swing, the key names, and the section "Keys" of the
// settings file read at start-up and written when the key screen is left.
#include "frame/Logger.h"
#include "platform/IniFile.h"
#include "platform/Keyboard.h"
#include "tests/support/GameFormFixture.h"
#include "tests/support/ImageFiles.h"

#include <filesystem>
#include <fstream>

using testsupport::RecordingMixer;

namespace {

constexpr int32_t VkEnter = 13, VkPause = 19, VkEscape = 27, VkSpace = 32, VkF1 = 112, VkF2 = 113,
                  VkF10 = 121;

class KeysTest : public testsupport::GameFormFixture {
protected:
    void SetUp() override {
        GameFormFixture::SetUp();
        Shell().SettingsFile = Settings();
        Frame(10); // the title
    }
    std::string Settings() const { return (folder.Path() / "mirvolan.ini").string(); }
    // Releases a key, as the window reports it: the key table first, then the handler.
    void Release(int32_t vk) {
        platform::Keys().SetKey(vk, true);
        platform::Keys().SetKey(vk, false);
        Form->FormKeyUp(vk);
    }
    // Any key released while F1 (or F2) is held down.
    void ReleaseWith(int32_t held, int32_t vk) {
        platform::Keys().SetKey(held, true);
        if (vk != held) platform::Keys().SetKey(vk, true);
        platform::Keys().SetKey(vk, false);
        Form->FormKeyUp(vk);
        platform::Keys().SetKey(held, false);
    }
    // A new game form, as a restart of the program makes one.
    void Restart() {
        Form.reset();
        Form = std::make_unique<TGameForm>(Window, Choices, Folder.Path());
        auto mixer = std::make_unique<RecordingMixer>();
        Mixer = mixer.get();
        Form->GameState->Mixer = std::move(mixer);
    }

    testsupport::TTempFolder folder{"keys"};
};

TEST_F(KeysTest, KeyReleasesActByGameState) {
    struct Case {
        uint8_t state;
        int32_t held; // 0 none, else a key pressed since the last look
        int32_t key;
        uint8_t after;
    };
    const Case cases[] = {
        {Title, VkF1, 65, KeyScreen},
        {LogoLeaving, VkF1, VkF1, KeyScreen},
        {TextScroller, VkF1, 66, KeyScreen},
        {Title, 0, VkF1 + 1, Title}, // F2 released, but F1 not pressed
        {Title, 0, 65, Title},
        {KeyScreen, 0, VkEscape, AttractSetup},
        {KeyScreen, 0, VkPause, KeyScreen},
        {Playing, 0, VkPause, Paused},
        {Playing, 0, VkEscape, Playing}, // Escape acts when pressed, not released
        {Paused, 0, VkPause, Playing},
        {Paused, 0, VkEnter, Paused},
        {FireHeld, 0, VkEnter, NewGameScreen},
        {DifficultyChoice, 0, VkEnter, NewGameScreen},
        {DifficultyChoice, 0, VkSpace, DifficultyChoice},
        {GameOver, VkF1, VkEnter, GameOver},
        {NewGameScreen, VkF1, VkPause, NewGameScreen},
        {RespawnWait, 0, VkPause, RespawnWait},
    };
    for (const Case& c : cases) {
        if (c.state == Playing || c.state == Paused) {
            StartPlayingHere();
        }
        World().SetState(c.state);
        Shell().RedefineRow = 3;
        platform::Keys().ReleaseAll();
        if (c.held)
            ReleaseWith(c.held, c.key);
        else
            Release(c.key);
        EXPECT_EQ(State(), c.after) << "state " << int(c.state) << ", key " << c.key;
        if (c.after == KeyScreen && c.state != KeyScreen) {
            EXPECT_EQ(Shell().RedefineRow, -1) << "the key screen starts with no row chosen";
            EXPECT_EQ(Shell().Redefining, 0);
        }
    }
}

TEST_F(KeysTest, AnF1PressedLongAgoDoesNotOpenTheKeyScreen) {
    // F1 on the key screen restores the defaults; back on the title (Escape
    // from the difficulty menu, say) another key's release must not count it.
    ReleaseWith(VkF1, VkF1);
    ASSERT_EQ(State(), KeyScreen);
    Release(VkF1);
    Release(VkEscape);
    Frame(10);
    ASSERT_EQ(State(), Title);
    Release(VkEscape);
    EXPECT_EQ(State(), Title);
    Release(VkF2);
    EXPECT_EQ(State(), Title);
}

TEST_F(KeysTest, KeysTypedOnTheKeyScreenAreNotTakenAsPressesOnTheTitle) {
    ReleaseWith(VkF1, 65);
    ASSERT_EQ(State(), KeyScreen);
    // Ctrl typed as a new binding goes down and up between two looks at the keys.
    Release(VkSpace);
    Release(17);
    Release(VkEscape);
    Frame(10);
    ASSERT_EQ(State(), Title);
    Frame(100);
    EXPECT_EQ(State(), Title) << "no fire press was made on the title";
}

TEST_F(KeysTest, PauseAndResumeShowTheirMessageWithAClick) {
    StartPlayingHere();
    Release(VkPause);
    ASSERT_EQ(State(), Paused);
    EXPECT_EQ(World().MessageLines[0], "PAUSED");
    EXPECT_EQ(World().MessageTimes, (std::array<float, 3>{1, 4, 6}));
    Release(VkPause);
    ASSERT_EQ(State(), Playing);
    EXPECT_EQ(World().MessageLines[0], "GO!");
    EXPECT_EQ(Mixer->Count("Keypress"), 2);
}

TEST_F(KeysTest, F2BringsTheStatusWindowToTheFrontOnTheTitleAndInPlay) {
    auto view = std::make_unique<platform::TFakeLogWindow>();
    platform::TFakeLogWindow* fake = view.get();
    TLoggerWin status(std::move(view));
    platform::SetLogSink(&status);
    auto fronts = [&] { return std::count(fake->Calls.begin(), fake->Calls.end(), "BringToFront"); };

    ReleaseWith(VkF2, 65);
    EXPECT_EQ(fronts(), 1) << "title";
    EXPECT_EQ(State(), Title);
    // F1 is tested first: with both, the key screen opens instead.
    platform::Keys().SetKey(VkF2, true);
    ReleaseWith(VkF1, 65);
    platform::Keys().SetKey(VkF2, false);
    EXPECT_EQ(State(), KeyScreen);
    EXPECT_EQ(fronts(), 1);

    StartPlayingHere();
    platform::Keys().ReleaseAll();
    ReleaseWith(VkF2, VkF2);
    EXPECT_EQ(fronts(), 2) << "play";
    platform::SetLogSink(&Log);
}

TEST_F(KeysTest, EscapeAndWireframeOnCharacterPresses) {
    struct Case {
        uint8_t state;
        uint8_t after; // 255: the window closes
    };
    const Case cases[] = {{Loading, 255},
                          {AttractSetup, 255},
                          {Title, 255},
                          {LogoLeaving, 255},
                          {TextScroller, 255},
                          {KeyScreen, KeyScreen},
                          {NewGameScreen, NewGameScreen},
                          {Playing, GameOverSetup},
                          {RespawnWait, 255},
                          {ShipDestroyed, 255},
                          {GameOverSetup, 255},
                          {GameOver, GameOver},
                          {Paused, 255},
                          {FireHeld, 255},
                          {DifficultyChoice, AttractSetup}};
    for (const Case& c : cases) {
        if (!Form->GameState) Restart();
        World().SetState(c.state);
        const uint8_t wire = Form->Wireframe;
        Form->FormKeyPress(c.state % 2 ? 'w' : 'W');
        EXPECT_EQ(Form->Wireframe, 1 - wire) << "state " << int(c.state);
        Form->FormKeyPress(27);
        if (c.after == 255) {
            EXPECT_TRUE(Form->Closed()) << "state " << int(c.state);
            // Events still queued behind the close find no game and do nothing.
            Form->FormKeyPress(27);
            Form->FormKeyUp(VkPause);
        } else {
            EXPECT_FALSE(Form->Closed()) << "state " << int(c.state);
            EXPECT_EQ(State(), c.after) << "state " << int(c.state);
        }
    }
}

TEST_F(KeysTest, SideSwingStepsThroughItsThreeSettings) {
    World().SetState(KeyScreen);
    const int32_t cycle[] = {10, 30, 0, 10};
    Form->SideSwing = 0;
    for (int32_t next : cycle) {
        Release(VkF10);
        EXPECT_EQ(Form->SideSwing, next);
    }
    Form->SideSwing = 20;
    Release(VkF10);
    EXPECT_EQ(Form->SideSwing, 20) << "a value of its own stays";
    // In play too, after Pause and F2 were tested.
    StartPlayingHere();
    Form->SideSwing = 30;
    platform::Keys().ReleaseAll();
    Release(VkF10);
    EXPECT_EQ(Form->SideSwing, 0);
    EXPECT_EQ(State(), Playing);
}

TEST_F(KeysTest, RedefinitionBindsTheEightRowsInOrder) {
    TShellGlobals& shell = Shell();
    World().SetState(KeyScreen);
    shell.RedefineRow = -1;
    Release(65); // before Space: nothing
    EXPECT_EQ(shell.KeyBindings, DefaultKeyBindings);
    Release(VkSpace);
    EXPECT_EQ(shell.Redefining, 1);
    EXPECT_EQ(shell.RedefineRow, 0);
    // F10 stays a command while the rows are taken; Space binds once redefinition runs.
    const int32_t keys[8] = {87, 83, 65, 68, VkSpace, 74, VkPause, 161};
    for (int i = 0; i < 8; ++i) {
        if (i == 3) {
            Release(VkF10);
            EXPECT_EQ(shell.RedefineRow, 3) << "F10 binds nothing";
        }
        Release(keys[i]);
        EXPECT_EQ(shell.KeyBindings[static_cast<size_t>(i)], keys[i]);
        EXPECT_EQ(shell.RedefineRow, i < 7 ? i + 1 : -1);
    }
    EXPECT_EQ(shell.Redefining, 0);
    EXPECT_EQ(Mixer->Count("Keypress"), 9) << "Space and each bound key click";
    const auto bound = shell.KeyBindings;
    Release(66);
    EXPECT_EQ(shell.KeyBindings, bound) << "a ninth key binds nothing";

    // F1 halfway through restores every default and ends the redefinition.
    Release(VkSpace);
    Release(90);
    Release(VkF1);
    EXPECT_EQ(shell.KeyBindings, DefaultKeyBindings);
    EXPECT_EQ(shell.Redefining, 0);
    EXPECT_EQ(shell.RedefineRow, -1);
}

TEST_F(KeysTest, KeyNamesComeFromTheTableOrTheCodesLowByte) {
    const std::pair<int32_t, const char*> cases[] = {
        {17, "Ctrl key"}, {38, "Up Arrow key"}, {65, "A"},    {97, "Keypad 1"},
        {0x161, "A"},     {0x20, "Space bar"},  {0x15B, "["}, {49, "1"}};
    for (const auto& [code, name] : cases) EXPECT_EQ(Form->GetKeyName(code), name) << code;
}

TEST_F(KeysTest, BindingsSavedOnLeavingTheKeyScreenSurviveARestart) {
    {
        std::ofstream f(Settings());
        f << "[Startup]\nResolution=800x600\n[Other]\nA=1\n";
    }
    World().SetState(KeyScreen);
    Release(VkSpace);
    for (int32_t k : {87, 83, 65, 68, 70, 71, 72, 73}) Release(k);
    Release(VkEscape);
    EXPECT_EQ(State(), AttractSetup);

    platform::TIniFile ini(Settings());
    EXPECT_EQ(ini.ReadString("Startup", "Resolution", ""), "800x600") << "other sections stay";
    EXPECT_EQ(ini.ReadString("Other", "A", ""), "1");
    EXPECT_EQ(ini.ReadInteger("Keys", "PayloadSelect", 0), 73);
    EXPECT_FALSE(std::filesystem::exists(Settings() + ".tmp" + std::to_string(::getpid())));

    Shell().KeyBindings = DefaultKeyBindings;
    Restart();
    EXPECT_EQ(Shell().KeyBindings, (std::array<int32_t, 8>{87, 83, 65, 68, 70, 71, 72, 73}));
}

TEST_F(KeysTest, ASectionWithANonNumberGivesEveryDefault) {
    struct Case {
        const char* text;
        std::array<int32_t, 8> keys;
    };
    const Case cases[] = {
        {"[Keys]\nForwards=87\nLeft=65\n", {87, 40, 65, 39, 17, 17, 32, 16}},
        {"[Keys]\nForwards=87\nLeft=left\n", DefaultKeyBindings},
        {"[Keys]\nForwards=12.5\n", DefaultKeyBindings},
        {"", DefaultKeyBindings},
    };
    for (const Case& c : cases) {
        std::ofstream(Settings()) << c.text;
        Shell().KeyBindings = {1, 1, 1, 1, 1, 1, 1, 1};
        Restart();
        EXPECT_EQ(Shell().KeyBindings, c.keys) << c.text;
    }
    // No settings file at all: the defaults, and leaving the key screen makes one.
    std::filesystem::remove(Settings());
    Restart();
    EXPECT_EQ(Shell().KeyBindings, DefaultKeyBindings);
}

TEST_F(KeysTest, AFileThatCannotBeWrittenKeepsTheNewBindingsForThisRun) {
    Shell().SettingsFile = (folder.Path() / "no such folder" / "mirvolan.ini").string();
    World().SetState(KeyScreen);
    Release(VkSpace);
    Release(90);
    Release(VkEscape);
    EXPECT_EQ(State(), AttractSetup);
    EXPECT_EQ(Shell().KeyBindings[0], 90);
    EXPECT_FALSE(std::filesystem::exists(Shell().SettingsFile));
}

} // namespace
