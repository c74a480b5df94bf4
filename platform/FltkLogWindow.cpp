// The status window on FLTK: a menu bar over a read-only text display.
#include "platform/LogWindow.h"

#include "platform/Signals.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// The window measures 765 x 623 with its frame; a title bar and borders take
// about this much of that.
constexpr int OuterWidth = 765, OuterHeight = 623;
constexpr int FrameWidth = 8, FrameHeight = 30;
constexpr int MenuHeight = 25;
constexpr int TextSize = 11;
// How long one pump waits for something to happen before handing back.
constexpr double PumpWait = 0.01;

// The character a key press gives, or 0 for keys that give none (function,
// arrow, modifier and editing keys).
char CharacterOf(int key, const char* text, int length) {
    switch (key) {
    case FL_Enter:
    case FL_KP_Enter:
        return '\r';
    case FL_Escape:
        return 27;
    case FL_Tab:
        return '\t';
    case FL_BackSpace:
        return '\b';
    case FL_Delete:
        return 0;
    default:
        break;
    }
    if (key >= FL_F && key <= FL_F_Last) return 0;
    return length > 0 && text ? text[0] : 0;
}

int CountBreaks(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class TFltkLogWindow;

// Every status window on the screen, for the key preview below.
std::vector<TFltkLogWindow*> liveWindows;
Fl_Event_Dispatch previousDispatch = nullptr;
int PreviewKeys(int event, Fl_Window* window);

// Every FLTK loop, a modal dialog's or a file chooser's included, wakes when
// a stop signal comes and hands it to the program's way out.
void OnStopSignalFd(FL_SOCKET fd, void*) {
    Fl::remove_fd(fd); // it stays readable: one call is enough
    RunStopHandler();
}

void WatchStopSignals() {
    static bool watching = false;
    if (watching || StopSignalFd() < 0) return;
    watching = true;
    Fl::add_fd(StopSignalFd(), FL_READ, OnStopSignalFd);
}

class TFltkLogWindow : public ILogWindow {
public:
    TFltkLogWindow() {
        // The GTK chooser drags GTK into the process; FLTK's own chooser does the job.
        Fl::option(Fl::OPTION_FNFC_USES_GTK, false);

        int width = OuterWidth - FrameWidth, height = OuterHeight - FrameHeight;
        // A window made while another window is being built would become part of it.
        Fl_Group* building = Fl_Group::current();
        Fl_Group::current(nullptr);
        window_ = std::make_unique<Fl_Double_Window>(16, 16, width, height, "Mirvolan - Status");
        window_->xclass("mirvolan");
        window_->callback(OnWindowCallback, this);

        menu_ = new Fl_Menu_Bar(0, 0, width, MenuHeight);
        menu_->add("&File/&Save Log", 0, OnSaveLogItem, this);
        menu_->add("&File/&Exit", 0, OnExitItem, this);

        display_ = new Fl_Text_Display(0, MenuHeight, width, height - MenuHeight);
        display_->buffer(buffer_.get());
        display_->box(FL_DOWN_FRAME);
        display_->color(FL_BLACK, FL_DARK_GREEN);
        display_->textcolor(FL_GREEN);
        display_->textfont(FL_COURIER);
        display_->textsize(TextSize);
        display_->scrollbar_align(FL_ALIGN_BOTTOM_RIGHT);
        window_->resizable(display_);
        window_->end();
        Fl_Group::current(building);

        WatchStopSignals();
        if (liveWindows.empty()) {
            previousDispatch = Fl::event_dispatch();
            Fl::event_dispatch(PreviewKeys);
        }
        liveWindows.push_back(this);
    }

    ~TFltkLogWindow() override {
        liveWindows.erase(std::remove(liveWindows.begin(), liveWindows.end(), this), liveWindows.end());
        if (liveWindows.empty()) Fl::event_dispatch(previousDispatch);
        window_.reset(); // the display lets go of the buffer before the buffer goes
    }

    void SetListener(ILogWindowEvents* listener) override { listener_ = listener; }

    void Show() override {
        window_->show();
        Fl::flush();
    }

    void Hide() override {
        window_->hide();
        Fl::flush();
    }

    bool IsShown() const override { return window_->shown(); }

    void BringToFront() override {
        if (window_->shown()) window_->show(); // showing a shown window raises it
    }

    void SendToBack() override {
        if (!window_->shown()) return;
        XLowerWindow(fl_display, fl_xid(window_.get()));
        XFlush(fl_display);
    }

    void AppendLine(const std::string& text) override {
        if (lines_ > 0) buffer_->append("\n");
        buffer_->append(text.c_str());
        lines_ += 1 + CountBreaks(text);
        // Follow the newest line from its start, as a log should.
        display_->insert_position(buffer_->line_start(buffer_->length()));
        display_->show_insert_position();
    }

    void ReplaceLine(int32_t index, const std::string& text) override {
        if (index < 0 || index >= lines_) return;
        int start = buffer_->skip_lines(0, index);
        buffer_->replace(start, buffer_->line_end(start), text.c_str());
        lines_ += CountBreaks(text);
    }

    std::string Text() const override {
        char* raw = buffer_->text();
        std::string text(raw ? raw : "");
        std::free(raw);
        return text;
    }

    void PumpEvents() override { Fl::wait(PumpWait); }

    void PollEvents() override { Fl::check(); }

    std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& filter) override {
        Fl_Native_File_Chooser chooser;
        chooser.type(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
        chooser.title(title.c_str());
        std::string fltkFilter = FltkFilter(filter);
        chooser.filter(fltkFilter.c_str());
        if (chooser.show() != 0 || !chooser.filename()) return std::nullopt;
        return std::string(chooser.filename());
    }

    bool Owns(const Fl_Window* window) const { return window == window_.get(); }

    void KeyPreview() {
        char ch = CharacterOf(Fl::event_key(), Fl::event_text(), Fl::event_length());
        if (ch != 0 && listener_) listener_->OnKeyPress(ch);
    }

private:
    static void OnWindowCallback(Fl_Widget*, void* data) {
        // FLTK closes a window on Escape; here Escape is just a key.
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        auto* self = static_cast<TFltkLogWindow*>(data);
        if (self->listener_)
            self->listener_->OnClose();
        else
            self->Hide();
    }

    static void OnSaveLogItem(Fl_Widget*, void* data) {
        auto* self = static_cast<TFltkLogWindow*>(data);
        if (self->listener_) self->listener_->OnSaveLog();
    }

    static void OnExitItem(Fl_Widget*, void* data) {
        auto* self = static_cast<TFltkLogWindow*>(data);
        if (self->listener_) self->listener_->OnExit();
    }

    std::unique_ptr<Fl_Text_Buffer> buffer_ = std::make_unique<Fl_Text_Buffer>();
    std::unique_ptr<Fl_Double_Window> window_;
    Fl_Menu_Bar* menu_ = nullptr;        // owned by the window
    Fl_Text_Display* display_ = nullptr; // owned by the window
    ILogWindowEvents* listener_ = nullptr;
    int lines_ = 0;
};

// The window sees every key meant for any of its controls before they do,
// so a key ends a wait wherever the focus is; the key then goes on as usual.
int PreviewKeys(int event, Fl_Window* window) {
    if (event == FL_KEYBOARD) {
        for (TFltkLogWindow* w : liveWindows)
            if (w->Owns(window)) w->KeyPreview();
    }
    return previousDispatch ? previousDispatch(event, window) : Fl::handle_(event, window);
}

} // namespace

