#pragma once
// The settings dialog: the display mode, the pixel format, antialiasing and the
// game settings, kept in the section "Startup" of the settings file. Accepting
// it starts the game. The controls' state lives here; the screen side is a
// view that shows it (FLTK in the program, a fake in tests).
#include "platform/DispModeView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TDotForm;
class TLoggerWin;
namespace platform {
class TIniFile;
}

class TDotDispModeDlg : public platform::TDispModeControls, private platform::IDispModeViewEvents {
public:
    // Makes the game form with this dialog as its owner; an exception means
    // the form could not be made.
    using TGameFormFactory = std::function<std::unique_ptr<TDotForm>(TDotDispModeDlg& Owner)>;

    TDotDispModeDlg();
    ~TDotDispModeDlg() override;

    static constexpr const char* Caption = "Mirvolan - Choose display and game settings";
    static constexpr const char* Section = "Startup";
    static constexpr const char* SwitchFailedText =
        "Could not switch to the requested screen resolution.\r\nPlease select different settings";

    // Fills the lists from the display's modes and restores the last choices.
    void FormCreate();
    // Takes a display mode into the lists; always true, so every mode is visited.
    bool AddDisplayMode(int32_t Width, int32_t Height, int32_t Bits, int32_t Refresh);
    // The whole start of the game: banner, attempts, the game, shut-down lines.
    void btnOKClick();
    void btnCancelClick();

    // Shows the dialog and runs it until it closes.
    void Run();
    bool Closed() const { return closed_; }
    // Closed by Cancel, Escape or the close button, not by the end of a game.
    bool Cancelled() const { return cancelled_; }

    void ReadSettings(const platform::TIniFile& ini);
    // Writes the section from the controls' state; false when the file could not be written.
    bool WriteSettings() const;
    // Whether the screen, under the open full-screen game window, is in the
    // chosen mode. The game form asks as soon as its window is open.
    bool ModeReached() const;

    // Read by the game form.
    uint8_t DisplayMode = 2; // 0 the chosen full-screen mode, 1 full screen at the desktop mode, 2 a window
    int32_t ScreenWidth = 1024;
    int32_t ScreenHeight = 768;
    int32_t ColourDepth = 32;
    int32_t RefreshRate = 60; // 0 when the system does not know it
    int32_t ColourBits = 24;
    int32_t AlphaBits = 0;
    int32_t DepthBits = 24;
    int32_t StencilBits = 0;
    uint8_t FSAAEnabled = 0;
    int32_t FSAASamples = 2;
    int32_t RetryCount = 0;

    // What the dialog works with; set before FormCreate.
    platform::IDispModeView* View = nullptr; // not owned; nullptr: no screen side
    TLoggerWin* Logger = nullptr;            // the status window, not owned
    TGameFormFactory CreateGameForm;
    std::string SettingsPath; // empty: the program's settings file
    // Accept in a window whatever the saved choice (headless runs), leaving
    // the saved choice as it was.
    bool ForceWindow = false;

private:
    void OnOK() override { btnOKClick(); }
    void OnCancel() override { btnCancelClick(); }
    std::string SettingsFile() const;
    void LogBanner();
    void LogShutdown();
    // Parses the texts into the fields; raises the conversion error.
    void ParseChoices();
    // One try at the display mode and the game form; true when the form is made.
    bool Attempt(std::unique_ptr<TDotForm>& form);
    void RunGame(std::unique_ptr<TDotForm> form);
    void Close();

    bool closed_ = false;
    bool cancelled_ = false;
};
