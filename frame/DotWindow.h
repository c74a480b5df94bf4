#pragma once
// A window that owns an OpenGL rendering context.
#include "platform/Window.h"

#include <cstdint>
#include <string>

// The rendering context of a window: the pixel-format bits asked for, the
// context's creation and the buffer swap.
class TDotContext {
public:
    explicit TDotContext(platform::IGameWindow& window) : Window(window) {}

    void SetBufferBits(int32_t colourBits, int32_t alphaBits, int32_t depthBits, int32_t stencilBits);
    // Multisampling attributes (WGL_SAMPLE_BUFFERS_ARB 0x2041, WGL_SAMPLES_ARB 0x2042).
    void SetIntAttrib(int32_t attribute, int32_t value);
    // Opens the window with the bits asked for; false when no such format exists.
    bool InitGL(const std::string& caption, int32_t width, int32_t height, platform::TWindowKind kind);
    void PageFlip();

    platform::IGameWindow& Window;
    platform::TGLAttributes Attributes;
};

class TDotForm {
public:
    explicit TDotForm(platform::IGameWindow& window) : Context(window) {}
    virtual ~TDotForm() = default;

    TDotContext Context;
};
