// The program's main block: the status window, then the game window with the
// start-up choices, running the game until the player quits.
#include "frame/DispMode.h"
#include "frame/Logger.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "shell/Main.h"

#include <exception>
#include <memory>

int main(int argc, char** argv) {
    TLoggerWin& logger = CreateLoggerWin();
    // The status window shows the start-up, so that a failed step can be read
    // (and waits for a key) before the program ends.
    logger.Show();
    TDotDispModeDlg choices;
    int result = 0;
    {
        std::unique_ptr<platform::IGameWindow> window = platform::CreateSdlWindow();
        try {
            TGameForm form(*window, choices);
            form.ShowModal();
        } catch (const std::exception& e) {
            logger.Log(e.what(), 2);
            platform::Notifier().Notice("Mirvolan", e.what());
            result = 1;
        }
    }
    // Every way out restores the display and writes MIRVOLAN.LOG.
    EndProgram(result);
    return result;
}
