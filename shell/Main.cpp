#include "shell/Main.h"

#include "assets/FontManager.h"
#include "assets/TextureManager.h"
#include "assets/TrueType.h"
#include "frame/DispMode.h"
#include "frame/DotUtils.h"
#include "frame/Logger.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "sprites/SpriteScripter.h"
#include "world/Objects.h"
#include "world/Terrain.h"
#include "world/typedefs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

// Leaving the program goes through a replaceable function, so a caller can put its own in place of
// EndProgram before a fatal start-up reaches StartUpSummary.
TShellGlobals::TShellGlobals() : ExitProgram([] { EndProgram(1); }) {}
TShellGlobals::~TShellGlobals() = default;
TShellGlobals::TShellGlobals(TShellGlobals&&) noexcept = default;
TShellGlobals& TShellGlobals::operator=(TShellGlobals&&) noexcept = default;

// The record is built on the first call and lives until the program exits, so it outlasts the form
// and must not keep pointers into a closed game.
TShellGlobals& Shell() {
    static TShellGlobals globals;
    return globals;
}

namespace {
// Callers subtract two readings as unsigned 32-bit numbers, which stays right when the counter
// wraps: from 0xFFFFFF00 to 0x00000100 is 512 ticks.
uint32_t Ticks() { return platform::Clock().TickCount(); }
} // namespace

// The display comes first because loading textures needs its GL context, and the summary last
// because it reads the warning and error counts that loading leaves in the log. If SetupDisplay
// throws, no game state exists yet.
TGameForm::TGameForm(platform::IGameWindow& window, const TDotDispModeDlg& dialog, const std::string& basePath)
    : TDotForm(window), Owner(&dialog) {
    Wireframe = 0;
    RefreshRate = dialog.RefreshRate;
    SetupDisplay(dialog);
    InitialiseForm(dialog, basePath.empty() ? platform::ProgramFolder() : basePath);
    StartUpSummary();
}

// Returns at once when the log holds neither warnings nor fatal errors. Otherwise it waits for a
// key so the lines can be read, and leaves the program only for a fatal error.
void TGameForm::StartUpSummary() {
    platform::ILogSink& log = LoggerWin();
    if (log.WarningCount() == 0 && log.FatalCount() == 0) return;
    log.Log(" ", 0);
    bool fatal = log.FatalCount() > 0;
    if (fatal) {
        log.Log("Fatal Errors Detected - Mirvolan cannot continue", 0);
        log.Log("[Press any key to exit]", 0);
    } else {
        log.Log("Warnings detected.  Reinstallation may be required", 1);
        log.Log("[Press any key to continue]", 0);
    }
    log.WaitForKey();
    if (fatal) Shell().ExitProgram();
}

// A code for which LoadResultLine has no text logs nothing.
void TGameForm::LogError(uint8_t Code) {
    if (const char* line = LoadResultLine(Code)) LoggerWin().Log(line, 2);
}

// FormClose may have run CloseGame already; a second run finds null pointers and an empty list and
// does no harm.
TGameForm::~TGameForm() { CloseGame(); }

