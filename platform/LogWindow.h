#pragma once
// The status window's screen side: a window with one read-only text area, a
// File menu and a save-file chooser. The status log's logic drives it through
// this interface and hears back through ILogWindowEvents; tests use the fake.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ILogWindowEvents {
public:
    virtual ~ILogWindowEvents() = default;
    // A key that gives a character was pressed while the window had the
    // keyboard, whichever of its controls had the focus. Enter, Escape, Tab and
    // Backspace come as 13, 27, 9 and 8; function, arrow and modifier keys never come.
    virtual void OnKeyPress(char ch) {}
    // The user asked to close the window (its close button); the window stays
    // until the listener hides it. With no listener it hides itself.
    virtual void OnClose() {}
    // The menu items File, Save Log and File, Exit.
    virtual void OnSaveLog() {}
    virtual void OnExit() {}
};

class ILogWindow {
public:
    virtual ~ILogWindow() = default;
    // Where the window's events go; not owned, nullptr for nowhere.
    virtual void SetListener(ILogWindowEvents* listener) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // True while the window is on the screen.
    virtual bool IsShown() const = 0;
    virtual void BringToFront() = 0;
    virtual void SendToBack() = 0;
    // Adds a line at the end and scrolls to it; a '\n' in the text starts a further line.
    virtual void AppendLine(const std::string& text) = 0;
    // Replaces line index (0 is the first); a '\n' in the text starts a further line.
    virtual void ReplaceLine(int32_t index, const std::string& text) = 0;
    // The text the window shows, its lines joined by '\n'.
    virtual std::string Text() const = 0;
    // Delivers what has happened to the window to the listener, waiting a
    // moment for something to happen when nothing has.
    virtual void PumpEvents() = 0;
    // Delivers what has already happened, without waiting; for a caller with
    // a loop of its own (the game's frames).
    virtual void PollEvents() {}
    // Asks the user for a file to save into. filter is "Description|pattern"
    // pairs joined by '|'. Nothing when the user cancels.
    virtual std::optional<std::string> AskSaveFileName(const std::string& title,
                                                       const std::string& filter) = 0;
};

// The real window. Needs a display once it is shown.
std::unique_ptr<ILogWindow> CreateFltkLogWindow();

// A status window for a program with no display to show one on: it shows
// nothing, keeps only its text, and no event ever comes from it.
std::unique_ptr<ILogWindow> CreateScreenlessLogWindow();

// Opens the X display that DISPLAY names for the toolkit, once, before any of
// its windows. Empty when it is open; otherwise why no window of the program
// can be shown, one line for the user that names DISPLAY. (The toolkit's own
// complaint names neither the variable nor a cure.)
std::string OpenToolkitDisplay();

// "Text Files|*.txt|All|*" as the file chooser writes it: "Text Files\t*.txt\nAll\t*".
std::string FltkFilter(const std::string& filter);

// Records what it is asked to do and delivers queued events when pumped.
class TFakeLogWindow : public ILogWindow {
public:
    void SetListener(ILogWindowEvents* listener) override { listener_ = listener; }
    void Show() override;
    void Hide() override;
    bool IsShown() const override { return shown_; }
    void BringToFront() override { Calls.push_back("BringToFront"); }
    void SendToBack() override { Calls.push_back("SendToBack"); }
    void AppendLine(const std::string& text) override;
    void ReplaceLine(int32_t index, const std::string& text) override;
    std::string Text() const override;
    void PumpEvents() override;
    // Delivers one queued event as PumpEvents does.
    void PollEvents() override;
    std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& filter) override;

    enum class TEventKind { KeyPress, Close, SaveLog, Exit };
    struct TEvent {
        TEventKind Kind;
        char Ch = 0;
    };
    // Delivered one per PumpEvents, in order.
    void Queue(TEvent e) { queue_.push_back(e); }
    // Delivers an event at once, as a menu click inside the window's own loop would.
    void Deliver(TEvent e);

    // The name the next AskSaveFileName returns (nothing: the user cancels).
    std::optional<std::string> ChosenFileName;
    struct TSaveQuestion {
        std::string Title, Filter;
    };
    std::vector<TSaveQuestion> SaveQuestions;
    // The calls that change the window, such as "Show", "Hide", "BringToFront".
    std::vector<std::string> Calls;
    std::vector<std::string> Lines;
    int32_t Pumps = 0;
    int32_t Polls = 0;
    // Called at every pump and poll before the event, as the world outside
    // would act while the window waits (a test raises a signal here).
    std::function<void()> OnPump;

private:
    ILogWindowEvents* listener_ = nullptr;
    bool shown_ = false;
    std::deque<TEvent> queue_;
};

} // namespace platform
