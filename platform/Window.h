#pragma once
// The game window with its OpenGL context. A visual is fixed when a window is
// made, so asking for a pixel format is one attempt to open the window with
// those bits; failure means the format is not available.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace platform {

struct TGLAttributes {
    int32_t ColourBits = 24; // 24 gives 8/8/8, 16 gives 5/6/5
    int32_t AlphaBits = 0;
    int32_t DepthBits = 24;
    int32_t StencilBits = 0;
    int32_t DoubleBuffer = 1;
    int32_t SampleBuffers = 0;
    int32_t Samples = 0;
};

enum class TWindowKind {
    Windowed,       // a normal window whose client area is the given size
    FullScreen,     // borderless, covering the display in the desktop's own mode
    FullScreenMode, // borderless, in the display mode last accepted by Display()
    // A normal window whose outer size, the window manager's frame included,
    // is the given size, centred on the screen; the client area is what the
    // frame leaves.
    WindowedOuter,
};

// Whether OpenGL works at all, asked with a hidden 1x1 window with a plain
// double-buffered 24-bit format and a throwaway context, gone again at once.
enum TGLProbeResult : uint8_t {
    GLProbeWorks = 0,
    GLProbeNoFormat = 1,  // no window with such a format
    GLProbeNoContext = 2, // no context on it
};
struct TGLProbe {
    TGLProbeResult Failure = GLProbeWorks;
    std::string Reason; // what the system said
};

// What a window reports while its events are pumped. Key codes are Windows
// virtual-key codes; Shift, Ctrl and Alt come as 16, 17 and 18 whichever side.
class IWindowEvents {
public:
    virtual ~IWindowEvents() = default;
    virtual void OnKeyDown(int32_t vk) {}
    virtual void OnKeyUp(int32_t vk) {}
    // A key that gives a character: printable text, and Enter (13), Escape (27),
    // Backspace (8) and Tab (9) as their control characters.
    virtual void OnKeyPress(char ch) {}
    virtual void OnClose() {}
    virtual void OnResize(int32_t width, int32_t height) {}
};

class IGameWindow {
public:
    virtual ~IGameWindow() = default;
    // Opens the window and makes its context current; false when no visual with
    // these bits exists (nothing stays open then).
    virtual bool Open(const std::string& caption, int32_t width, int32_t height, TWindowKind kind,
                      const TGLAttributes& attributes) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // True when the window has a real OpenGL context that drawing may use.
    virtual bool HasGL() const = 0;
    virtual void SwapBuffers() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::string Caption() const = 0;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    // Delivers the pending events, feeding the key table as it goes.
    virtual void PumpEvents(IWindowEvents& events) = 0;
    // The attributes the context really got (sample count and so on).
    virtual TGLAttributes Granted() const = 0;
    // Whether a buffer swap waits for the display's refresh. Where the system
    // would not set that, the frame loop paces itself.
    virtual bool SwapWaitsForRefresh() const { return true; }
    // The refresh rate of the display the window is on, in Hz; 0 when unknown.
    virtual int32_t RefreshRate() const { return 0; }

    virtual TGLProbe ProbeGL() { return {}; }
    virtual void MakeCurrent() {}
    // Why the last Open failed, as the system put it.
    virtual std::string LastError() const { return {}; }
    // The game takes no mouse input: the pointer disappears over its window.
    virtual void HideCursor() {}
    // The pointer's position in client coordinates.
    virtual void CursorPos(int32_t& x, int32_t& y) const { x = y = 0; }
};

// An SDL window with an OpenGL compatibility context.
std::unique_ptr<IGameWindow> CreateSdlWindow();

// A window with no screen and no GL: the world runs, nothing is drawn. Tests
// queue events on it and count the buffer swaps.
class TNullWindow : public IGameWindow {
public:
    bool Open(const std::string& caption, int32_t width, int32_t height, TWindowKind kind,
              const TGLAttributes& attributes) override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool HasGL() const override { return false; }
    void SwapBuffers() override { ++Swaps; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    std::string Caption() const override { return caption_; }
    int32_t ClientWidth() const override { return width_; }
    int32_t ClientHeight() const override { return height_; }
    void PumpEvents(IWindowEvents& events) override;
    TGLAttributes Granted() const override { return attributes_; }

    enum class TEventKind { KeyDown, KeyUp, KeyPress, Close, Resize };
    struct TEvent {
        TEventKind Kind;
        int32_t A = 0, B = 0;
    };
    // A key event also moves the key table, as the real window does.
    void Queue(TEvent e) { queue_.push_back(e); }
    int32_t Swaps = 0;
    // Nothing is shown, so there is nothing to pace by default; a test clears
    // it to stand for a driver that will not sync the swap.
    bool SwapSynced = true;
    int32_t DisplayRefresh = 0;
    bool SwapWaitsForRefresh() const override { return SwapSynced; }
    int32_t RefreshRate() const override { return DisplayRefresh; }

private:
    bool open_ = false;
    std::string caption_;
    int32_t width_ = 0, height_ = 0;
    TGLAttributes attributes_;
    std::deque<TEvent> queue_;
};

} // namespace platform
