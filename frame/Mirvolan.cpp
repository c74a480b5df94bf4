// The program's main block: the settings dialog and the status window, then
// the dialog's loop, which starts the game when the user accepts.
#include "frame/DispMode.h"
#include "frame/DotWindow.h"
#include "frame/Logger.h"
#include "platform/Display.h"
#include "platform/DispModeView.h"
#include "platform/LogWindow.h"
#include "platform/Window.h"
#include "shell/Main.h"

#include <cstdlib>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    // First of all: the status window installs the handling of stop signals,
    // and every way out goes through it (the log written, the display restored).
    TLoggerWin& logger = CreateLoggerWin();
    // Whatever way the program ends, the screen goes back to the desktop's
    // own mode: a player must never be left in the game's.
    logger.RestoreDisplay = [] { platform::Display().RestoreDesktop(); };
    TDotTempWindow::ExitProgram = [](int code) { EndProgram(code); };
    // Every window needs the X display; without one, say so in words a user
    // can act on before the toolkit ends the program with its own bare line.
    if (const std::string problem = platform::OpenToolkitDisplay(); !problem.empty()) {
        logger.Log(problem, 2); // the status window is headless then: the line goes to standard error
        EndProgram(1);
    }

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
    DotDispModeDlg.Logger = &logger;

    int result = 0;
    try {
        if (headless) {
            DotDispModeDlg.ForceWindow = true;
            DotDispModeDlg.btnOKClick();
            result = DotDispModeDlg.Closed() ? 0 : 1;
        } else {
            DotDispModeDlg.Run();
        }
    } catch (const std::exception& e) {
        logger.Log(e.what(), 2);
        result = 1;
    }
    // The game window goes before the program ends.
    window.reset();
    if (DotDispModeDlg.Cancelled())
        logger.EndProgramKeepingLog(result);
    else
        EndProgram(result);
    return result;
}
