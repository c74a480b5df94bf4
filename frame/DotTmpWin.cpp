#include "frame/DotTmpWin.h"

#include "platform/Notifier.h"
#include "platform/Text.h"

#include <cstdlib>

std::function<void(int)> TDotTempWindow::ExitProgram = [](int code) { std::exit(code); };

TDotTempWindow::TDotTempWindow(platform::IGameWindow& window) : window_(window) {
    FormCreate();
}

TDotTempWindow::~TDotTempWindow() {
    FormClose();
}

void TDotTempWindow::Probe() {
    platform::TGLProbe probe = window_.ProbeGL();
    // The system gives no error number here; 0 stands in its place.
    switch (probe.Failure) {
    case platform::GLProbeWorks:
        break;
    case platform::GLProbeNoFormat:
        throw EDotException(
            platform::Format("Couldn't set pixel format for temp window.\n%d: %s", 0, probe.Reason.c_str()));
    case platform::GLProbeNoContext:
        throw EDotException(
            platform::Format("Couldn't create temporary context.\n%d: %s", 0, probe.Reason.c_str()));
    default:
        throw EDotException("WGL_ARB_pixel_format not found!");
    }
}

void TDotTempWindow::FormCreate() {
    try {
        Probe();
        open_ = true;
    } catch (const EDotException& e) {
        platform::Notifier().Notice(e.what(), RequirementsText);
        if (ExitProgram) ExitProgram(1);
    }
}

void TDotTempWindow::FormClose() {
    // The probe's window and context are gone as soon as it answers; nothing
    // of it outlives the check.
    open_ = false;
}