void TGameForm::SetupDisplay(const TDotDispModeDlg& dialog) {
    // Both full-screen choices are borderless and cover the screen; the first
    // in the mode the dialog switched to, the second in the desktop's own.
    // A window opens at the form's own size, frame included, whatever the
    // chosen resolution, and the player may resize it.
    Context.Caption = "Mirvolan";
    Context.Width = dialog.ScreenWidth;
    Context.Height = dialog.ScreenHeight;
    switch (dialog.DisplayMode) {
    case 0: Context.Kind = platform::TWindowKind::FullScreenMode; break;
    case 1: Context.Kind = platform::TWindowKind::FullScreen; break;
    default:
        Context.Kind = platform::TWindowKind::WindowedOuter;
        Context.Width = DesignWidth;
        Context.Height = DesignHeight;
        break;
    }
    Context.SetBufferBits(dialog.ColourBits, dialog.AlphaBits, dialog.DepthBits, dialog.StencilBits);
    if (dialog.FSAAEnabled) {
        Context.SetIntAttrib(WGL_SAMPLE_BUFFERS_ARB, 1);
        Context.SetIntAttrib(WGL_SAMPLES_ARB, dialog.FSAASamples);
    }
    if (!Context.InitGL())
        throw std::runtime_error("Could not set the requested pixel format.\r\nPlease try to use different settings.");
    // The switch takes effect only now, with the window open, and may land on
    // another mode or on none. Judged before anything is loaded: a failed
    // attempt would load the whole game in the wrong mode (key waits and the
    // intro sound included) only to throw it away. The window is not the
    // form's: it is closed here, so that none in the wrong mode stays over
    // the dialog.
    if (dialog.DisplayMode == 0 && !dialog.ModeReached()) {
        Context.Window.Close();
        throw std::runtime_error("The screen did not take the chosen mode.");
    }
    switch (dialog.CameraTrackingCombo.ItemIndex) {
    case 0: SideSwing = 0; break;
    case 1: SideSwing = 10; break;
    case 2: SideSwing = 30; break;
    default: break;
    }
    TerrainDetail = dialog.TerrainDetailCombo.ItemIndex == 0 ? 0 : 1;
}

// The checkbox wins over the chosen rate and gives 0. Without a known row the lowest rate, 11025,
// is used.
int32_t TGameForm::SoundRateFor(const TDotDispModeDlg& dialog) {
    if (dialog.DisableSoundCheckbox) return 0;
    switch (dialog.SoundRateCombo.ItemIndex) {
    case 1: return 22050;
    case 2: return 44100;
    default: return 11025;
    }
}

