/*
 * Routes log lines to the installed sink, or to an echoing in-memory one when none is installed,
 * and keeps a stack of the files in progress. A scope object pushes its path when built and pops
 * it when destroyed, so the innermost scope names the file that the memory sink stores with each
 * new line. Level 1 counts as a warning and level 2 as fatal.
 */
#include "platform/LogSink.h"

#include <cstdio>

namespace platform {

namespace {
ILogSink* installed = nullptr;
// Loading happens on the main thread only; the scopes nest with its calls.
std::vector<std::string> fileScopes;
} // namespace

TLogFileScope::TLogFileScope(std::string path) {
    fileScopes.push_back(std::move(path));
}

// Removes the newest path, whichever scope put it there, so scopes must end in the reverse order
// of their creation.
TLogFileScope::~TLogFileScope() {
    fileScopes.pop_back();
}

std::string LogFileInScope() {
    return fileScopes.empty() ? std::string() : fileScopes.back();
}

std::string WithLogFile(const std::string& line) {
    const std::string file = LogFileInScope();
    if (file.empty() || line.find(file) != std::string::npos) return line;
    return line + " (file: " + file + ")";
}

ILogSink& LogSink() {
    static TMemoryLogSink fallback(true);
    return installed ? *installed : fallback;
}

// Only the pointer is kept, so the sink must outlive its installation; null brings the fallback
// back.
void SetLogSink(ILogSink* sink) { installed = sink; }

int32_t TMemoryLogSink::Log(const std::string& msg, uint8_t level) {
    Lines.push_back({msg, level, LogFileInScope()});
    if (level == 1) ++warnings_;
    if (level == 2) ++fatals_;
    if (echo_)
        std::fprintf(stderr, "%s\n",
                     level == 1   ? WithLogFile("WARNING: " + msg).c_str()
                     : level == 2 ? WithLogFile("FATAL: " + msg).c_str()
                                  : msg.c_str());
    return static_cast<int32_t>(Lines.size()) - 1;
}

void TMemoryLogSink::AppendToLine(int32_t index, const std::string& text, uint8_t level) {
    // As in the status window: a line that does not exist has nothing to
    // extend, but the severity still counts.
    if (index >= 0 && index < static_cast<int32_t>(Lines.size()))
        Lines[static_cast<size_t>(index)].Text += (level <= 2 ? "  " : "") + text;
    // The line keeps its stored level: appending at level 1 to a level 0 line raises warnings_,
    // but CountAtLevel(1) stays the same.
    if (level == 1) ++warnings_;
    if (level == 2) ++fatals_;
    if (echo_) std::fprintf(stderr, "  %s\n", text.c_str());
}

int32_t TMemoryLogSink::CountAtLevel(uint8_t level) const {
    int32_t n = 0;
    for (const auto& e : Lines) n += e.Level == level ? 1 : 0;
    return n;
}

bool TMemoryLogSink::Contains(const std::string& fragment) const {
    for (const auto& e : Lines)
        if (e.Text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace platform
