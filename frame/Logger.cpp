#include "frame/Logger.h"

#include "platform/Files.h"
#include "platform/Notifier.h"
#include "platform/Signals.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

const char* const SaveTitle = "Save Log";
const char* const SaveFilter = "Text Files|*.txt";
const char* const SaveDefaultExt = ".TXT";

const char* PrefixOf(uint8_t level) {
    switch (level) {
    case 1:
        return "WARNING: ";
    case 2:
        return "FATAL: ";
    default:
        return "";
    }
}

// A line break inside a message starts a new line of the log, as it would in
// any text box; CR LF, LF and a lone CR all count as one break.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// A name typed without an extension gets the dialog's default one.
std::string WithDefaultExtension(const std::string& name, const std::string& ext) {
    size_t slash = name.find_last_of('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    if (name.find('.', base) != std::string::npos) return name;
    return name + ext;
}

// The status window CreateLoggerWin made, for the program's way out.
TLoggerWin* createdWindow = nullptr;

} // namespace

TLoggerWin::TLoggerWin(std::unique_ptr<platform::ILogWindow> view)
    : ExitProgram([](int32_t exitCode) { platform::EndProcess(exitCode); }), view_(std::move(view)) {
    view_->SetListener(this);
}

TLoggerWin::~TLoggerWin() {
    if (createdWindow == this) createdWindow = nullptr;
    view_->SetListener(nullptr);
    if (&platform::LogSink() == this) platform::SetLogSink(nullptr);
}

void TLoggerWin::Count(uint8_t level) {
    switch (level) {
    case 0:
        ++InfoCount_;
        break;
    case 1:
        ++WarningCount_;
        break;
    case 2:
        ++FatalCount_;
        break;
    default:
        break;
    }
}

int32_t TLoggerWin::Log(const std::string& msg, uint8_t level) {
    std::vector<std::string> parts = SplitLines(PrefixOf(level) + msg);
    if (Headless && (level == 1 || level == 2))
        std::fprintf(stderr, "%s\n", platform::WithLogFile(JoinLines(parts)).c_str());
    view_->AppendLine(JoinLines(parts));
    for (auto& part : parts) lines_.push_back(std::move(part));
    Count(level);
    return static_cast<int32_t>(lines_.size()) - 1;
}

void TLoggerWin::AppendToLine(int32_t index, const std::string& text, uint8_t level) {
    // A line that does not exist has nothing to extend; the severity still counts.
    if (index >= 0 && index < static_cast<int32_t>(lines_.size())) {
        auto at = lines_.begin() + index;
        std::vector<std::string> parts = SplitLines(*at + (level <= 2 ? "  " : "") + text);
        if (Headless && (level == 1 || level == 2))
            std::fprintf(stderr, "%s\n", platform::WithLogFile(JoinLines(parts)).c_str());
        view_->ReplaceLine(index, JoinLines(parts));
        *at = std::move(parts[0]);
        lines_.insert(at + 1, parts.begin() + 1, parts.end());
    }
    if (level <= 2) Count(level);
}

void TLoggerWin::WaitForKey() {
    LeaveOnStopSignal();
    if (Headless) return;
    WaitingForKey_ = 1;
    // The key is asked for in this window: it must not wait behind another one.
    if (view_->IsShown()) view_->BringToFront();
    while (WaitingForKey_ != 0 && view_->IsShown()) {
        view_->PumpEvents();
        LeaveOnStopSignal();
    }
    WaitingForKey_ = 0;
}

void TLoggerWin::ProcessEvents() {
    if (view_->IsShown()) view_->PollEvents();
    LeaveOnStopSignal();
}

void TLoggerWin::LeaveOnStopSignal() {
    if (int32_t signal = platform::StopSignal()) EndProgram(128 + signal);
}

void TLoggerWin::EndProgram(int32_t exitCode) {
    Leave(exitCode, true);
}

void TLoggerWin::EndProgramKeepingLog(int32_t exitCode) {
    Leave(exitCode, false);
}