// Loads in a fixed order: textures, sprites, sounds, then the objects and pointers that depend on
// them. A failed stage returns early, which leaves its log line without "[DONE]", the state at
// Loading and Config null; StateMachine's Loading case does not touch Config.
void TGameForm::InitialiseGame(const TDotDispModeDlg& dialog, const std::string& basePath) {
    platform::ILogSink& log = LoggerWin();
    int32_t line = log.Log("Create Game Engine", 0);
    GameState = std::make_unique<TGameState>(basePath, SoundRateFor(dialog));
    GameState->SetState(Loading);
    log.AppendToLine(line, "[DONE]", 0);

    TShellGlobals& shell = Shell();
    line = log.Log("Preloading All Textures", 0);
    // A window without a screen (the null back end) draws nothing and has no
    // GL context to hold textures: it skips them.
    if (Context.Window.HasGL()) {
        std::string fontFile = GameState->BasePath + "Textures\\Fonts\\Font.bmp";
        try {
            shell.FontOwner = std::make_unique<TFontLoader>(fontFile);
        } catch (const std::exception&) {
            // A loader that threw is replaced by an empty one marked as failed, so BitmapFont is
            // not null and the switch below reports the fault like any other.
            shell.FontOwner = std::make_unique<TFontLoader>();
            shell.FontOwner->LoadResult = FontBadGrid;
        }
        shell.BitmapFont = shell.FontOwner.get();
        switch (shell.BitmapFont->LoadResult) {
        case FontLoaded: break;
        case FontNoTexture: log.Log("Cannot get texture handle from OpenGL for font.", 2); return;
        case FontFileMissing:
            log.Log("Font file \"" + platform::ShownPath(fontFile) + "\" cannot be found", 2);
            return;
        default:
            log.Log("Font file \"" + platform::ShownPath(fontFile) + "\" has no usable glyph grid", 2);
            return;
        }
        if (GameState->LoadTextures() != lrLoaded) {
            log.Log("There have been errors loading the texture images.", 2);
            return;
        }
    }
    log.AppendToLine(line, "[DONE]", 0);

    line = log.Log("Preloading All Models", 0);
    if (GameState->LoadSprites() != lrLoaded) {
        LogError(lrMeshError);
        log.Log("There have been errors loading the sprite script files.", 2);
        return;
    }
    log.AppendToLine(line, "[DONE]", 0);

    line = log.Log("Preloading Sounds", 0);
    if (const TLoadResult r = GameState->PrecacheSounds(); r != lrLoaded) {
        LogError(r);
        log.Log("There have been errors loading the sound effects.", 2);
        return;
    }
    log.AppendToLine(line, "[DONE]", 0);

    // The Payload Bay draws each power-up through an object of its own; a
    // sprite that says when it first appears decides when aliens drop it.
    PowerUpDisplays.clear();
    for (TPowerUpDataRecord& row : TPowerUpData) {
        auto display = std::make_unique<TPowerup>(GameState.get(), row.PowerUpType);
        // An object without a sprite from the database has only a stand-in
        // prototype, which says nothing about this power-up.
        const TSpritePrototype* prototype = display->Sprite ? display->Sprite->Prototype : nullptr;
        const TSpriteDatabase* database = GameState->SpriteDatabase.get();
        if (prototype && database && database->FindPrototype(prototype->Name) == prototype &&
            prototype->FirstAppearance != 0)
            row.MinLevel = prototype->FirstAppearance;
        // The table only borrows the object, which PowerUpDisplays owns. The pointer stays good
        // when the vector grows, because only the unique_ptr moves.
        row.DisplayObject = display.get();
        PowerUpDisplays.push_back(std::move(display));
    }

    // Setting the state here runs nothing yet. The first frame's AttractSetup writes to Config, so
    // Config must exist by the time this method returns.
    GameState->SetState(AttractSetup);
    shell.NewGameSound = GameState->GetSound("newgame");
    shell.KeypressSound = GameState->GetSound("Keypress");
    GameState->FirstLayerSounds = {GameState->GetSound("BackgroundFirstLayer1"),
                                   GameState->GetSound("BackgroundFirstLayer2")};
    GameState->SecondLayerSounds = {GameState->GetSound("BackgroundSecondLayer1"),
                                    GameState->GetSound("BackgroundSecondLayer2"),
                                    GameState->GetSound("BackgroundSecondLayer3")};
    GameState->PowerupSound = GameState->GetSound("Powerup");
    Config = std::make_unique<TGameLevelConfiguration>();
    Config->TerrainDetail = TerrainDetail;
    GameState->Config = Config.get();
    shell.IntroSound = GameState->GetSound("Intro1");
    GameState->PlaySound(shell.IntroSound, 0);
}

void TGameForm::InitialiseForm(const TDotDispModeDlg& dialog, const std::string& basePath) {
    InitialiseGame(dialog, basePath);
    GameState->CameraPos = {0, 100, 0};
    GameState->CameraPitch = -60;
    GameState->CameraYaw = 180;
    GameState->CameraHeight = 100;
    platform::Rng().Randomize();
    ReadKeyBindings();
    Shell().Difficulty = 1;
    InitFrameTimer();
    StartFrameTimer();
    FormResize();
    // The game takes no mouse input. Rather than park the user's pointer in a
    // corner of the desktop, it disappears over the game's window.
    Context.Window.CursorPos(LastMousePos.x, LastMousePos.y);
    Context.Window.HideCursor();
}

// Order matters here: borrowed pointers are cleared first, then the display objects go, and the
// game state that they and the sounds depend on goes last.
void TGameForm::CloseGame() {
    // The shell's sounds are entries of the world's sound cache and go with it.
    TShellGlobals& shell = Shell();
    shell.NewGameSound = shell.KeypressSound = shell.IntroSound = nullptr;
    // The display objects use the world's sprites: they go first.
    for (TPowerUpDataRecord& row : TPowerUpData) row.DisplayObject = nullptr;
    PowerUpDisplays.clear();
    GameState.reset();
}

