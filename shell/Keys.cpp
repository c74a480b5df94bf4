// The game window's key events: the wireframe switch and Escape on character
// presses; on key releases the title's F1 and F2, the key screen with its
// redefinition of the eight actions, pause, the camera's side-swing and Enter
// on the menus. The bindings live in the section "Keys" of the settings file.
#include "shell/Main.h"

#include "frame/Logger.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Keyboard.h"
#include "platform/Text.h"
#include "shell/VexaStrings.h"
#include "world/Objects.h"
#include "world/typedefs.h"

#include <GL/gl.h>
#include <exception>

namespace {

constexpr int32_t VkEnter = 13, VkPause = 19, VkEscape = 27, VkSpace = 32, VkF1 = 112, VkF2 = 113,
                  VkF10 = 121;
constexpr const char* KeysSection = "Keys";

// Held down, or the key being released. The key state's "pressed since last
// asked" bit is not used: nothing asks for F1 or F2 on the other screens, so a
// press there long ago would still count, and Escape on the difficulty menu
// would open the key screen.
bool Held(int32_t vk, int32_t released) {
    return released == vk || platform::Keys().IsDown(vk);
}

std::string SettingsPath() {
    const std::string& file = Shell().SettingsFile;
    return file.empty() ? platform::SettingsFilePath() : file;
}

void BringStatusWindowToFront() {
    if (auto* window = dynamic_cast<TLoggerWin*>(&LoggerWin())) {
        window->Show();
        window->BringToFront();
    }
}

} // namespace

std::string TGameForm::GetKeyName(int32_t KeyCode) const {
    return KeyCodeName(KeyCode);
}

void TGameForm::ReadKeyBindings() {
    TShellGlobals& shell = Shell();
    try {
        platform::TIniFile ini(SettingsPath());
        std::array<int32_t, 8> keys = DefaultKeyBindings;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!ini.ValueExists(KeysSection, KeySettingNames[i])) continue;
            int32_t value = 0;
            // One value that is no number spoils the section: every binding takes its default.
            if (!platform::TryStrToInt(ini.ReadString(KeysSection, KeySettingNames[i], ""), value)) {
                shell.KeyBindings = DefaultKeyBindings;
                return;
            }
            keys[i] = value;
        }
        shell.KeyBindings = keys;
    } catch (const std::exception&) {
        shell.KeyBindings = DefaultKeyBindings;
    }
}

void TGameForm::WriteKeyBindings() {
    // A file that cannot be written keeps the old bindings on disk; the new
    // ones stay in force for this run.
    try {
        platform::TIniFile ini(SettingsPath());
        for (size_t i = 0; i < KeySettingNames.size(); ++i)
            ini.WriteInteger(KeysSection, KeySettingNames[i], Shell().KeyBindings[i]);
        ini.UpdateFile();
    } catch (const std::exception&) {
    }
}

void TGameForm::SideSwingStep() {
    switch (SideSwing) {
    case 0:
        SideSwing = 10;
        break;
    case 10:
        SideSwing = 30;
        break;
    case 30:
        SideSwing = 0;
        break;
    default:
        break;
    }
}

void TGameForm::FormKeyPress(char Key) {
    // Events still queued behind the one that closed the window find no game.
    if (!GameState) return;
    if (Key == 'W' || Key == 'w') {
        Wireframe = static_cast<uint8_t>(1 - Wireframe);
        if (Context.Window.HasGL()) glPolygonMode(GL_FRONT_AND_BACK, Wireframe == 1 ? GL_LINE : GL_FILL);
    }
    if (Key != VkEscape) return;
    switch (GameState->State) {
    case KeyScreen:
    case NewGameScreen:
    case GameOver:
        break;
    case Playing:
        GameState->SetState(GameOverSetup);
        break;
    case DifficultyChoice:
        GameState->SetState(AttractSetup);
        break;
    default:
        FormClose();
        break;
    }
}

void TGameForm::FormKeyUp(int32_t Key) {
    if (!GameState) return;
    TGameState& g = *GameState;
    TShellGlobals& shell = Shell();
    switch (g.State) {
    case Title:
    case LogoLeaving:
    case TextScroller:
        if (Held(VkF1, Key)) {
            shell.Redefining = 0;
            shell.RedefineRow = -1;
            g.SetState(KeyScreen);
        } else if (Held(VkF2, Key)) {
            BringStatusWindowToFront();
        }
        break;
    case KeyScreen:
        if (Key == VkEscape) {
            WriteKeyBindings();
            g.SetState(AttractSetup);
        } else if (Key == VkF1) {
            shell.KeyBindings = DefaultKeyBindings;
            shell.Redefining = 0;
            shell.RedefineRow = -1;
        } else if (Key == VkSpace && shell.Redefining == 0) {
            shell.Redefining = 1;
            shell.RedefineRow = 0;
            g.PlaySound(shell.KeypressSound, 0);
        } else if (Key == VkF10) {
            SideSwingStep();
        } else if (shell.Redefining == 1 && shell.RedefineRow >= 0 && shell.RedefineRow < 8) {
            shell.KeyBindings[static_cast<size_t>(shell.RedefineRow)] = Key;
            shell.RedefineRow += 1;
            if (shell.RedefineRow >= 8) {
                shell.RedefineRow = -1;
                shell.Redefining = 0;
            }
            g.PlaySound(shell.KeypressSound, 0);
        }
        break;
    case Playing:
        if (Key == VkPause) {
            g.SetState(Paused);
            g.ShowMessage("PAUSED", 1, 3, 2);
            g.PlaySound(shell.KeypressSound, 0);
        } else if (Held(VkF2, Key)) {
            BringStatusWindowToFront();
        } else if (Key == VkF10) {
            SideSwingStep();
        }
        break;
    case Paused:
        if (Key == VkPause) {
            g.SetState(Playing);
            g.ShowMessage("GO!", 1, 3, 2);
            g.PlaySound(shell.KeypressSound, 0);
        }
        break;
    case FireHeld:
    case DifficultyChoice:
        if (Key == VkEnter) NewGame();
        break;
    default:
        break;
    }
}

void TGameForm::FormClose() {
    closed_ = true;
    SetDisplayMode(0, 0, 0, 0);
    CloseGame();
}