void TLoggerWin::Leave(int32_t exitCode, bool writeLog) {
    if (!ending_) {
        ending_ = true;
        // Leaving the screen in the game's display mode would strand the user
        // in it.
        if (RestoreDisplay) RestoreDisplay();
        // A run leaves its own log, which must not look like an earlier one;
        // only a run called off before it began keeps the earlier run's.
        if (writeLog)
            Close();
        else
            view_->Hide();
    }
    if (ExitProgram)
        ExitProgram(exitCode);
    else
        platform::EndProcess(exitCode);
    // Only a test's ExitProgram comes back; the next way out is a fresh one.
    ending_ = false;
}

void TLoggerWin::FormKeyPress(char key) {
    if (WaitingForKey_ != 0) WaitingForKey_ = 0;
}

void TLoggerWin::Show() {
    view_->Show();
}
void TLoggerWin::Hide() {
    view_->Hide();
}
bool TLoggerWin::IsShown() const {
    return view_->IsShown();
}
void TLoggerWin::BringToFront() {
    view_->BringToFront();
}
void TLoggerWin::SendToBack() {
    view_->SendToBack();
}

void TLoggerWin::Close() {
    FormClose();
    view_->Hide();
}

void TLoggerWin::FormClose() {
    // Nobody asked for this file at that moment: a failure is no reason to
    // stop the way out, but it must not pass unnoticed either.
    std::string problem = WriteLines(LogFilePath());
    if (!problem.empty()) std::fprintf(stderr, "Mirvolan: could not write the log: %s\n", problem.c_str());
}

std::string TLoggerWin::LogFilePath() const {
    std::string folder = logFolder_;
    if (folder.empty()) {
        folder = platform::ProgramFolder();
        if (!platform::FolderWritable(folder)) folder = platform::StateFolder();
    }
    if (folder.back() != '/') folder += '/';
    return folder + LogFileName;
}

std::string TLoggerWin::WriteLines(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "Cannot create file \"" + path + "\". " + std::strerror(errno);
    bool ok = true;
    for (size_t i = 0; ok && i < lines_.size(); ++i) {
        ok = std::fwrite(lines_[i].data(), 1, lines_[i].size(), file) == lines_[i].size() &&
             std::fputc('\n', file) != EOF;
    }
    int error = errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) return "Cannot write file \"" + path + "\". " + std::strerror(error);
    return {};
}

void TLoggerWin::SaveLog1Click() {
    std::optional<std::string> name = view_->AskSaveFileName(SaveTitle, SaveFilter);
    if (!name || name->empty()) return;
    // The user asked for this file and waits to hear whether it was written.
    std::string problem = WriteLines(WithDefaultExtension(*name, SaveDefaultExt));
    if (!problem.empty()) platform::Notifier().Notice("Mirvolan", problem);
}

void TLoggerWin::Exit1Click() {
    EndProgram(0);
}

TLoggerWin& CreateLoggerWin() {
    // The memory sink must outlive the window, which uninstalls itself at exit.
    platform::LogSink();
    // The handlers come before the window, whose loops watch for them.
    platform::InstallStopSignals();
    static std::unique_ptr<TLoggerWin> window;
    if (!window) {
        // The toolkit ends the process as soon as a window it makes needs a
        // display that is not there; the program must first say why.
        const bool haveDisplay = platform::OpenToolkitDisplay().empty();
        window = std::make_unique<TLoggerWin>(haveDisplay ? platform::CreateFltkLogWindow()
                                                          : platform::CreateScreenlessLogWindow());
        window->Headless = platform::Headless() || !haveDisplay;
        platform::SetStopHandler([](int32_t signal) { window->EndProgram(128 + signal); });
        createdWindow = window.get();
        // An exception nobody caught still leaves through the way out.
        std::set_terminate([] {
            if (createdWindow) {
                std::string what = "unknown exception";
                if (std::exception_ptr e = std::current_exception()) try {
                        std::rethrow_exception(e);
                    } catch (const std::exception& x) {
                        what = x.what();
                    } catch (...) {
                    }
                createdWindow->Log("Unexpected error: " + what, 2);
                createdWindow->EndProgram(1);
            }
            std::abort();
        });
    }
    platform::SetLogSink(window.get());
    return *window;
}

void EndProgram(int32_t exitCode) {
    if (createdWindow)
        createdWindow->EndProgram(exitCode);
    else
        platform::EndProcess(exitCode);
}
