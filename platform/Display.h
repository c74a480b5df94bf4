#pragma once
// The screen's display modes. SDL changes the mode only through a full-screen
// window, so a change is recorded here and takes effect when the game window
// goes full screen; asking for the desktop back undoes it at once, on the open
// window too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct TDisplayMode {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Bits = 0;    // bits per pixel
    int32_t Refresh = 0; // Hz; 0 when the system does not know it
    bool operator==(const TDisplayMode&) const = default;
};

// Which fields of a requested mode a change must honour; the others keep the
// values of the mode in force.
enum TModeFields : uint8_t {
    ModeSize = 1,
    ModeBits = 2,
    ModeRefresh = 4,
    ModeAll = ModeSize | ModeBits | ModeRefresh,
};

class IDisplay {
public:
    virtual ~IDisplay() = default;
    // Mode index of the primary display; false past the last one.
    virtual bool GetMode(int32_t index, TDisplayMode& mode) = 0;
    // The desktop's own mode.
    virtual TDisplayMode DesktopMode() = 0;
    // The mode in force (or to be put in force by the full-screen game window).
    virtual TDisplayMode CurrentMode() = 0;
    // Asks for a mode; true when the system accepts it.
    virtual bool ChangeMode(const TDisplayMode& mode, uint8_t fields) = 0;
    // Puts the desktop's own mode back. Safe to call at any time, more than once.
    virtual void RestoreDesktop() = 0;
    // The mode the screen is really in, read back from the system: once the
    // full-screen game window is open, the mode the change reached.
    virtual TDisplayMode ReachedMode() = 0;
};

// The SDL display, shared with the SDL game window.
IDisplay& Display();
// Installs a display (not owned); nullptr restores the real one.
void SetDisplay(IDisplay* display);

// A display with a list of modes; each kind of change can be refused.
class TFakeDisplay : public IDisplay {
public:
    bool GetMode(int32_t index, TDisplayMode& mode) override;
    TDisplayMode DesktopMode() override { return Desktop; }
    TDisplayMode CurrentMode() override { return Current; }
    bool ChangeMode(const TDisplayMode& mode, uint8_t fields) override;
    void RestoreDesktop() override;
    TDisplayMode ReachedMode() override { return switched_ && LandsOn.Width ? LandsOn : Current; }

    std::vector<TDisplayMode> Modes;
    TDisplayMode Desktop{1280, 1024, 32, 60};
    TDisplayMode Current = Desktop;
    // A change naming exactly these fields is refused (0 refuses nothing).
    std::vector<uint8_t> RefusedFields;
    // Every accepted change and restore, as "1024x768x32@60" or "desktop".
    std::vector<std::string> Changes;
    // Where an accepted change really lands, as a system that picks a mode of
    // its own does; a width of 0 lands on the mode accepted.
    TDisplayMode LandsOn;

private:
    bool switched_ = false; // a change is in force
};

} // namespace platform