void TGameForm::ShowModal() {
    // Start-up and any key wait must not become the first frame's time step.
    StartFrameTimer();
    refreshMark_ = ReadPerfCounter();
    while (!closed_) {
        Context.Window.PumpEvents(*this);
        // The status window lives beside the game: it repaints and answers its
        // menu and close button, and a stop signal leaves the program from here.
        LoggerWin().ProcessEvents();
        if (closed_) break;
        bool done = true;
        AppEventsIdle(done);
    }
}

void TGameForm::WaitForRefresh() {
    platform::IGameWindow& window = Context.Window;
    if (window.SwapWaitsForRefresh()) {
        refreshMark_ = ReadPerfCounter();
        return;
    }
    const int32_t refresh = window.RefreshRate();
    const double period = 1000.0 / (refresh > 0 ? refresh : 60);
    const double spent = MillisecondsSince(refreshMark_);
    if (spent < period) platform::Clock().Wait(period - spent);
    refreshMark_ = ReadPerfCounter();
}

void TGameForm::AppEventsIdle(bool& Done) {
    Done = false;
    float dt = FrameTimerElapsed() / 1000.0f;
    StartFrameTimer();
    FrameTime = dt;
    // A run that changes the state is followed at once by a run of the new
    // state, so that chains such as 14 to 8 complete within the frame. Each
    // change is made once a frame, though: a stall long enough for one step to
    // fly a whole level would otherwise end every level it builds, 8 to 14 to
    // 8 for ever. The rest of such a chain runs next frame.
    std::vector<uint16_t> changes;
    for (;;) {
        const uint8_t before = GameState->State;
        StateMachine(dt);
        const uint8_t after = GameState->State;
        if (after == before) break;
        const uint16_t change = static_cast<uint16_t>(before << 8 | after);
        if (std::find(changes.begin(), changes.end(), change) != changes.end()) break;
        changes.push_back(change);
    }
    FormPaint();
    WaitForRefresh();
    TShellGlobals& shell = Shell();
    // A zero time step (a coarse counter) has no rate: it is left out of the mean.
    if (dt > 0) {
        shell.FpsAccumulator += 1.0f / dt;
        shell.FpsFrameCount += 1;
    }
    if (shell.FpsFrameCount >= 25) {
        shell.FpsFrameCount = 0;
        shell.FpsAccumulator = shell.FpsAccumulator / 25.0f;
        Context.Window.SetCaption(platform::Format("Mirvolan -- %.0f fps", shell.FpsAccumulator));
        shell.FpsAccumulator = 0;
    }
}

// Flies straight ahead at 40 units a second and jumps back to -750 past 10250, which is 250 beyond
// the attract scenery's length. A full pass takes 275 seconds.
void TGameForm::AttractCamera(float dt) {
    TVector3& c = GameState->CameraPos;
    c.x = 0;
    c.y = 100;
    c.z += 40 * dt;
    if (c.z > 10250) c.z = -750;
}

// Follows the anchor rather than the ship's position, so steering away from the anchor does not
// move the view. Without a ship the camera stays where it was.
void TGameForm::PlayCamera() {
    TShip* ship = GameState->Ship;
    if (!ship) return;
    TVector3& c = GameState->CameraPos;
    c = ship->Anchor;
    c.x = 0;
    c.y = ship->Anchor.y + GameState->CameraHeight;
    c.z = ship->Anchor.z - 10;
}

void TGameForm::LevelEndTest() {
    TShip* ship = GameState->Ship;
    // A ship that died on the frame it passed the level end must not carry its
    // death into the next level: the level ends only under a living ship.
    if (!ship || ship->IsDead()) return;
    // With a length of 7000 the level ends once the anchor passes 7250. The boss sequence triggers
    // at 6500, well before that.
    if (ship->Anchor.z > Config->LevelLength + 250) GameState->SetState(NextLevel);
}

