/*
 * Runs the start-up dialog for display, sound and game settings, from filling its lists to the end
 * of the game it launches. FormCreate gathers the display modes, picks defaults from the desktop
 * and lays the stored settings over them. btnOKClick then turns the chosen texts into numbers,
 * lets Attempt switch the mode and build the game form, and hands that form to RunGame. The screen
 * mode is shared state, so each path that may have switched it also makes the all-zero
 * SetDisplayMode call. View is optional: when present it is loaded after fields change and stored
 * before they are read.
 */
#include "frame/DispMode.h"

#include "frame/DotWindow.h"
#include "frame/Logger.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <algorithm>
#include <ctime>
#include <exception>

namespace {

const std::string Rule(34, '=');

std::string NowText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // Day first, always 19 characters for a four-digit year, well within the buffer.
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    return text;
}

// The whole number a text holds, or the conversion error the user sees.
int32_t ToInteger(const std::string& text) {
    int32_t value = 0;
    if (!platform::TryStrToInt(text, value))
        throw platform::EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

// The part of a text before the first sep; empty when there is no sep.
std::string Before(const std::string& text, char sep) {
    size_t at = text.find(sep);
    // A missing separator gives an empty text, not the whole one, so ParseChoices passes "" to
    // ToInteger for a resolution typed as "1024".
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

bool ReadBool(const platform::TIniFile& ini, const char* key, bool def) {
    // Any stored number but 0 counts as true, not just the 1 that WriteSettings puts there.
    return ini.ReadInteger(TDotDispModeDlg::Section, key, def ? 1 : 0) != 0;
}

} // namespace

TDotDispModeDlg::TDotDispModeDlg() {
    // What an absent settings file leaves in the game-setting lists.
    TerrainDetailCombo.SelectIndex(0);
    // The same index ReadSettings falls back on when SoundPlayback is absent; keep the two in
    // step.
    SoundRateCombo.SelectIndex(2);
    CameraTrackingCombo.SelectIndex(0);
}

TDotDispModeDlg::~TDotDispModeDlg() {
    // FormCreate gave the view pointers to this dialog, so they are withdrawn here. The view must
    // outlive the dialog.
    if (View) View->Attach(nullptr, nullptr);
}

std::string TDotDispModeDlg::SettingsFile() const {
    return SettingsPath.empty() ? platform::SettingsFilePath() : SettingsPath;
}

// The three lists are filled separately, so a user can combine a size, depth and rate that no
// single mode offers. Only width and depth are tested, and a mode that is passed over still
// returns true.
bool TDotDispModeDlg::AddDisplayMode(int32_t Width, int32_t Height, int32_t Bits, int32_t Refresh) {
    if (Bits >= 16 && Width >= 640) {
        cboResolution.AddUnique(platform::Format("%dx%d", Width, Height));
        cboColorDepth.AddUnique(platform::Format("%d bpp", Bits));
        cboRefreshRate.AddUnique(platform::Format("%d Hz", Refresh));
    }
    return true;
}

void TDotDispModeDlg::FormCreate() {
    if (View) View->Attach(this, this);
    EnumDisplayModes(
        [this](int32_t w, int32_t h, int32_t b, int32_t r) { return AddDisplayMode(w, h, b, r); });
    // Defaults can be picked only now that the lists are filled: the desktop's size and rate where
    // listed, otherwise 1024x768 and 70 Hz.
    platform::TDisplayMode desktop = platform::Display().DesktopMode();
    if (!cboResolution.Select(platform::Format("%dx%d", desktop.Width, desktop.Height)))
        cboResolution.SelectIndex(cboResolution.IndexOf("1024x768"));
    cboColorDepth.SelectIndex(cboColorDepth.IndexOf("32 bpp"));
    if (!cboRefreshRate.Select(platform::Format("%d Hz", desktop.Refresh)))
        cboRefreshRate.SelectIndex(cboRefreshRate.IndexOf("70 Hz"));
    // Read after the desktop defaults so that stored choices win, and before Load so that the view
    // shows the final values.
    ReadSettings(platform::TIniFile(SettingsFile()));
    // btnOKClick never resets this, so the retry without antialiasing is granted once per
    // FormCreate.
    RetryCount = 0;
    if (View) View->Load();
}

void TDotDispModeDlg::ReadSettings(const platform::TIniFile& ini) {
    TerrainDetailCombo.SelectIndex(ini.ReadInteger(Section, "Terrain", 0));
    SoundRateCombo.SelectIndex(ini.ReadInteger(Section, "SoundPlayback", 2));
    DisableSoundCheckbox = ReadBool(ini, "DisableSound", false);
    CameraTrackingCombo.SelectIndex(ini.ReadInteger(Section, "CameraTrackingLevel", 0));
    SelectRadio(ini.ReadInteger(Section, "Display", 0));
    chkFSAA = ReadBool(ini, "Antialiasing", true);
    // A spin edit holds only values in its range.
    edtFSAASamples = std::clamp(ini.ReadInteger(Section, "AntialiasingCount", 2), 1, 128);
    const std::pair<const char*, platform::TComboState*> strings[] = {
        {"Resolution", &cboResolution}, {"ColourDepth", &cboColorDepth},  {"Refresh", &cboRefreshRate},
        {"DepthBits", &cboDepthBits},   {"StencilBits", &cboStencilBits}, {"AlphaBits", &cboAlphaBits}};
    // The fallback "&&" has the form of none of the texts AddDisplayMode builds.
    for (const auto& [key, combo] : strings) combo->Select(ini.ReadString(Section, key, "&&"));
}

bool TDotDispModeDlg::WriteSettings() const {
    platform::TIniFile ini(SettingsFile());
    ini.WriteInteger(Section, "Terrain", TerrainDetailCombo.ItemIndex);
    ini.WriteInteger(Section, "SoundPlayback", SoundRateCombo.ItemIndex);
    ini.WriteInteger(Section, "DisableSound", DisableSoundCheckbox ? 1 : 0);
    ini.WriteInteger(Section, "CameraTrackingLevel", CameraTrackingCombo.ItemIndex);
    // Taken from the radio buttons rather than DisplayMode, so a run under ForceWindow does not
    // overwrite the user's stored choice.
    ini.WriteInteger(Section, "Display", FullScreenRadio ? 0 : AlternateFullScreenRadio ? 1 : 2);
    ini.WriteInteger(Section, "Antialiasing", chkFSAA ? 1 : 0);
    ini.WriteInteger(Section, "AntialiasingCount", edtFSAASamples);
    ini.WriteString(Section, "Resolution", cboResolution.Text);
    ini.WriteString(Section, "ColourDepth", cboColorDepth.Text);
    ini.WriteString(Section, "Refresh", cboRefreshRate.Text);
    ini.WriteString(Section, "DepthBits", cboDepthBits.Text);
    ini.WriteString(Section, "StencilBits", cboStencilBits.Text);
    ini.WriteString(Section, "AlphaBits", cboAlphaBits.Text);
    return ini.UpdateFile();
}

void TDotDispModeDlg::LogBanner() {
    platform::ILogSink& log = *Logger;
    for (const std::string& line :
         {Rule, std::string("            Mirvolan              "), std::string(34, ' '), Rule,
          std::string(" "), std::string("Mirvolan Version: 1.04"), "Currrent Date/Time: " + NowText(),
          std::string(" "), std::string("Boot Sequence:")})
        log.Log(line, 0);
}

void TDotDispModeDlg::LogShutdown() {
    Logger->Log(" ", 0);
    Logger->Log("Shutdown Date/Time: " + NowText(), 0);
    Logger->Log(Rule, 0);
    Logger->Close();
}

// Splits "1024x768" into 1024 and 768, and "32 bpp" into 32. The fields are set one by one, so a
// conversion error leaves the earlier ones already changed.
void TDotDispModeDlg::ParseChoices() {
    const std::string& resolution = cboResolution.Text;
    size_t x = resolution.find('x');
    ScreenWidth = ToInteger(Before(resolution, 'x'));
    ScreenHeight = ToInteger(x == std::string::npos ? std::string() : resolution.substr(x + 1, 10));
    ColourDepth = ToInteger(Before(cboColorDepth.Text, ' '));
    RefreshRate = ToInteger(Before(cboRefreshRate.Text, ' '));
    // Colour bits stop at 24: a depth of 32 gives 24, while 16 stays 16.
    ColourBits = std::min(24, ColourDepth);
    AlphaBits = ToInteger(cboAlphaBits.Text);
    DepthBits = ToInteger(cboDepthBits.Text);
    StencilBits = ToInteger(cboStencilBits.Text);
    FSAAEnabled = chkFSAA ? 1 : 0;
    FSAASamples = edtFSAASamples;
}

// Only display mode 0 switches the screen; the others go straight to making the form. Exceptions
// from either step become a plain false, and form is then null.
bool TDotDispModeDlg::Attempt(std::unique_ptr<TDotForm>& form) {
    bool ok = true;
    if (DisplayMode == 0) {
        std::string line = platform::Format("Initialising OpenGL core : %d,%d,%dbpp,%dfps", ScreenWidth,
                                            ScreenHeight, ColourDepth, RefreshRate);
        line += FSAAEnabled ? platform::Format(",FSAA%d", FSAASamples) : std::string(",NO-FSAA");
        Logger->Log(line, 0);
        try {
            ok = SetDisplayMode(ScreenWidth, ScreenHeight, ColourDepth, RefreshRate);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (!ok) return false;
    try {
        form = CreateGameForm ? CreateGameForm(*this) : nullptr;
    } catch (const std::exception&) {
        form.reset();
    }
    if (form && DisplayMode == 0 && !ModeReached()) {
        // The game form judges the mode as soon as its window is open; the
        // dialog judges it again, whatever form was made. A switch that failed
        // after all leaves no full-screen window in the wrong mode behind the
        // dialog.
        platform::IGameWindow& window = form->Context.Window;
        // The window is used after the form is freed, so it must not be owned by the form.
        form.reset();
        window.Close();
    }
    return form != nullptr;
}

bool TDotDispModeDlg::ModeReached() const {
    // The switch takes effect only when the game window goes full screen,
    // and the system may land on a mode of its own choosing or on none.
    const platform::TDisplayMode chosen{ScreenWidth, ScreenHeight, ColourDepth, RefreshRate};
    return platform::Display().ReachedMode() == chosen;
}

void TDotDispModeDlg::RunGame(std::unique_ptr<TDotForm> form) {
    try {
        form->ShowModal();
    } catch (const std::exception& e) {
        Logger->Log("Exception encounted during run", 2);
        Logger->Log(e.what(), 2);
    }
    // Freed after an exception too: that closes its window, and the screen
    // must not stay in the game's mode.
    form.reset();
    // Undoes the switch made in Attempt; the other display modes made none.
    if (DisplayMode == 0) SetDisplayMode(0, 0, 0, 0);
}

void TDotDispModeDlg::btnOKClick() {
    // Must precede ParseChoices, which reads the combo texts.
    if (View) View->Store();
    Logger->Show();
    LogBanner();
    DisplayMode = ForceWindow ? 2 : FullScreenRadio ? 0 : AlternateFullScreenRadio ? 1 : 2;
    try {
        ParseChoices();
    } catch (const platform::EConvertError& e) {
        // The dialog stays open for the user to mend the text.
        platform::Notifier().Notice("Mirvolan", e.what());
        return;
    }
    for (;;) {
        std::unique_ptr<TDotForm> form;
        if (Attempt(form)) {
            if (DisplayMode == 0) {
                Logger->Log("Screen Mode and Resolution selected successfully.", 0);
                Logger->SendToBack();
            }
            if (View) View->Hide();
            // Saved only once an attempt has succeeded, and before play, so a game that ends badly
            // does not lose the choices.
            WriteSettings();
            RunGame(std::move(form));
            Close();
            break;
        }
        if (DisplayMode == 0) {
            try {
                // Also done before a retry. A failure here is swallowed so that the retry or the
                // notice still follows.
                SetDisplayMode(0, 0, 0, 0);
            } catch (const std::exception&) {
            }
        }
        Logger->Log("Could not switch to the requested screen resolution.", 0);
        // At most two passes: with antialiasing on, the first failure turns it off and raises
        // RetryCount to 1, and a second failure reaches the notice below.
        if (RetryCount == 0 && FSAAEnabled) {
            FSAAEnabled = 0;
            // Clearing the checkbox too means a successful retry is stored with antialiasing off.
            chkFSAA = false;
            if (View) View->Load();
            RetryCount += 1;
            continue;
        }
        if (View) View->Show();
        Logger->Log(SwitchFailedText, 1);
        platform::Notifier().Notice("Mirvolan", SwitchFailedText);
        break;
    }
    LogShutdown();
}

void TDotDispModeDlg::btnCancelClick() {
    cancelled_ = true;
    Close();
}

void TDotDispModeDlg::Close() {
    // Set after a finished game as well as on Cancel; cancelled_ tells the two apart.
    closed_ = true;
    if (View) View->Hide();
}

void TDotDispModeDlg::Run() {
    // Without a view there is no dialog to run, though the click handlers still work when called
    // directly.
    if (!View) return;
    View->Show();
    View->Run();
}
