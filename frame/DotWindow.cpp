/*
 * Collects a pixel-format request as attribute lists, opens the game window with it, and switches
 * the screen's display mode. Construction checks OpenGL through the temporary window and fills in
 * default attributes; setters may then change them until InitGL turns the integer list into GL
 * attributes and opens the window. Later changes to the list do not reach that window unless
 * InitGL runs again. The display-mode functions are independent of the context and work on the
 * platform's display directly.
 */
#include "frame/DotWindow.h"

#include "frame/Logger.h"
#include "platform/Display.h"

TDotContext::TDotContext(platform::IGameWindow& window, bool NoTempWindow) : Window(window) {
    if (!NoTempWindow) TempWindow = std::make_unique<TDotTempWindow>(window);
    // A virtual call inside a constructor stays in this class, so a derived class's InitAttribs
    // does not run here.
    InitAttribs();
}

TDotContext::~TDotContext() = default;

// An index outside the list gives (0, 0), the same as the terminator, so a caller counting upwards
// can stop at attribute 0. After InitAttribs, indices 0 to 6 hold attributes and 7 is the
// terminator.
TDotIntAttrib TDotContext::GetIntAttrib(int32_t Index) const {
    if (Index < 0 || Index >= static_cast<int32_t>(IntAttribs.size())) return {};
    return IntAttribs[static_cast<size_t>(Index)];
}

TDotFloatAttrib TDotContext::GetFloatAttrib(int32_t Index) const {
    if (Index < 0 || Index >= static_cast<int32_t>(FloatAttribs.size())) return {};
    return FloatAttribs[static_cast<size_t>(Index)];
}

void TDotContext::InitAttribs() {
    // The terminator must be in place before the first setter call, which overwrites the last
    // element. Starting afresh also drops attributes set earlier, such as multisampling.
    IntAttribs = {{0, 0}};
    FloatAttribs = {{0, 0}};
    SetIntAttrib(WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB);
    SetIntAttrib(WGL_DRAW_TO_WINDOW_ARB, 1);
    SetIntAttrib(WGL_SUPPORT_OPENGL_ARB, 1);
    SetIntAttrib(WGL_DOUBLE_BUFFER_ARB, 1);
    SetIntAttrib(WGL_COLOR_BITS_ARB, 24);
    SetIntAttrib(WGL_DEPTH_BITS_ARB, 24);
    SetIntAttrib(WGL_STENCIL_BITS_ARB, 8);
}

void TDotContext::SetIntAttrib(int32_t Attribute, int32_t Value) {
    // The search stops short of the terminator. Setting colour bits to 24 in an empty list gives
    // (0x2014, 24), (0, 0); setting them to 32 then changes the first pair in place.
    for (size_t i = 0; i + 1 < IntAttribs.size(); ++i) {
        if (IntAttribs[i].Attribute == Attribute) {
            IntAttribs[i].Value = Value;
            return;
        }
    }
    IntAttribs.back() = {Attribute, Value};
    IntAttribs.push_back({0, 0});
}

void TDotContext::SetFloatAttrib(float Attribute, float Value) {
    for (size_t i = 0; i + 1 < FloatAttribs.size(); ++i) {
        if (FloatAttribs[i].Attribute == Attribute) {
            FloatAttribs[i].Value = Value;
            return;
        }
    }
    FloatAttribs.back() = {Attribute, Value};
    FloatAttribs.push_back({0, 0});
}

void TDotContext::SetBufferBits(int32_t ColourBits, int32_t AlphaBits, int32_t DepthBits,
                                int32_t StencilBits) {
    SetIntAttrib(WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB);
    SetIntAttrib(WGL_DRAW_TO_WINDOW_ARB, 1);
    SetIntAttrib(WGL_SUPPORT_OPENGL_ARB, 1);
    SetIntAttrib(WGL_DOUBLE_BUFFER_ARB, 1);
    SetIntAttrib(WGL_COLOR_BITS_ARB, ColourBits);
    // InitAttribs does not list alpha, so the first call after it appends this entry behind the
    // stencil bits. Multisample entries already in the list stay.
    SetIntAttrib(WGL_ALPHA_BITS_ARB, AlphaBits);
    SetIntAttrib(WGL_DEPTH_BITS_ARB, DepthBits);
    SetIntAttrib(WGL_STENCIL_BITS_ARB, StencilBits);
}

