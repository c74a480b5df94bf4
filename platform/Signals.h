#pragma once
// Stopping the program from outside: SIGINT (Ctrl-C in a terminal) and SIGTERM
// (kill, timeout, a desktop logging out). A handler may do almost nothing
// safely, so it only records the request; the program's waits and loops look
// at it and leave through their normal way out, which restores the display and
// writes the log before the process ends.
#include <cstdint>
#include <functional>

namespace platform {

// Installs the handlers, once, before any window exists. SDL is told to keep
// its own handlers out: they turn a signal into a quit event that only the
// game window's loop would see, so a key wait or a dialog would ignore it.
void InstallStopSignals();

// The signal that asked the program to stop, or 0 while none has come.
int32_t StopSignal();

// Readable from the moment a stop signal comes, so that a loop sleeping in
// select or poll wakes at once; never drained, it stays readable. -1 before
// InstallStopSignals.
int StopSignalFd();

// What an event loop that watches StopSignalFd calls (once) when it turns
// readable; set by the code that owns the way out. Not called from the handler.
void SetStopHandler(std::function<void(int32_t signal)> handler);
void RunStopHandler();

// Ends the process: by the stop signal when one came (its default action, so
// that the parent sees how the program ended), otherwise with exitCode. The
// end hooks run first, the latest added first.
[[noreturn]] void EndProcess(int32_t exitCode);

// Work that must be done before EndProcess ends the process: the owner of a
// worker thread stops it there. Exit destroys the program's static objects,
// and a thread left running would go on using them. Each hook runs at most
// once; the number returned removes it again (an unknown one is ignored).
int32_t AddEndHook(std::function<void()> hook);
void RemoveEndHook(int32_t id);

// No one to answer a dialog or press a key: MIRVOLAN_NO_DIALOGS is set (tests,
// CI, scripts) or there is no display.
bool Headless();

// Forgets a stop request; for tests that raise signals at themselves.
void ClearStopSignal();

} // namespace platform
