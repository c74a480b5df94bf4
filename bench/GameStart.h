#pragma once
// The game form started on an SDL window at 1024 x 768 without sound, as a
// player starts it, for the benchmarks that paint. Status lines and notices
// are kept out of sight, and a start that fails skips the benchmark with the
// reason instead of ending the whole run.
#include "frame/DispMode.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Window.h"
#include "shell/Main.h"
#include "tests/support/GlobalsGuard.h"
#include "tests/support/SizedWindow.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace benchsupport {

// Starts the game from Folder, with the random generator seeded with Seed, and
// hands the form to Run; when the start logs a fatal line, the benchmark is
// skipped with WhyFatal.
inline void WithStartedGame(benchmark::State& state, const std::string& Folder, const char* WhyFatal,
                            const std::function<void(TGameForm&)>& Run,
                            uint64_t Seed = testsupport::kFreshSeed) {
    testsupport::GlobalsGuard globals(Seed);
    const platform::TMemoryLogSink& log = globals.Log;
    Shell().ExitProgram = [] {};
    std::unique_ptr<platform::IGameWindow> window = platform::CreateSdlWindow();
    // The game's own window would open at its design size.
    testsupport::TSizedWindow sized(*window, 1024, 768);
    TDotDispModeDlg choices;
    choices.DisplayMode = 2;
    choices.ScreenWidth = 1024;
    choices.ScreenHeight = 768;
    choices.DisableSoundCheckbox = true;
    {
        std::unique_ptr<TGameForm> form;
        try {
            form = std::make_unique<TGameForm>(sized, choices, Folder);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        if (form && log.FatalCount() > 0) {
            state.SkipWithError(WhyFatal);
            form.reset();
        }
        if (form) Run(*form);
    }
    window.reset();
}

// Benchmarks that open a window are registered only where one can be opened;
// What names them in the line that says they were skipped.
inline bool WindowsCanOpen(const char* What) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "%s: no display, skipped\n", What);
        return false;
    }
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    setenv("MIRVOLAN_NO_DIALOGS", "1", 0);
    return true;
}

} // namespace benchsupport