// Swings the view along z eight times a second, with a strength that fades as the timer runs down.
// With amplitude 10, the first peak comes after 1/32 s and is close to 9.7.
void TGameForm::ShakeStep(float dt) {
    TGameState& g = *GameState;
    if (g.ShakeTimer > 0) {
        g.ShakeClock += dt;
        g.ShakeOffset = {0, 0,
                         static_cast<float>(std::sin(16.0 * 3.14159265358979 * g.ShakeClock) * g.ShakeTimer *
                                            g.ShakeAmplitude)};
        g.ShakeTimer -= dt;
        if (g.ShakeTimer < 0) g.ShakeTimer = 0;
    }
}

// The camera is placed twice: first so that the view volume fits this frame, and again after the
// update has moved the ship, because ProcessGameEvents compares triggers with the camera's z. The
// ship pointer is also read after RemoveDeadObjects, so a dead ship may leave the object list
// there but must not be freed.
void TGameForm::PlayFrame(float dt) {
    TGameState& g = *GameState;
    TShip* ship = g.Ship;
    PlayCamera();
    g.ComputeViewVolume(g.CameraPos, g.CameraPitch);
    ProcessKeyboard(dt);
    float s0 = ship ? ship->GetShields() : 0;
    g.UpdateObjects(dt);
    g.AnimateScenery(dt);
    g.DetectCollisions(dt);
    g.RemoveDeadObjects(dt);
    if (ship) {
        float s = ship->GetShields();
        // Only a loss that ends below 100 shakes the view: 140 to 120 does not, 120 to 90 does
        // with amplitude 10, and a drop to 0 or less doubles it to 20.
        if (s < s0 && s < 100) {
            g.ShakeClock = 0;
            g.ShakeTimer = 1;
            g.ShakeAmplitude = s > 0 ? 10.0f : 20.0f;
        }
    }
    // The height moves 10 units a second, so a change of 30 takes 3 seconds, and it is clamped so
    // that it cannot overshoot. If height and target are equal, the else branch rises past the
    // target, clamps and ends the move at once.
    if (g.CameraHeightChanging) {
        if (g.CameraHeight > g.TargetCameraHeight) {
            g.CameraHeight -= 10 * dt;
            if (g.CameraHeight < g.TargetCameraHeight) {
                g.CameraHeight = g.TargetCameraHeight;
                g.CameraHeightChanging = 0;
            }
        } else {
            g.CameraHeight += 10 * dt;
            if (g.CameraHeight > g.TargetCameraHeight) {
                g.CameraHeight = g.TargetCameraHeight;
                g.CameraHeightChanging = 0;
            }
        }
    }
    PlayCamera();
    ProcessGameEvents(dt);
    LevelEndTest();
    g.BlinkTimer -= dt;
    if (g.BlinkTimer < 0) g.BlinkTimer = 0;
}

