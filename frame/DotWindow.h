#pragma once
// A window that owns an OpenGL rendering context, and the screen's display modes.
#include "frame/DotTmpWin.h"
#include "platform/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Attribute numbers of the pixel-format request. The colour, alpha, depth,
// stencil, double-buffer and multisample entries become the GL attributes of
// the window; the others ask for what every SDL GL window is anyway.
enum TDotAttribute : int32_t {
    WGL_DRAW_TO_WINDOW_ARB = 0x2001,
    WGL_ACCELERATION_ARB = 0x2003,
    WGL_SUPPORT_OPENGL_ARB = 0x2010,
    WGL_DOUBLE_BUFFER_ARB = 0x2011,
    WGL_COLOR_BITS_ARB = 0x2014,
    WGL_ALPHA_BITS_ARB = 0x201B,
    WGL_DEPTH_BITS_ARB = 0x2022,
    WGL_STENCIL_BITS_ARB = 0x2023,
    WGL_FULL_ACCELERATION_ARB = 0x2027,
    WGL_SAMPLE_BUFFERS_ARB = 0x2041,
    WGL_SAMPLES_ARB = 0x2042,
};

struct TDotIntAttrib {
    int32_t Attribute = 0, Value = 0;
    bool operator==(const TDotIntAttrib&) const = default;
};
struct TDotFloatAttrib {
    float Attribute = 0, Value = 0;
    bool operator==(const TDotFloatAttrib&) const = default;
};

// The rendering context of a window. The window (standing for the device
// context) is opened by InitGL: on SDL a visual is fixed when a window is
// made, so choosing a pixel format and making the window are one step.
class TDotContext {
public:
    // Unless NoTempWindow, first proves that OpenGL works at all (the
    // temporary window); when it does not, the program ends there.
    explicit TDotContext(platform::IGameWindow& window, bool NoTempWindow = false);
    virtual ~TDotContext();
    TDotContext(const TDotContext&) = delete;
    TDotContext& operator=(const TDotContext&) = delete;

    virtual TDotIntAttrib GetIntAttrib(int32_t Index) const;
    virtual TDotFloatAttrib GetFloatAttrib(int32_t Index) const;
    virtual void InitAttribs();
    // Replaces the value of a listed attribute, or appends it before the
    // terminator; the list keeps the order of first setting.
    virtual void SetIntAttrib(int32_t Attribute, int32_t Value);
    virtual void SetFloatAttrib(float Attribute, float Value);
    virtual void SetBufferBits(int32_t ColourBits, int32_t AlphaBits, int32_t DepthBits, int32_t StencilBits);
    // Opens the window with the listed attributes and makes its context
    // current; false (the reason logged) when no such window can be made.
    virtual bool InitGL();
    virtual void PageFlip();
    virtual void MakeCurrent();

    // The GL attributes the lists ask for.
    platform::TGLAttributes Attributes() const;

    platform::IGameWindow& Window;
    std::unique_ptr<TDotTempWindow> TempWindow;
    std::vector<TDotIntAttrib> IntAttribs;     // always ends with (0, 0)
    std::vector<TDotFloatAttrib> FloatAttribs; // always ends with (0, 0)
    // Where InitGL puts the window; the form sets them before.
    std::string Caption = "Mirvolan";
    int32_t Width = 640, Height = 480;
    platform::TWindowKind Kind = platform::TWindowKind::Windowed;
};

class TDotForm {
public:
    explicit TDotForm(platform::IGameWindow& window) : Context(window) {}
    virtual ~TDotForm() = default;
    // Runs the form until it closes.
    virtual void ShowModal() {}

    TDotContext Context;
};

using TDisplayModeCallback =
    std::function<bool(int32_t Width, int32_t Height, int32_t Bits, int32_t Refresh)>;

// Calls back with every display mode of the primary display in the system's
// order while the callback answers true.
void EnumDisplayModes(const TDisplayModeCallback& Callback);
// Switches the screen to a full-screen mode; four zeros ask for the desktop's
// own mode back. True only when the mode in force is the one asked for.
bool SetDisplayMode(int32_t Width, int32_t Height, int32_t Bits, int32_t Refresh);
