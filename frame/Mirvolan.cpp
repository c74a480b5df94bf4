// The program's main block: the settings dialog and the status window, then
// the dialog's loop, which starts the game when the user accepts.
#include "frame/DispMode.h"
#include "frame/DotWindow.h"
#include "frame/Logger.h"
#include "platform/Display.h"
#include "platform/DispModeView.h"
#include "platform/Window.h"
#include "shell/Main.h"

#include <cstdlib>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    // Tests, benches and CI must never wait on a dialog: the choices saved
    // (or the defaults) are accepted at once, in a window.
    const char* noDialogs = std::getenv("MIRVOLAN_NO_DIALOGS");
    const bool headless = noDialogs && *noDialogs && std::string(noDialogs) != "0";

    TDotDispModeDlg DotDispModeDlg;
    std::unique_ptr<platform::IDispModeView> view;
    if (!headless) view = platform::CreateFltkDispModeView();
    DotDispModeDlg.View = view.get();
    std::unique_ptr<platform::IGameWindow> window = platform::CreateSdlWindow();
    DotDispModeDlg.CreateGameForm = [&window](TDotDispModeDlg& owner) -> std::unique_ptr<TDotForm> {
        return std::make_unique<TGameForm>(*window, owner);
    };
    DotDispModeDlg.FormCreate();

    TLoggerWin& logger = CreateLoggerWin();
    DotDispModeDlg.Logger = &logger;
    // Whatever way the program ends, the screen goes back to the desktop's
    // own mode: a player must never be left in the game's.
    logger.RestoreDisplay = [] { platform::Display().RestoreDesktop(); };
    auto wayOut = [&logger](int code) {
        logger.RestoreDisplay();
        logger.Close();
        std::exit(code);
    };
    Shell().ExitProgram = [wayOut] { wayOut(1); };
    TDotTempWindow::ExitProgram = wayOut;

    try {
        if (headless) {
            DotDispModeDlg.ForceWindow = true;
            DotDispModeDlg.btnOKClick();
            return DotDispModeDlg.Closed() ? 0 : 1;
        }
        DotDispModeDlg.Run();
    } catch (const std::exception& e) {
        logger.Log(e.what(), 2);
        wayOut(1);
    }
    return 0;
}
