#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "platform/GLContext.h"

#include <SDL.h>
#include <cstdio>

namespace platform {
namespace {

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
        // An X server can drop a connection made right after another one closed
        // (SDL's X11 driver opens, closes and reopens the display as it starts,
        // and Xvfb resets such connections now and then): try again briefly.
        int attempts = 0;
        while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (++attempts >= 25) {
                std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
                return false;
            }
            SDL_Delay(20);
        }
        videoInit_ = true;
        SDL_GL_ResetAttributes();
        SetColourBits(a.ColourBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.AlphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.DepthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.StencilBits);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.SampleBuffers);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.SampleBuffers ? a.Samples : 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
        if (kind == TWindowKind::FullScreen) flags = SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   flags);
        if (!window_) return Fail();
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return Fail();
        NewGLContextGeneration();
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(0); // not always allowed; the game runs unthrottled either way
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

    void PumpEvents(IWindowEvents& events) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: events.OnClose(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.OnClose();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) events.OnResize(ClientWidth(), ClientHeight());
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Keys().ReleaseAll();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                int32_t vk = VirtualKeyFor(e.key.keysym.sym, e.key.keysym.scancode);
                if (vk == 0) break;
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
                    if (c >= 32 && c < 127) events.OnKeyPress(static_cast<char>(c));
                }
                break;
            default: break;
            }
        }
    }

private:
    bool Fail() {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        Close();
        return false;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoInit_ = false;
    TGLAttributes granted_;
};

} // namespace

std::unique_ptr<IGameWindow> CreateSdlWindow() { return std::make_unique<SdlWindow>(); }

} // namespace platform