// An attribute missing from the list leaves its field at the default of TGLAttributes. The
// terminator and the entries with no matching field fall through to the default case.
platform::TGLAttributes TDotContext::Attributes() const {
    platform::TGLAttributes a;
    for (const TDotIntAttrib& p : IntAttribs) {
        switch (p.Attribute) {
        case WGL_COLOR_BITS_ARB:
            a.ColourBits = p.Value;
            break;
        case WGL_ALPHA_BITS_ARB:
            a.AlphaBits = p.Value;
            break;
        case WGL_DEPTH_BITS_ARB:
            a.DepthBits = p.Value;
            break;
        case WGL_STENCIL_BITS_ARB:
            a.StencilBits = p.Value;
            break;
        case WGL_DOUBLE_BUFFER_ARB:
            a.DoubleBuffer = p.Value;
            break;
        case WGL_SAMPLE_BUFFERS_ARB:
            a.SampleBuffers = p.Value;
            break;
        case WGL_SAMPLES_ARB:
            a.Samples = p.Value;
            break;
        default:
            break;
        }
    }
    return a;
}

bool TDotContext::InitGL() {
    if (!Window.Open(Caption, Width, Height, Kind, Attributes())) {
        // The failed-switch line that follows is all the user would see
        // otherwise; the system's own reason goes before it.
        std::string reason = Window.LastError();
        // Level 0 keeps this line out of the log's warning and fatal counts; the caller learns of
        // the failure from the false result.
        LoggerWin().Log("Could not open the OpenGL window" + (reason.empty() ? "" : ": " + reason), 0);
        return false;
    }
    // The temporary window is released only after a successful open, so a failed attempt leaves it
    // in place.
    TempWindow.reset();
    return true;
}

void TDotContext::PageFlip() {
    Window.SwapBuffers();
}

void TDotContext::MakeCurrent() {
    Window.MakeCurrent();
}

void EnumDisplayModes(const TDisplayModeCallback& Callback) {
    platform::IDisplay& display = platform::Display();
    platform::TDisplayMode mode;
    for (int32_t i = 0; display.GetMode(i, mode); ++i)
        if (!Callback(mode.Width, mode.Height, mode.Bits, mode.Refresh)) break;
}

bool SetDisplayMode(int32_t Width, int32_t Height, int32_t Bits, int32_t Refresh) {
    platform::IDisplay& display = platform::Display();
    // Only four zeros together mean the desktop; a request with just some zeros goes through the
    // normal search.
    if (Width == 0 && Height == 0 && Bits == 0 && Refresh == 0) {
        display.RestoreDesktop();
        return display.CurrentMode() == display.DesktopMode();
    }
    const platform::TDisplayMode wanted{Width, Height, Bits, Refresh};
    platform::TDisplayMode mode;
    // If a matching entry is refused, the search goes on, so a later equal entry still gets its
    // chance.
    for (int32_t i = 0; display.GetMode(i, mode); ++i)
        if (mode == wanted && display.ChangeMode(mode, platform::ModeAll)) return true;
    // The mode is also requested directly, which covers one that the list does not contain.
    if (display.ChangeMode(wanted, platform::ModeAll)) return true;
    if (!display.ChangeMode(wanted, platform::ModeBits)) return false;
    if (!display.ChangeMode(wanted, platform::ModeSize)) return false;
    // Depth and size were each accepted, but not together with the refresh:
    // the screen goes back to the desktop's mode, and that is a success only
    // when it is the mode asked for; the caller must not believe otherwise.
    display.RestoreDesktop();
    return display.CurrentMode() == wanted;
}
