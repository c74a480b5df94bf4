#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "platform/GLContext.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace platform {
namespace {

// An X server can drop a connection made right after another one closed
// (SDL's X11 driver opens, closes and reopens the display as it starts, and
// Xvfb resets such connections now and then): try again briefly.
bool InitVideo() {
    // The 25th failure gives up, so the retries add at most 24 pauses of 20 ms, about half a
    // second.
    int attempts = 0;
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (++attempts >= 25) {
            std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
            return false;
        }
        SDL_Delay(20);
    }
    return true;
}

// Bits are counted in whole stored bytes: 24 colour bits kept in four bytes give 32, and 15 bits
// in two bytes give 16.
TDisplayMode FromSdl(const SDL_DisplayMode& m) {
    return {m.w, m.h, static_cast<int32_t>(SDL_BYTESPERPIXEL(m.format) * 8), m.refresh_rate};
}

// The one game window that is full screen in a mode of its own, which the
// display must be able to put back to the desktop's mode from any way out.
SDL_Window* modeWindow = nullptr;

// SDL's video, held for the length of one question about the display. A
// video subsystem kept alive between windows keeps the state SDL read when
// it started (hints, the keyboard's focus) for every later window.
class TVideoScope {
public:
    TVideoScope() : ok_(InitVideo()) {}
    // A failed start took no count and must not give one back. With a window open SDL's count
    // stays above zero, so its video keeps running.
    ~TVideoScope() {
        if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    explicit operator bool() const { return ok_; }

private:
    bool ok_;
};

class SdlDisplay : public IDisplay {
public:
    bool GetMode(int32_t index, TDisplayMode& mode) override {
        // The list is read afresh at the start of every walk through it.
        if (index == 0) {
            modes_.clear();
            TVideoScope video;
            SDL_DisplayMode m;
            for (int i = 0; video && i < SDL_GetNumDisplayModes(0) && SDL_GetDisplayMode(0, i, &m) == 0; ++i)
                modes_.push_back(FromSdl(m));
        }
        if (index < 0 || index >= static_cast<int32_t>(modes_.size())) return false;
        mode = modes_[static_cast<size_t>(index)];
        return true;
    }
    TDisplayMode DesktopMode() override {
        TVideoScope video;
        SDL_DisplayMode m;
        if (!video || SDL_GetDesktopDisplayMode(0, &m) != 0) return {};
        return FromSdl(m);
    }
    TDisplayMode CurrentMode() override { return requested_ ? FromSdl(*requested_) : DesktopMode(); }
    bool ChangeMode(const TDisplayMode& mode, uint8_t fields) override {
        TDisplayMode wanted = CurrentMode();
        if (fields & ModeSize) wanted.Width = mode.Width, wanted.Height = mode.Height;
        if (fields & ModeBits) wanted.Bits = mode.Bits;
        if (fields & ModeRefresh) wanted.Refresh = mode.Refresh;
        TVideoScope video;
        if (!video) return false;
        int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
            TDisplayMode d = FromSdl(m);
            if (d.Width != wanted.Width || d.Height != wanted.Height || d.Bits != wanted.Bits) continue;
            if ((fields & ModeRefresh) && d.Refresh != wanted.Refresh) continue;
            requested_ = m;
            if (modeWindow) SDL_SetWindowDisplayMode(modeWindow, &m);
            return true;
        }
        return false;
    }
    void RestoreDesktop() override {
        requested_.reset();
        // Leaving full screen hands the screen back in the desktop's mode.
        if (modeWindow) SDL_SetWindowFullscreen(modeWindow, 0);
    }
    TDisplayMode ReachedMode() override {
        TVideoScope video;
        if (!video) return {};
        // The full-screen window holds the mode SDL picked for it, the closest
        // to the one asked for; the display takes that mode only when the
        // system made the switch, so the display's mode is what was reached.
        int index = modeWindow ? SDL_GetWindowDisplayIndex(modeWindow) : 0;
        SDL_DisplayMode m;
        if (index < 0 || SDL_GetCurrentDisplayMode(index, &m) != 0) return {};
        return FromSdl(m);
    }
    std::optional<SDL_DisplayMode> Requested() const { return requested_; }

private:
    std::optional<SDL_DisplayMode> requested_;
    std::vector<TDisplayMode> modes_;
};

