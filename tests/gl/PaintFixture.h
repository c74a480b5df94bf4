#pragma once
// The game form on a real window for tests of the paint pass. The window's
// buffer swap only counts, so that a test reads the finished frame from the
// back buffer after FormPaint has returned.
#include "frame/DispMode.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "shell/Main.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/GameFolder.h"
#include "world/Objects.h"
#include "tests/support/GlobalsGuard.h"

#include <memory>
#include <string>

namespace testsupport {

// Forwards everything to a real window except the swap.
class TNoSwapWindow : public platform::IGameWindow {
public:
    explicit TNoSwapWindow(platform::IGameWindow& real) : real_(real) {}
    bool Open(const std::string& caption, int32_t width, int32_t height, platform::TWindowKind kind,
              const platform::TGLAttributes& attributes) override {
        return real_.Open(caption, width, height, kind, attributes);
    }
    void Close() override { real_.Close(); }
    bool IsOpen() const override { return real_.IsOpen(); }
    bool HasGL() const override { return real_.HasGL(); }
    void SwapBuffers() override { ++Swaps; }
    void SetCaption(const std::string& caption) override { real_.SetCaption(caption); }
    std::string Caption() const override { return real_.Caption(); }
    int32_t ClientWidth() const override { return real_.ClientWidth(); }
    int32_t ClientHeight() const override { return real_.ClientHeight(); }
    void PumpEvents(platform::IWindowEvents& events) override { real_.PumpEvents(events); }
    platform::TGLAttributes Granted() const override { return real_.Granted(); }

    int32_t Swaps = 0;

private:
    platform::IGameWindow& real_;
};

class PaintFixture : public GLTestWindow {
protected:
    void SetUp() override;
    void TearDown() override;

    TGameState& World() { return *Form->GameState; }
    // The world seen by the game's camera: 100 above the play plane at z = 0,
    // pitched 60 degrees down, looking along +z.
    void GameCamera();
    // The pixel (x, y from the top) where a point of the world shows in this frame's view.
    std::array<int32_t, 2> ScreenOf(float x, float y, float z);

    // Where the game starts from: empty for a scratch folder that holds only
    // the build's font (the tests make the rest), or a built data folder.
    std::string DataFolder;
    GameFolder Folder;
    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::TMemoryLogSink& Log = Globals.Log;
    platform::TRecordingNotifier& Notices = Globals.Notices;
    platform::FakeClock& Clock = Globals.Clock;
    TDotDispModeDlg Choices;
    std::unique_ptr<TNoSwapWindow> Proxy;
    std::unique_ptr<TGameForm> Form;
};

} // namespace testsupport
