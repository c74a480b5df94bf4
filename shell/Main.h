#pragma once
// The game window and the game shell: the frame loop, the game state machine,
// input, the screens and the level set-up.
#include "frame/DotWindow.h"
#include "platform/Window.h"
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
    void ProcessKeyboard(float dt);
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
    // The Payload Bay panel with its slide; only while there is a ship.
    void RenderInventory();
    void FormKeyUp(int32_t Key);
    void FormKeyPress(char Key);
    void FormClose();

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
    float BayShownAt = 0;
    float BayShowTime = 0;
    int32_t ScrollLineCount = 0;
    // Filled by SetupOverlayView for the screens and the head-up display.
    TOverlayRect Overlay;
    std::unique_ptr<TGameLevelConfiguration> Config;
    // The power-up table's display objects, which the table only points to.
    std::vector<std::unique_ptr<TPowerup>> PowerUpDisplays;

private:
    void SetupDisplay(const TDotDispModeDlg& dialog);
    void InitialiseForm(const TDotDispModeDlg& dialog, const std::string& basePath);
    void InitialiseGame(const TDotDispModeDlg& dialog, const std::string& basePath);
    void StartUpSummary();
    void LogError(uint8_t Code);
    void AttractCamera(float dt);
    void TitleInput();
    void FireHeldInput();
    void DifficultyInput();
    void PlayInput(float dt);
    void PlayCamera();
    void PlayFrame(float dt);
    void LevelEndTest();
    void ShakeStep(float dt);

    bool closed_ = false;
};