SdlDisplay& RealDisplay() {
    static SdlDisplay display;
    return display;
}
// Not owned: an installed display must stay alive until another one, or null, replaces it.
IDisplay* installedDisplay = nullptr;

void SetColourBits(int32_t colourBits) {
    int r = 8, g = 8, b = 8;
    if (colourBits == 16) r = 5, g = 6, b = 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, r);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, g);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, b);
}

class SdlWindow : public IGameWindow {
public:
    ~SdlWindow() override { Close(); }

    bool Open(const std::string& caption, int32_t width, int32_t height, TWindowKind kind,
              const TGLAttributes& a) override {
        Close();
        if (!InitVideo()) {
            lastError_ = SDL_GetError();
            return false;
        }
        videoInit_ = true;
        SDL_GL_ResetAttributes();
        SetColourBits(a.ColourBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.AlphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.DepthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.StencilBits);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, a.DoubleBuffer ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.SampleBuffers);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.SampleBuffers ? a.Samples : 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
        std::optional<SDL_DisplayMode> mode = RealDisplay().Requested();
        if (kind == TWindowKind::FullScreen || (kind == TWindowKind::FullScreenMode && !mode))
            flags = SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (kind == TWindowKind::FullScreenMode && mode) {
            flags = SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN;
            width = mode->w;
            height = mode->h;
        }
        // A full-screen window starts at the screen's corner: without a window
        // manager to make it full screen, a centred one would stay where the
        // desktop's size put it once the mode changes under it.
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (flags & SDL_WINDOW_FULLSCREEN) {
            SDL_Rect screen{};
            if (SDL_GetDisplayBounds(0, &screen) == 0) x = screen.x, y = screen.y;
        }
        window_ = SDL_CreateWindow(caption.c_str(), x, y, width, height, flags);
        if (!window_) return Fail();
        if (kind == TWindowKind::WindowedOuter) FitOuterSize(width, height);
        if (flags & SDL_WINDOW_FULLSCREEN && mode) {
            SDL_SetWindowDisplayMode(window_, &*mode);
            modeWindow = window_;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return Fail();
        NewGLContextGeneration();
        SDL_GL_MakeCurrent(window_, context_);
        // Vertical sync where the system allows it (Xvfb and some drivers do
        // not): without it the frame loop paces itself.
        swapSynced_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
        granted_ = a;
        int v = 0;
        if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &v) == 0) granted_.SampleBuffers = v;
        if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &v) == 0) granted_.Samples = v;
        if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &v) == 0) granted_.DepthBits = v;
        if (SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &v) == 0) granted_.StencilBits = v;
        SDL_StartTextInput();
        return true;
    }

    void Close() override {
        // The display must forget the window before it is destroyed, or a later mode change would
        // use a dead pointer.
        if (modeWindow == window_) modeWindow = nullptr;
        // The context goes before its window, and the window before video. Each handle is cleared,
        // so a second Close, such as the destructor's, releases nothing twice.
        if (context_) {
            SDL_GL_DeleteContext(context_);
            NewGLContextGeneration();
        }
        context_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit_ = false;
    }

    bool IsOpen() const override { return window_ != nullptr; }
    bool HasGL() const override { return context_ != nullptr; }
    void SwapBuffers() override {
        if (window_) SDL_GL_SwapWindow(window_);
    }
    void SetCaption(const std::string& caption) override {
        if (window_) SDL_SetWindowTitle(window_, caption.c_str());
    }
    std::string Caption() const override { return window_ ? SDL_GetWindowTitle(window_) : ""; }
    int32_t ClientWidth() const override {
        int w = 0, h = 0;
        if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int32_t ClientHeight() const override {
        int w = 0, h = 0;
        if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    TGLAttributes Granted() const override { return granted_; }
    bool SwapWaitsForRefresh() const override { return swapSynced_; }
    int32_t RefreshRate() const override {
        SDL_DisplayMode m;
        int index = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
        if (index < 0 || SDL_GetCurrentDisplayMode(index, &m) != 0) return 0;
        return m.refresh_rate;
    }
    std::string LastError() const override { return lastError_; }
    void MakeCurrent() override {
        if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
    }
    void HideCursor() override { SDL_ShowCursor(SDL_DISABLE); }
    void CursorPos(int32_t& x, int32_t& y) const override {
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        if (window_) SDL_GetWindowPosition(window_, &wx, &wy);
        x = gx - wx;
        y = gy - wy;
    }

    // Tries GL on a hidden window of one pixel. No window gives GLProbeNoFormat, no context
    // GLProbeNoContext; when both succeed the default TGLProbe is returned.
    TGLProbe ProbeGL() override {
        TGLProbe probe;
        if (!InitVideo()) return {GLProbeNoFormat, SDL_GetError()};
        SDL_GL_ResetAttributes();
        SetColourBits(24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!w) {
            probe = {GLProbeNoFormat, SDL_GetError()};
        } else if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
            SDL_GL_DeleteContext(c);
            NewGLContextGeneration();
        } else {
            probe = {GLProbeNoContext, SDL_GetError()};
        }
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Creating the probe's context made it current, so an open window's own context has to be
        // made current again before it can draw.
        MakeCurrent();
        return probe;
    }

    void PumpEvents(IWindowEvents& events) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: events.OnClose(); break;
            case SDL_WINDOWEVENT:
                // SDL also sends SDL_QUIT when the last window closes, so one click can call
                // OnClose twice.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.OnClose();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) events.OnResize(ClientWidth(), ClientHeight());
                // A key let go while another window has the focus sends no key-up here and would
                // stay held in the table.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Keys().ReleaseAll();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                int32_t vk = VirtualKeyFor(e.key.keysym.sym, e.key.keysym.scancode);
                if (vk == 0) break;
                // The table is updated first, so a handler that looks up the key sees its new
                // state. It takes vk itself, while the listener gets what EventKeyFor makes of it.
                Keys().SetKey(vk, down);
                if (down) {
                    events.OnKeyDown(EventKeyFor(vk));
                    // Control characters come with their key; printable ones as text input.
                    if (vk == 13 || vk == 27 || vk == 8 || vk == 9) events.OnKeyPress(static_cast<char>(vk));
                } else {
                    events.OnKeyUp(EventKeyFor(vk));
                }
                break;
            }
            case SDL_TEXTINPUT:
                for (const char* p = e.text.text; *p; ++p) {
                    unsigned char c = static_cast<unsigned char>(*p);
                    // SDL's text is UTF-8 and only printable ASCII passes: an accented letter is
                    // two or more bytes above 127 and gives no key press.
                    if (c >= 32 && c < 127) events.OnKeyPress(static_cast<char>(c));
                }
                break;
            default: break;
            }
        }
    }

