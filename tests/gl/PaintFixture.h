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
#include "tests/support/SizedWindow.h"
#include "world/Objects.h"
#include "tests/support/GlobalsGuard.h"

#include <memory>
#include <string>

namespace testsupport {

// The test's window at the test's size, whose buffer swap only counts.
class TNoSwapWindow : public TSizedWindow {
public:
    using TSizedWindow::TSizedWindow;
    void SwapBuffers() override { ++Swaps; }

    int32_t Swaps = 0;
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