std::unique_ptr<ILogWindow> CreateFltkLogWindow() {
    return std::make_unique<TFltkLogWindow>();
}

std::string OpenToolkitDisplay() {
    // Asked by the status window and again by main: a display that could not
    // be opened is not tried a second time.
    static std::string problem;
    if (fl_display || !problem.empty()) return problem;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return problem = "No X display: DISPLAY is not set. Mirvolan needs an X server: set DISPLAY to one, "
                         "or run it under Xvfb.";
    // The toolkit ends the program with its bare "Can't open display" when it
    // cannot connect, so a connection of our own asks first. It stays open
    // while the toolkit connects: a server that resets the moment its last
    // client leaves (Xvfb does) would refuse the toolkit in that moment.
    ::Display* probe = XOpenDisplay(name);
    if (!probe)
        return problem = std::string("Cannot open the X display \"") + name +
                         "\" that DISPLAY names: is its X server running, and may this user use it?";
    // The toolkit's own way in: it takes the character type from the user's
    // locale and installs its X error handlers, which turn a request the
    // server refuses (focus on a window that has gone, say) into a warning
    // where Xlib's default handler would end the program.
    fl_open_display();
    XCloseDisplay(probe);
    return {};
}

std::string FltkFilter(const std::string& filter) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        size_t bar = filter.find('|', start);
        items.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::string out;
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        if (!out.empty()) out += '\n';
        out += items[i] + '\t' + items[i + 1];
    }
    return out;
}

} // namespace platform