private:
    // The frame is the window manager's: it says the frame's size before it
    // shows the window, which SDL waits for when it makes one, and SDL reads
    // that with the events that came meanwhile. The client area gives up the
    // frame's share of the outer size, and the frame is centred. With no
    // window manager there is no frame, and the client area is the whole.
    void FitOuterSize(int32_t width, int32_t height) {
        SDL_PumpEvents();
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
            top = left = bottom = right = 0;
        SDL_SetWindowSize(window_, std::max(1, width - left - right), std::max(1, height - top - bottom));
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
        // SDL places the client area; the frame's corner is centred.
        SDL_SetWindowPosition(window_, screen.x + (screen.w - width) / 2 + left,
                              screen.y + (screen.h - height) / 2 + top);
    }

    bool Fail() {
        // Copied before Close, whose SDL calls may replace the error text.
        lastError_ = SDL_GetError();
        std::fprintf(stderr, "SDL window: %s\n", lastError_.c_str());
        Close();
        return false;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoInit_ = false;
    bool swapSynced_ = false;
    TGLAttributes granted_;
    std::string lastError_;
};

} // namespace

std::unique_ptr<IGameWindow> CreateSdlWindow() { return std::make_unique<SdlWindow>(); }

IDisplay& Display() { return installedDisplay ? *installedDisplay : RealDisplay(); }
void SetDisplay(IDisplay* display) { installedDisplay = display; }

} // namespace platform