// The attract sequence: the title over a flown-through backdrop, the logo
// leaving, the text scroller, and round again.
void TGameForm::AttractFrame(float dt) {
    TGameState& g = *GameState;
    TShellGlobals& shell = Shell();
    switch (g.State) {
    case AttractSetup:
        // A key pressed and let go before the title begins (while the ship was
        // lost, in the game over, on the key screen) was for that screen: the
        // title must not take a fire key among them as a start. A key still
        // held is down, and counts.
        platform::Keys().ForgetPresses();
        Config->Level = 1;
        Config->LevelLength = 10000;
        GenerateScenery(g, *Config);
        Config->Level = 0;
        StateTimer = 15;
        StateStartTick = Ticks();
        shell.FirstLayerTimer = 3;
        shell.SecondLayerTimer = 3;
        g.SetState(Title);
        break;
    case Title:
        AttractCamera(dt);
        ProcessKeyboard(dt);
        g.AnimateScenery(dt);
        AmbientNoises(dt);
        StateTimer -= dt;
        if (StateTimer < 0) {
            StateTimer = 0;
            StateStartTick = Ticks();
            Decode();
            g.SetState(LogoLeaving);
        }
        break;
    case LogoLeaving:
        AttractCamera(dt);
        ProcessKeyboard(dt);
        g.AnimateScenery(dt);
        if (static_cast<uint32_t>(Ticks() - StateStartTick) > 2000) {
            ScrollPos = -10;
            StateTimer = 0;
            g.SetState(TextScroller);
        }
        break;
    case TextScroller:
        AttractCamera(dt);
        ProcessKeyboard(dt);
        g.AnimateScenery(dt);
        ScrollPos += 5 * dt;
        if (StateTimer == 0 && ScrollPos > 8.0f * ScrollLineCount + g.VisibleHeight) StateTimer = 1;
        if (StateTimer > 0) {
            StateTimer -= dt;
            if (StateTimer < 0) {
                StateTimer = 10;
                StateStartTick = Ticks();
                g.SetState(AttractSetup);
            }
        }
        AmbientNoises(dt);
        break;
    default: break;
    }
}

// The ship lost: the world runs on while the destroyed ship's explosion plays,
// then waits to respawn the ship at its anchor or ends the game.
void TGameForm::LossFrame(float dt) {
    TGameState& g = *GameState;
    switch (g.State) {
    case RespawnWait:
        // Tested before the wait, so a ship without lives goes to game over without sitting out
        // the respawn timer.
        if (!g.Ship || g.Ship->Lives <= 0) {
            g.SetState(GameOverSetup);
        } else {
            g.UpdateObjects(dt);
            g.AnimateScenery(dt);
            g.DetectCollisions(dt);
            // Weapons are killed ahead of the removal below, so they are gone in the same frame
            // and none is left to hit the ship when it returns.
            g.KillAllWeapons();
            g.RemoveDeadObjects(dt);
            g.RespawnTimer -= dt;
            if (g.RespawnTimer <= 0) {
                TShip* ship = g.Ship;
                // The same ship object is revived, so its score and equipment are not reset here.
                // It has to be put back on the object list, since the removal of dead objects took
                // it off.
                ship->Position = ship->Anchor;
                ship->SetShields(100);
                ship->Dead = 0;
                g.RelistShip();
                g.SetState(Playing);
            }
        }
        g.BlinkTimer -= dt;
        if (g.BlinkTimer < 0) g.BlinkTimer = 0;
        break;
    case ShipDestroyed:
        PlayCamera();
        g.ComputeViewVolume(g.CameraPos, g.CameraPitch);
        // The level's script keeps running during the explosion, whereas RespawnWait does not call
        // it. LevelEndTest does nothing as long as the ship is dead.
        ProcessGameEvents(dt);
        LevelEndTest();
        if (g.NukeTimer > 0) {
            g.NukeTimer -= dt;
        } else {
            g.NukeTimer = 0;
            g.SetState(RespawnWait);
        }
        g.UpdateObjects(dt);
        g.AnimateScenery(dt);
        g.DetectCollisions(dt);
        g.RemoveDeadObjects(dt);
        break;
    default: break;
    }
}

// The next level's scenery and events, and the ship cruising into it.
void TGameForm::StartNextLevel() {
    TGameState& g = *GameState;
    // Length and number must be set before GenerateLevel, which reads both. Coming from a new game
    // the number goes from 0 to 1, the case that places the ship at the start without shifting the
    // world.
    Config->LevelLength = 7000;
    Config->Level += 1;
    GenerateLevel(*Config);
    g.SetState(Playing);
    if (g.Ship) {
        g.Ship->CruiseVelocity = {0, 0, 50};
        g.Ship->Velocity = {0, 0, 50};
    }
    g.ShowMessage("LEVEL " + std::to_string(Config->Level), 1, 3, 2);
    g.SetFlashColours({0, 1, 0, 0.5f}, {1, 1, 0, 0.5f});
    g.BlinkTimer = 5;
    PrimaryHeld = SecondaryHeld = TertiaryHeld = 0;
    BayState = 1;
}

