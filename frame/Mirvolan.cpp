// The program's main block: open the game window with the start-up choices and
// run the game in it until the player quits.
#include "frame/DispMode.h"
#include "frame/Logger.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "shell/Main.h"

#include <exception>
#include <memory>

int main(int argc, char** argv) {
    TDotDispModeDlg choices;
    std::unique_ptr<platform::IGameWindow> window = platform::CreateSdlWindow();
    try {
        TGameForm form(*window, choices);
        form.ShowModal();
    } catch (const std::exception& e) {
        platform::Notifier().Notice("Mirvolan", e.what());
        return 1;
    }
    return 0;
}
