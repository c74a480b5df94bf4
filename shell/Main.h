#pragma once
// The game window and the game shell: the frame loop, the game state machine,
// input, the screens and the level set-up.
#include "frame/DotWindow.h"
#include "platform/Window.h"
#include "shell/InputCommand.h"
#include "shell/LevelGen.h"
#include "shell/View.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The default key of each action, in KeyBindings order.
inline constexpr std::array<int32_t, 8> DefaultKeyBindings = {38, 40, 37, 39, 17, 17, 32, 16};

class TDotDispModeDlg;
class TFontLoader;
class TGameLevelConfiguration;
class TGameSound;
class TGameState;
class TPowerup;
class TSpritePrototype;
class TTrueTypeFontRenderer;
using TTextColour = std::array<float, 4>;

// The game shell's module variables: one of each for the whole program.
struct TShellGlobals {
    TShellGlobals();
    ~TShellGlobals();
    TShellGlobals(TShellGlobals&&) noexcept;
    TShellGlobals& operator=(TShellGlobals&&) noexcept;
    std::array<int32_t, 8> KeyBindings = DefaultKeyBindings;
    int32_t Difficulty = 1;
    int32_t Redefining = 0;
    int32_t RedefineRow = 0;
    uint8_t PayloadKeyLatch = 0;
    int32_t MenuUpLatch = 0, MenuDownLatch = 0;
    TFontLoader* BitmapFont = nullptr; // lives for the rest of the program
    TGameSound* NewGameSound = nullptr;
    TGameSound* KeypressSound = nullptr;
    TGameSound* IntroSound = nullptr;
    uint32_t AmbientTick = 0;
    float FirstLayerTimer = 0, SecondLayerTimer = 0;
    float FpsAccumulator = 0;
    int32_t FpsFrameCount = 0;
    std::unique_ptr<TFontLoader> FontOwner;
    // The settings file the section "Keys" lives in; empty for the program's
    // own (platform::SettingsFilePath). Tests point it elsewhere.
    std::string SettingsFile;
    // Ends the program after a fatal start-up error; tests replace it.
    std::function<void()> ExitProgram;
};
TShellGlobals& Shell();

class TGameForm : public TDotForm, public platform::IWindowEvents {
public:
    // Opens the game window on the given platform window with the dialog's choices
    // and loads the game from the base folder (the program's folder unless a tool
    // or test names another; it ends in a separator). Throws when the pixel format
    // cannot be set.
    TGameForm(platform::IGameWindow& window, const TDotDispModeDlg& dialog, const std::string& basePath = {});
    ~TGameForm() override;

    // The mixer's rate for the dialog's sound choice; 0 is no sound.
    static int32_t SoundRateFor(const TDotDispModeDlg& dialog);

    // Runs frames until the window closes.
    void ShowModal() override;
    bool Closed() const { return closed_; }

    // One frame; Done tells the caller whether to wait for messages (never).
    void AppEventsIdle(bool& Done);
    void StateMachine(float dt);
    void ProcessGameEvents(float dt);
    void AmbientNoises(float dt);
    void NewGame();
    void CloseGame();

    // Parts of the shell that other units fill.
    // Polls the keys and the stick into a command and applies it.
    void ProcessKeyboard(float dt);
    // This frame's command from the keys and the stick; steps the menu latches.
    TInputCommand PollInput();
    // What the command does in the current state: the menus, steering, firing.
    void ApplyCommand(const TInputCommand& command, float dt);
    // Where the frame's command comes from instead of the keys and the stick (a
    // test, a replay); empty, the frame polls. A source speaks for the polling
    // whole: the menu latches stand still while it does.
    std::function<TInputCommand()> CommandSource;
    // Fires one volley of a weapon (a power-up type) from the ship; answers its
    // cool-down. Sweep is read by the rear cannons only.
    float Fire(uint8_t WeaponType, int32_t Sweep);
    // What a press, a held poll and a release of a weapon's input do.
    void Fire_StartPress(uint8_t WeaponType);
    float Fire_Hold(uint8_t WeaponType, float dt);
    float Fire_EndPress(uint8_t WeaponType);
    void GenerateLevel(TGameLevelConfiguration& Config);
    void GenerateEvents();
    void Decode();
    void FormPaint();
    void FormResize();

    // The view: the camera, its shake, the sky and the lights at the start of
    // every painted frame; the landscape; the fixed overlay view.
    void SetupView();
    void RenderSky();
    void RenderScenery();
    void SetupOverlayView();
    // The world in play with the head-up display and the message over it.
    void PaintPlayView();
    void RenderMessage();

