#pragma once
// The status log every subsystem writes to. LoggerWin() is the status window
// once it exists, the platform's memory sink before that and in tests.
#include "platform/LogSink.h"
#include "platform/LogWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline platform::ILogSink& LoggerWin() {
    return platform::LogSink();
}

// The status window: the program's log. It keeps the lines it is given, counts
// them by severity so the game can decide after loading whether to go on, and
// writes them to MIRVOLAN.LOG whenever it closes. Its lines and counters last
// for the whole run of the program.
class TLoggerWin : public platform::ILogSink, private platform::ILogWindowEvents {
public:
    // The name of the file written at every close.
    static constexpr const char* LogFileName = "MIRVOLAN.LOG";

    explicit TLoggerWin(std::unique_ptr<platform::ILogWindow> view);
    ~TLoggerWin() override;
    TLoggerWin(const TLoggerWin&) = delete;
    TLoggerWin& operator=(const TLoggerWin&) = delete;

    // Level 0 is a plain line, 1 a warning, 2 a fatal error; any other level
    // adds the line as it is and counts nothing. Returns the new line's index.
    int32_t Log(const std::string& msg, uint8_t level) override;
    // Extends line index with two spaces and text (levels 0 to 2, counted) or
    // with the text alone (other levels, not counted).
    void AppendToLine(int32_t index, const std::string& text, uint8_t level) override;
    // Keeps the window's events moving until a character key is pressed in it,
    // or until it is closed or hidden (then no key could ever arrive). With no
    // one to press a key (Headless) it returns at once. A stop signal during
    // the wait ends the program.
    void WaitForKey() override;
    // The window's events between frames, and a stop signal's way out.
    void ProcessEvents() override;

    int32_t InfoCount() const { return InfoCount_; }
    int32_t WarningCount() const override { return WarningCount_; }
    int32_t FatalCount() const override { return FatalCount_; }
    uint8_t WaitingForKey() const { return WaitingForKey_; }
    const std::vector<std::string>& Lines() const { return lines_; }

    void Show();
    void Hide();
    bool IsShown() const;
    void BringToFront();
    void SendToBack();
    // Every close, whoever asks for it, writes the log file and hides the
    // window; the counters stay as they are.
    void Close();

    // The menu's "Save Log" and "Exit".
    void SaveLog1Click();
    void Exit1Click();

    // Where MIRVOLAN.LOG goes. By default the folder of the settings file (the
    // program's folder) or, where that is not writable, the state folder.
    void SetLogFolder(std::string folder) { logFolder_ = std::move(folder); }
    std::string LogFilePath() const;

    // Every way out of the program ends here (a fatal start-up, Exit, the end
    // of main, a stop signal): the desktop's display mode back, the log written
    // through Close, then ExitProgram. Runs once; a call while it runs only ends
    // the process. Exit codes above 128 are 128 + a stop signal's number.
    void EndProgram(int32_t exitCode);
    // The way out after the settings dialog was cancelled: as EndProgram, but
    // the log file stays as it is. Every attempt has written it as it ended,
    // and a run with no attempt has nothing that should replace the log of
    // an earlier run.
    void EndProgramKeepingLog(int32_t exitCode);

    // Puts the desktop's own display mode back; set by the display code.
    std::function<void()> RestoreDisplay = [] {};
    // Ends the process with the code; by default platform::EndProcess, which
    // ends it by the stop signal when one came. Tests replace it.
    std::function<void(int32_t exitCode)> ExitProgram;
    // No one watches the window (MIRVOLAN_NO_DIALOGS, no display): warnings
    // and fatal lines also go to standard error, naming the file in scope
    // (platform::TLogFileScope), and key waits do not wait.
    bool Headless = false;

private:
    void FormClose();
    void FormKeyPress(char key);
    // Writes every line to path, replacing the file. Empty, or what went
    // wrong in words for the user, naming the file.
    std::string WriteLines(const std::string& path) const;
    void Count(uint8_t level);
    // A stop signal that came ends the program here.
    void LeaveOnStopSignal();
    void Leave(int32_t exitCode, bool writeLog);

    void OnKeyPress(char ch) override { FormKeyPress(ch); }
    void OnClose() override { Close(); }
    void OnSaveLog() override { SaveLog1Click(); }
    void OnExit() override { Exit1Click(); }

    int32_t InfoCount_ = 0;
    int32_t WarningCount_ = 0;
    int32_t FatalCount_ = 0;
    uint8_t WaitingForKey_ = 0;

    std::unique_ptr<platform::ILogWindow> view_;
    std::vector<std::string> lines_;
    std::string logFolder_;
    bool ending_ = false;
};

// Makes the one status window on the screen (the first call; later calls give
// the same window) and installs it as the log every subsystem writes to. It
// is headless when platform::Headless() says so or the X display cannot be
// opened (it then has no screen at all), and a stop signal seen by any FLTK
// loop (a dialog's included) ends the program through it.
TLoggerWin& CreateLoggerWin();

// The program's way out for code with no status window at hand (main, the
// game shell): the status window's EndProgram once it exists, otherwise the
// process just ends with the code.
void EndProgram(int32_t exitCode);
