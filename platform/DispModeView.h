#pragma once
// The settings dialog's screen side. The dialog's logic keeps the state of
// every control in TDispModeControls; the view shows that state, copies back
// what the user changed, and reports OK and Cancel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A combo box: its items, its text and the selected item (-1 none). Selecting
// an item sets the text; editing the text of an editable box selects nothing.
struct TComboState {
    std::vector<std::string> Items;
    std::string Text;
    int32_t ItemIndex = -1;

    int32_t IndexOf(const std::string& item) const;
    // Adds the item unless it is listed already.
    void AddUnique(const std::string& item);
    // Selects the item with exactly this text; false (nothing changes) when it is not listed.
    bool Select(const std::string& item);
    // An index outside the list selects nothing and empties the text.
    void SelectIndex(int32_t index);
};

struct TDispModeControls {
    TDispModeControls();

    TComboState cboResolution, cboColorDepth, cboRefreshRate;
    bool chkFSAA = true;
    TComboState cboDepthBits, cboStencilBits, cboAlphaBits;
    int32_t edtFSAASamples = 2; // 1 to 128
    TComboState TerrainDetailCombo;
    bool FullScreenRadio = true, AlternateFullScreenRadio = false, WindowedRadio = false;
    TComboState SoundRateCombo;
    bool DisableSoundCheckbox = false;
    TComboState CameraTrackingCombo;

    // Selects one of the three display-mode radio buttons (0, 1 or 2).
    void SelectRadio(int32_t index);
};

class IDispModeViewEvents {
public:
    virtual ~IDispModeViewEvents() = default;
    virtual void OnOK() {}
    // Cancel, Escape or the window's close button.
    virtual void OnCancel() {}
};

class IDispModeView {
public:
    virtual ~IDispModeView() = default;
    // Where the events go and whose state the view shows (neither owned).
    virtual void Attach(IDispModeViewEvents* listener, TDispModeControls* controls) = 0;
    // Shows the controls' state.
    virtual void Load() = 0;
    // Copies what the user changed into the controls' state.
    virtual void Store() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // Runs the screen until the view is hidden for good (the dialog closed).
    virtual void Run() = 0;
};

// The FLTK dialog. Needs a display.
std::unique_ptr<IDispModeView> CreateFltkDispModeView();

// A view with no screen: records its calls.
class TFakeDispModeView : public IDispModeView {
public:
    void Attach(IDispModeViewEvents* listener, TDispModeControls* controls) override {
        Listener = listener;
        Controls = controls;
    }
    void Load() override { Calls.push_back("Load"); }
    void Store() override { Calls.push_back("Store"); }
    void Show() override {
        shown_ = true;
        Calls.push_back("Show");
    }
    void Hide() override {
        shown_ = false;
        Calls.push_back("Hide");
    }
    bool IsShown() const override { return shown_; }
    void Run() override { Calls.push_back("Run"); }

    IDispModeViewEvents* Listener = nullptr;
    TDispModeControls* Controls = nullptr;
    std::vector<std::string> Calls;

private:
    bool shown_ = false;
};

} // namespace platform