// Runs one step of the current state. AppEventsIdle calls it again with the same dt when the state
// changed, so a case that sets a new state can rely on that state normally starting within the
// same frame.
void TGameForm::StateMachine(float dt) {
    TGameState& g = *GameState;
    g.ComputeViewVolume(g.CameraPos, g.CameraPitch);
    switch (g.State) {
    case Loading:
    case Constructed: break;
    case AttractSetup:
    case Title:
    case LogoLeaving:
    case TextScroller: AttractFrame(dt); break;
    case KeyScreen:
        AttractCamera(dt);
        ProcessKeyboard(dt);
        break;
    case NewGameScreen:
        // Forces the count back to 0 so that StartNextLevel begins at level 1, whatever level the
        // last game reached.
        Config->Level = 0;
        AttractCamera(dt);
        g.CameraHeight = 100;
        if (static_cast<uint32_t>(Ticks() - StateStartTick) > 2000) {
            g.SetState(NextLevel);
            // The inventory is emptied before the power-up is given, or the new one would be lost
            // with the rest.
            if (g.Ship) g.Ship->ClearInventory();
            g.CollectPowerUp(18);
        }
        break;
    case Playing: PlayFrame(dt); break;
    case RespawnWait:
    case ShipDestroyed: LossFrame(dt); break;
    case GameOverSetup:
        StateStartTick = Ticks();
        // The respawn timer is used again here, as the six seconds that the game over screen stays
        // up.
        g.RespawnTimer = 6;
        g.KillAllObjects();
        g.RemoveDeadObjects(dt);
        g.SetState(GameOver);
        // The ship is freed apart from the other objects, after the removal has cleared the list.
        // From here until NewGame, code that uses g.Ship must expect null.
        g.FreeShip();
        break;
    case GameOver:
        ProcessKeyboard(dt);
        g.RespawnTimer -= dt;
        if (g.RespawnTimer <= 0) g.SetState(AttractSetup);
        break;
    case Paused: ProcessKeyboard(dt); break;
    case NextLevel: StartNextLevel(); break;
    case FireHeld:
    case DifficultyChoice:
        AttractCamera(dt);
        ProcessKeyboard(dt);
        g.AnimateScenery(dt);
        AmbientNoises(dt);
        break;
    default: break;
    }
    ShakeStep(dt);
}

// The list is sorted by trigger, so the first event still ahead of the camera ends the search.
// Several events can run in one frame. The length test guards the division.
void TGameForm::ProcessGameEvents(float dt) {
    TGameState& g = *GameState;
    if (!g.Ship || Config->LevelLength == 0) return;
    float progress = g.Ship->Position.z / Config->LevelLength + static_cast<float>(Config->Level);
    while (g.NextEvent < static_cast<int32_t>(g.Events.size())) {
        TBaseGameScriptEvent* event = g.Events[static_cast<size_t>(g.NextEvent)].get();
        if (event->TriggerZ >= g.CameraPos.z) break;
        // A result other than 0 keeps NextEvent where it is: the same event runs again next frame,
        // and later events wait even if the camera has passed them.
        if (g.ExecuteEvent(event, dt, progress) != 0) break;
        g.NextEvent += 1;
    }
}

