#include "frame/DotWindow.h"

void TDotContext::SetBufferBits(int32_t colourBits, int32_t alphaBits, int32_t depthBits, int32_t stencilBits) {
    Attributes.ColourBits = colourBits;
    Attributes.AlphaBits = alphaBits;
    Attributes.DepthBits = depthBits;
    Attributes.StencilBits = stencilBits;
}

void TDotContext::SetIntAttrib(int32_t attribute, int32_t value) {
    if (attribute == 0x2041) Attributes.SampleBuffers = value;
    if (attribute == 0x2042) Attributes.Samples = value;
}

bool TDotContext::InitGL(const std::string& caption, int32_t width, int32_t height, platform::TWindowKind kind) {
    return Window.Open(caption, width, height, kind, Attributes);
}

void TDotContext::PageFlip() { Window.SwapBuffers(); }
