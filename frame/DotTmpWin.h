#pragma once
// The hidden temporary window that proves OpenGL works before the game window
// asks for its pixel format. Without it a missing driver would surface as a
// failed mode switch, telling the user to pick other settings that cannot help.
#include "platform/Window.h"

#include <functional>
#include <stdexcept>
#include <string>

class EDotException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDotTempWindow {
public:
    // Runs FormCreate: a failure shows the message box and ends the program.
    explicit TDotTempWindow(platform::IGameWindow& window);
    ~TDotTempWindow();
    TDotTempWindow(const TDotTempWindow&) = delete;
    TDotTempWindow& operator=(const TDotTempWindow&) = delete;

    void FormCreate();
    void FormClose();

    static constexpr const char* RequirementsText =
        "Mirvolan requires OpenGL features that are not available on this system\r\rYou might need to update "
        "your "
        "graphics drivers,\ror your graphics card might be too old to support this game";
    // Ends the program with the code; tests replace it.
    static std::function<void(int)> ExitProgram;

private:
    // Raises EDotException with the text of the step that failed.
    void Probe();

    platform::IGameWindow& window_;
    bool open_ = false;
};