void TGameForm::AmbientNoises(float dt) {
    TShellGlobals& shell = Shell();
    TGameState& g = *GameState;
    uint32_t now = Ticks();
    if (static_cast<uint32_t>(now - shell.AmbientTick) <= 20) return;
    shell.AmbientTick = now;
    platform::TRandom& rng = platform::Rng();
    if (shell.FirstLayerTimer == 0) {
        int32_t r = rng.Random(1000);
        // Nine of the thousand values pass, so each pass has a 0.9 percent chance of a sound. The
        // new timer covers the sound's length plus a random pause, so a layer does not start over
        // itself.
        if (r > 300 && r < 310) {
            TGameSound* sound = g.FirstLayerSounds[0];
            g.PlaySound(sound, 0);
            shell.FirstLayerTimer = rng.RandomFloat() * 1 + g.SoundLength(sound);
        }
    } else {
        shell.FirstLayerTimer -= dt;
        // The clamp to exactly 0 matters, because the test for a new sound compares with 0.
        if (shell.FirstLayerTimer < 0) shell.FirstLayerTimer = 0;
    }
    if (shell.SecondLayerTimer == 0) {
        int32_t r = rng.Random(1000);
        if (r > 300 && r < 310) {
            TGameSound* sound = g.SecondLayerSounds[static_cast<size_t>(rng.Random(3))];
            g.PlaySound(sound, 0);
            shell.SecondLayerTimer = rng.RandomFloat() * 4 + g.SoundLength(sound);
        }
    } else {
        shell.SecondLayerTimer -= dt;
        if (shell.SecondLayerTimer < 0) shell.SecondLayerTimer = 0;
    }
}

// Clears the old world, equips a fresh ship and shows the new game screen; play starts from
// StateMachine about two seconds later. GenerateLevel then moves the ship to z -750, but x 0 and y
// 10 set here remain.
void TGameForm::NewGame() {
    TGameState& g = *GameState;
    g.KillAllObjects();
    g.RemoveDeadObjects(0);
    // CollectSpawnCandidates leaves out the most used sprite, so usage from the last game must not
    // count in this one.
    if (g.SpriteDatabase) g.SpriteDatabase->ResetPrototypeCounters();
    g.SetNewShip(std::make_unique<TShip>(&g));
    TShip& ship = *g.Ship;
    ship.Position = {0, 10, -30};
    ship.Anchor = ship.Position;
    ship.AutoPilot = 0;
    ship.Colour.x = 0.5f;
    ship.Colour.y = 0.7f;
    ship.Colour.z = 1.0f;
    ship.Velocity = ship.CruiseVelocity;
    ship.MaxSpeed = 80;
    ship.AccelFactor = 1;
    ship.TopSpeedFactor = 1;
    ship.Score = 0;
    ship.Scale = {0.8f, 0.8f, 0.8f};
    ship.CannonType = 1;
    ship.FireRate = 1;
    ship.CannonBoost = 0;
    ship.SpreadType = 12;
    ship.FireCooldowns[0] = ship.FireCooldowns[1] = 0;
    ship.MissileTypes[0] = ship.MissileTypes[1] = 0;
    ship.RearCannon = 0;
    ship.RearSweep = 0;
    ship.RearSweepStep = 1;
    ship.Pods[0] = ship.Pods[1] = nullptr;
    ship.SelectedPayload = -1;
    ship.SelectedPayloadType = 0;
    // The sprite must be set before the next line, which writes through it.
    ship.SetSprite("raven3");
    ship.Sprite->Variables[0] = 0;
    ship.SetShields(100);
    ship.Lives = 5;
    ship.GlowTexture = g.Textures ? g.Textures->FindTexture("gaussianbomb") : nullptr;
    g.RelistShip();
    ship.DualLaserSound = g.GetSound("L1_DualLaser");
    ship.SpreadSound = g.GetSound("L1_Spread");
    ship.SingleLaserSound = g.GetSound("L1_SingleLaser");
    ship.HitSound = g.GetSound("WeaponHit");
    ship.CrunchSound = g.GetSound("crunch");
    ship.MissileSound = g.GetSound("missile");
    ship.MineSound = g.GetSound("mine");
    BayState = 0;
    g.SetState(NewGameScreen);
    // NewGameScreen measures its wait from this tick; an old value would end the screen at once.
    StateStartTick = Ticks();
    g.PlaySound(Shell().NewGameSound, 0);
}
