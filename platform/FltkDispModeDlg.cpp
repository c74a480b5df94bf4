// The settings dialog on FLTK: three group boxes of controls over OK and Cancel.
#include "platform/DispModeView.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Spinner.H>

#include <memory>

namespace platform {
namespace {

// The controls below are placed by fixed coordinates that leave a margin of 8 inside this size:
// Cancel ends at 396 + 78 = 474 across and 360 + 26 = 386 down. Changing the size means moving
// them too.
constexpr int ClientWidth = 482, ClientHeight = 394;
constexpr int TextSize = 12;

// Menu item texts treat '/', '&', '_' and '\' as markup; list items are plain text.
std::string MenuText(const std::string& item) {
    std::string out;
    for (char c : item) {
        // The added backslash makes FLTK show the next character as it is: "a/b" becomes "a\/b"
        // and stays one item, where a bare '/' would open a submenu.
        if (c == '/' || c == '&' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A new Fl_Group makes itself the current group, so widgets created after this call become its
// children until end() is called on it. Child coordinates still count from the window's corner,
// not from the box.
Fl_Group* GroupBox(int x, int y, int w, int h, const char* caption) {
    auto* g = new Fl_Group(x, y, w, h, caption);
    g->box(FL_ENGRAVED_FRAME);
    g->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
    g->labelsize(TextSize);
    g->labelfont(FL_HELVETICA_BOLD);
    return g;
}

// The box joins the current group, which then owns it. FLTK keeps the caption pointer without
// copying the text, so pass string literals.
void Label(int x, int y, int w, const char* caption) {
    auto* b = new Fl_Box(x, y, w, 22, caption);
    b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    b->labelsize(TextSize);
}

class TFltkDispModeView;
// An event dispatcher is a plain function with no user data, so PreviewKeys finds the dialog
// through this pointer. It holds one dialog at a time.
TFltkDispModeView* liveDialog = nullptr;
Fl_Event_Dispatch previousDispatch = nullptr;
int PreviewKeys(int event, Fl_Window* window);

// Copies settings between a TDispModeControls and FLTK widgets, and reports OK and Cancel to a
// listener. The usual order is Attach, Load, Show, Run; Store reads the widgets back into the
// controls. The view does not close itself on OK or Cancel while a listener is attached: the
// listener decides.
class TFltkDispModeView : public IDispModeView {
public:
    TFltkDispModeView() {
        Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
        Fl_Group* building = Fl_Group::current();
        Fl_Group::current(nullptr);
        window_ = std::make_unique<Fl_Double_Window>(ClientWidth, ClientHeight,
                                                     "Mirvolan - Choose display and game settings");
        // The window class has to be set before the window is first shown to take effect.
        window_->xclass("MirvolanSettings");
        window_->callback(OnWindowCallback, this);

        GroupBox(8, 8, 226, 212, "Display mode");
        // FLTK switches off the other radio buttons of the same parent group, so these three must
        // stay together in this box.
        FullScreen = Radio(18, 30, "Select Full Screen resolution");
        Alternate = Radio(18, 52, "Current Full Screen resolution");
        Windowed = Radio(18, 74, "Run in a window");
        Label(18, 108, 90, "Resolution:");
        Resolution = Combo(112, 108, 110);
        Label(18, 140, 90, "Colour depth:");
        ColourDepth = Combo(112, 140, 110);
        Label(18, 172, 90, "Refresh:");
        Refresh = Combo(112, 172, 110);
        // Makes the window current again, so that the next box becomes its child and not a child
        // of this one.
        Fl_Group::current()->end();

        GroupBox(242, 8, 232, 212, "Pixel format");
        Label(252, 30, 100, "Depth bits:");
        DepthBits = Combo(360, 30, 100);
        Label(252, 62, 100, "Stencil bits:");
        StencilBits = Combo(360, 62, 100);
        Label(252, 94, 100, "Alpha bits:");
        AlphaBits = Combo(360, 94, 100);
        FSAA = new Fl_Check_Button(252, 136, 110, 22, "Enable FSAA");
        FSAA->labelsize(TextSize);
        Samples = new Fl_Spinner(360, 136, 48, 22);
        Samples->type(FL_INT_INPUT);
        Samples->range(1, 128);
        Samples->step(1);
        Samples->textsize(TextSize);
        Label(412, 136, 58, "samples");
        Fl_Group::current()->end();

        GroupBox(8, 228, 466, 120, "Game Settings");
        Label(18, 252, 110, "Terrain Detail:");
        Terrain = List(132, 252, 110);
        Label(18, 284, 110, "Sound Playback:");
        SoundRate = List(132, 284, 110);
        DisableSound = new Fl_Check_Button(258, 284, 140, 22, "Disable Sound");
        DisableSound->labelsize(TextSize);
        Label(18, 316, 110, "Side-swing");
        CameraTracking = List(132, 316, 110);
        Fl_Group::current()->end();

        auto* ok = new Fl_Return_Button(310, 360, 78, 26, "OK");
        ok->labelsize(TextSize);
        ok->callback(OnOKButton, this);
        auto* cancel = new Fl_Button(396, 360, 78, 26, "Cancel");
        cancel->labelsize(TextSize);
        cancel->callback(OnCancelButton, this);

        window_->end();
        // Puts back the group that was open on entry, so a caller in the middle of building its
        // own window can go on adding to it.
        Fl_Group::current(building);
        // Centred on the screen.
        window_->position((Fl::w() - ClientWidth) / 2, (Fl::h() - ClientHeight) / 2);

        // The old dispatcher must be saved before the new one goes in; the other way round,
        // PreviewKeys would end up calling itself.
        previousDispatch = Fl::event_dispatch();
        Fl::event_dispatch(PreviewKeys);
        liveDialog = this;
    }

    ~TFltkDispModeView() override {
        // Cleared first, so that no key can reach the dialog while it is being taken down.
        liveDialog = nullptr;
        // Put back only if PreviewKeys is still the installed dispatcher; one installed later is
        // left in place.
        if (Fl::event_dispatch() == PreviewKeys) Fl::event_dispatch(previousDispatch);
        window_.reset();
    }

    // The dialog sees its keys before its controls do: Enter is OK and Escape
    // Cancel wherever the focus is, as a dialog's default and cancel buttons are.
    bool Preview(int event, Fl_Window* window) {
        // Keys for other windows, and keys pressed while no listener is attached, go on to the
        // normal handling.
        if (event != FL_KEYBOARD || window != window_.get() || !listener_) return false;
        int key = Fl::event_key();
        if (key == FL_Enter || key == FL_KP_Enter) {
            listener_->OnOK();
            // True ends the handling of this key, so the focused control and the OK button do not
            // act on it as well.
            return true;
        }
        if (key == FL_Escape) {
            listener_->OnCancel();
            return true;
        }
        return false;
    }

    // Both pointers are borrowed and must stay valid for as long as the view may use them. Without
    // controls, Load and Store do nothing.
    void Attach(IDispModeViewEvents* listener, TDispModeControls* controls) override {
        listener_ = listener;
        controls_ = controls;
    }

    void Load() override {
        if (!controls_) return;
        TDispModeControls& c = *controls_;
        LoadCombo(Resolution, c.cboResolution);
        LoadCombo(ColourDepth, c.cboColorDepth);
        LoadCombo(Refresh, c.cboRefreshRate);
        LoadCombo(DepthBits, c.cboDepthBits);
        LoadCombo(StencilBits, c.cboStencilBits);
        LoadCombo(AlphaBits, c.cboAlphaBits);
        LoadList(Terrain, c.TerrainDetailCombo);
        LoadList(SoundRate, c.SoundRateCombo);
        LoadList(CameraTracking, c.CameraTrackingCombo);
        // Setting value() on a radio button does not switch off the others, so all three are
        // written.
        FullScreen->value(c.FullScreenRadio);
        Alternate->value(c.AlternateFullScreenRadio);
        Windowed->value(c.WindowedRadio);
        FSAA->value(c.chkFSAA);
        Samples->value(c.edtFSAASamples);
        DisableSound->value(c.DisableSoundCheckbox);
    }

    // Takes the widgets' state back into the attached controls. Edits made on screen do not reach
    // the controls until this is called.
    void Store() override {
        if (!controls_) return;
        TDispModeControls& c = *controls_;
        StoreCombo(Resolution, c.cboResolution);
        StoreCombo(ColourDepth, c.cboColorDepth);
        StoreCombo(Refresh, c.cboRefreshRate);
        StoreCombo(DepthBits, c.cboDepthBits);
        StoreCombo(StencilBits, c.cboStencilBits);
        StoreCombo(AlphaBits, c.cboAlphaBits);
        // The plain lists are stored by position, and value() is -1 when no item is picked.
        c.TerrainDetailCombo.SelectIndex(Terrain->value());
        c.SoundRateCombo.SelectIndex(SoundRate->value());
        c.CameraTrackingCombo.SelectIndex(CameraTracking->value());
        c.FullScreenRadio = FullScreen->value() != 0;
        c.AlternateFullScreenRadio = Alternate->value() != 0;
        c.WindowedRadio = Windowed->value() != 0;
        c.chkFSAA = FSAA->value() != 0;
        int samples = static_cast<int>(Samples->value());
        // Holds the count within 1 to 128, the spinner's own range, whatever was typed: 0 becomes
        // 1, 200 becomes 128 and 4 stays 4.
        c.edtFSAASamples = samples < 1 ? 1 : samples > 128 ? 128 : samples;
        c.DisableSoundCheckbox = DisableSound->value() != 0;
    }

    void Show() override {
        window_->show();
        // Sends the drawing out at once, without waiting for the next turn of the event loop.
        Fl::flush();
    }
    void Hide() override {
        window_->hide();
        Fl::flush();
    }
    bool IsShown() const override { return window_->shown(); }
    // Blocks until the window is hidden, which a callback does during Fl::wait(). Call Show first,
    // or this returns at once.
    void Run() override {
        while (window_->shown()) Fl::wait();
    }

private:
    Fl_Round_Button* Radio(int x, int y, const char* caption) {
        auto* b = new Fl_Round_Button(x, y, 200, 22, caption);
        b->type(FL_RADIO_BUTTON);
        b->labelsize(TextSize);
        return b;
    }
    // An editable box: the user may type a value that is not in the menu, so its state is carried
    // as text.
    Fl_Input_Choice* Combo(int x, int y, int w) {
        auto* c = new Fl_Input_Choice(x, y, w, 22);
        c->textsize(TextSize);
        c->menubutton()->textsize(TextSize);
        return c;
    }
    // A list to pick from without typing, so its state is carried as an item index.
    Fl_Choice* List(int x, int y, int w) {
        auto* c = new Fl_Choice(x, y, w, 22);
        c->textsize(TextSize);
        return c;
    }

    static void LoadCombo(Fl_Input_Choice* box, const TComboState& state) {
        box->clear();
        for (const std::string& item : state.Items) box->add(MenuText(item).c_str());
        // Set after the items and apart from them, so text that matches no item is still shown.
        box->value(state.Text.c_str());
    }
    static void StoreCombo(Fl_Input_Choice* box, TComboState& state) {
        state.Text = box->value() ? box->value() : "";
        // The index is worked out from the text, because the user may have typed the value instead
        // of picking it.
        state.ItemIndex = state.IndexOf(state.Text);
    }
    // FLTK reuses a menu entry when the same label is added twice, so the items must differ for
    // widget positions to match ItemIndex.
    static void LoadList(Fl_Choice* box, const TComboState& state) {
        box->clear();
        for (const std::string& item : state.Items) box->add(MenuText(item).c_str());
        box->value(state.ItemIndex);
    }

    // Setting a callback replaces FLTK's default of hiding the window, so without a listener the
    // window has to be hidden here.
    static void OnWindowCallback(Fl_Widget*, void* data) {
        // Escape and the close button both cancel, as the dialog's cancel button does.
        auto* self = static_cast<TFltkDispModeView*>(data);
        if (self->listener_)
            self->listener_->OnCancel();
        else
            self->Hide();
    }
    static void OnOKButton(Fl_Widget*, void* data) {
        auto* self = static_cast<TFltkDispModeView*>(data);
        if (self->listener_) self->listener_->OnOK();
    }
    // The widget argument is unused there, so null will do.
    static void OnCancelButton(Fl_Widget*, void* data) { OnWindowCallback(nullptr, data); }

    // Owns the window, which in turn owns the widgets behind the raw pointers below; they are gone
    // once this is reset.
    std::unique_ptr<Fl_Double_Window> window_;
    Fl_Round_Button *FullScreen = nullptr, *Alternate = nullptr, *Windowed = nullptr;
    Fl_Input_Choice *Resolution = nullptr, *ColourDepth = nullptr, *Refresh = nullptr;
    Fl_Input_Choice *DepthBits = nullptr, *StencilBits = nullptr, *AlphaBits = nullptr;
    Fl_Check_Button *FSAA = nullptr, *DisableSound = nullptr;
    Fl_Spinner* Samples = nullptr;
    Fl_Choice *Terrain = nullptr, *SoundRate = nullptr, *CameraTracking = nullptr;
    IDispModeViewEvents* listener_ = nullptr;
    TDispModeControls* controls_ = nullptr;
};

int PreviewKeys(int event, Fl_Window* window) {
    if (liveDialog && liveDialog->Preview(event, window)) return 1;
    // Passes the event down the chain, for instance to the dispatcher of a status window opened
    // earlier. The last resort is Fl::handle_, because Fl::handle would call the installed
    // dispatcher again and never end.
    return previousDispatch ? previousDispatch(event, window) : Fl::handle_(event, window);
}

} // namespace

// The caller owns the view, and destroying it also takes its key preview out of use.
std::unique_ptr<IDispModeView> CreateFltkDispModeView() {
    return std::make_unique<TFltkDispModeView>();
}

} // namespace platform