    // The screens of the attract sequence and the menus.
    void DrawTitleScreen();
    void DrawLogoLeaving();
    void DrawTextScroller();
    void DrawKeyScreen();
    void DrawNewGameScreen();
    void DrawGameOverScreen();
    void DrawDifficultyMenu();
    // The head-up display block, raised by Offset overlay units; the bosses'
    // shield bar stands in for the score when BossBar is set.
    void DrawHud(float Offset, bool BossBar);
    void RenderShieldBar(float Left, float Right, float Bottom, float Top);
    void RenderBossBar(float Left, float Right, float Bottom, float Top);
    void RenderLives(float Left, float Right, float Bottom, float Top);
    void RenderScore(float Left, float Right, float Bottom, float Top);
    // The Payload Bay panel with its slide; only while there is a ship.
    void RenderInventory();
    // One step of the bay's slide; answers whether the bay is to be drawn.
    bool AdvanceBay();
    // The bay's width and its distance from hidden to shown, for the ship's inventory.
    float BayWidth() const;
    float BayTravel() const;
    void FormKeyUp(int32_t Key);
    void FormKeyPress(char Key);
    void FormClose();
    std::string GetKeyName(int32_t KeyCode) const;
    // The section "Keys" of the settings file: read at start-up (defaults on
    // any trouble), written when the key screen is left.
    void ReadKeyBindings();
    void WriteKeyBindings();
    void SideSwingStep();

    // The TrueType text renderer, made by the first screen that needs it.
    TTrueTypeFontRenderer& Text();
    // One line of TrueType text: rendered at height 64, drawn Size units high.
    void TextLine(const std::string& Line, float X, float Y, float Size, bool Centred,
                  const TTextColour& Lower, const TTextColour& Upper);
    // How many refresh periods the last frame took: the per-frame steps sized
    // by the refresh rate are scaled by it, so that they keep their speed
    // whatever the frame rate. A refresh rate of 0 (unknown) counts as 60.
    float RefreshPeriods() const;
    int32_t Refresh() const { return RefreshRate > 0 ? RefreshRate : 60; }

    // Window events.
    void OnKeyUp(int32_t vk) override { FormKeyUp(vk); }
    void OnKeyPress(char ch) override { FormKeyPress(ch); }
    void OnClose() override { FormClose(); }
    void OnResize(int32_t width, int32_t height) override { FormResize(); }

    // Level event generation.
    bool InsertControlEvent(const TWaveValues& Values, uint8_t Kind, float TriggerZ);
    // False, adding nothing, when no sprite of the class is allowed at Progress.
    bool InsertSpawnEvent(uint8_t AIClass, const TWaveValues& Values, float TriggerZ, float Progress);
    std::vector<TSpritePrototype*> CollectSpawnCandidates(uint8_t AIClass, float Progress);

    // The form's own size, frame included, when it runs in a window.
    static constexpr int32_t DesignWidth = 648, DesignHeight = 507;

    // The settings dialog that made the form (it outlives the form): its
    // refresh rate sizes the screens' per-frame steps (0 when unknown).
    const TDotDispModeDlg* Owner = nullptr;
    struct TPoint {
        int32_t x = 0, y = 0;
    };
    TPoint LastMousePos;
    uint8_t Wireframe = 0;
    std::unique_ptr<TGameState> GameState;
    uint32_t StateStartTick = 0;
    float LogoStep = 0;
    float LogoPos = 0;
    uint8_t PrimaryHeld = 0, SecondaryHeld = 0, TertiaryHeld = 0;
    float SideVelocity = 0;
    float ForwardVelocity = 0;
    uint8_t TerrainDetail = 0;
    float StateTimer = 0;
    float ScrollPos = 0;
    int32_t SideSwing = 0;
    uint8_t BayState = 0;
    float BayOffset = 0;
    // A tick count and a span in milliseconds; compared as an unsigned difference.
    uint32_t BayShownAt = 0;
    uint32_t BayShowTime = 0;
    std::vector<std::string> ScrollLines;
    int32_t ScrollLineCount = 0;
    std::unique_ptr<TTrueTypeFontRenderer> TextRenderer;
    // The settings dialog's refresh rate in Hz (0 when unknown).
    int32_t RefreshRate = 60;
    // The time step of the frame being painted, in seconds.
    float FrameTime = 0;
    // Filled by SetupOverlayView for the screens and the head-up display.
    TOverlayRect Overlay;
    std::unique_ptr<TGameLevelConfiguration> Config;
    // The power-up table's display objects, which the table only points to.
    std::vector<std::unique_ptr<TPowerup>> PowerUpDisplays;

private:
    // Where the buffer swap does not wait for the display's refresh, a frame
    // waits out the rest of the refresh period since the last such wait ended
    // (60 Hz when the refresh is unknown): the title, the menus and the pause
    // would otherwise draw hundreds of frames a second. It waits where a synced
    // swap would block, after the picture is on the screen: the next frame then
    // pumps the events just before it acts on them. Everything moves by the
    // measured frame time, so nothing else changes.
    void WaitForRefresh();
    void SetupDisplay(const TDotDispModeDlg& dialog);
    void InitialiseForm(const TDotDispModeDlg& dialog, const std::string& basePath);
    void InitialiseGame(const TDotDispModeDlg& dialog, const std::string& basePath);
    void StartUpSummary();
    void LogError(uint8_t Code);
    void AttractCamera(float dt);
    void PlayInput(const TInputCommand& command, float dt);
    void PlayCamera();
    void PlayFrame(float dt);
    void AttractFrame(float dt);
    void LossFrame(float dt);
    void StartNextLevel();
    void LevelEndTest();
    void ShakeStep(float dt);

    bool closed_ = false;
    // The counter when the last refresh wait ended: the refresh it stands for.
    int64_t refreshMark_ = 0;
};
