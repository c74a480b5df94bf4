#pragma once
// A real window that the game form opens at a size the test or benchmark
// chose, whatever size and kind the form asks for. It never paces the frames:
// tests and benchmarks step them themselves.
#include "platform/Window.h"

#include <cstdint>
#include <string>

namespace testsupport {

class TSizedWindow : public platform::IGameWindow {
public:
    TSizedWindow(platform::IGameWindow& real, int32_t width, int32_t height)
        : real_(real), width_(width), height_(height) {}
    bool Open(const std::string& caption, int32_t, int32_t, platform::TWindowKind,
              const platform::TGLAttributes& attributes) override {
        return real_.Open(caption, width_, height_, platform::TWindowKind::Windowed, attributes);
    }
    void Close() override { real_.Close(); }
    bool IsOpen() const override { return real_.IsOpen(); }
    bool HasGL() const override { return real_.HasGL(); }
    void SwapBuffers() override { real_.SwapBuffers(); }
    void SetCaption(const std::string& caption) override { real_.SetCaption(caption); }
    std::string Caption() const override { return real_.Caption(); }
    int32_t ClientWidth() const override { return real_.ClientWidth(); }
    int32_t ClientHeight() const override { return real_.ClientHeight(); }
    void PumpEvents(platform::IWindowEvents& events) override { real_.PumpEvents(events); }
    platform::TGLAttributes Granted() const override { return real_.Granted(); }
    void MakeCurrent() override { real_.MakeCurrent(); }
    std::string LastError() const override { return real_.LastError(); }

private:
    platform::IGameWindow& real_;
    int32_t width_, height_;
};

} // namespace testsupport
