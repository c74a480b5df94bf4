#pragma once
// Where the game's status lines go: the status window once it is made; before
// that, and in tests, a memory sink that keeps them (and echoes them to
// standard error when asked).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ILogSink {
public:
    virtual ~ILogSink() = default;
    // Adds a line at level 0 (plain), 1 (warning) or 2 (fatal); returns its index.
    virtual int32_t Log(const std::string& msg, uint8_t level) = 0;
    // Extends an earlier line.
    virtual void AppendToLine(int32_t index, const std::string& text, uint8_t level) = 0;
    virtual int32_t WarningCount() const = 0;
    virtual int32_t FatalCount() const = 0;
    // Waits until the user presses a character key (or gives up waiting).
    virtual void WaitForKey() = 0;
    // Handles what has happened to the log's window without waiting, so that
    // it stays alive while the game runs; called once a frame.
    virtual void ProcessEvents() {}
};

// Names the file that the lines logged while it lives are about: the model,
// texture or sound being loaded. The innermost scope counts. The log names
// such a file on lines nearby; a warning or fatal line copied alone to
// standard error must name it itself.
class TLogFileScope {
public:
    explicit TLogFileScope(std::string path);
    ~TLogFileScope();
    TLogFileScope(const TLogFileScope&) = delete;
    TLogFileScope& operator=(const TLogFileScope&) = delete;
};

// The file of the innermost scope; empty outside every scope.
std::string LogFileInScope();
// A line as its copy on standard error shows it: followed by the file in
// scope, unless there is none or the line names it already.
std::string WithLogFile(const std::string& line);

ILogSink& LogSink();
// Installs a sink (not owned); nullptr restores the memory sink.
void SetLogSink(ILogSink* sink);

// Records the calls it gets; the sink used before the status window exists and by tests.
class TMemoryLogSink : public ILogSink {
public:
    struct Entry {
        std::string Text;
        uint8_t Level;
        std::string File = {}; // the file in scope when it was logged
    };
    explicit TMemoryLogSink(bool echo = false) : echo_(echo) {}
    int32_t Log(const std::string& msg, uint8_t level) override;
    void AppendToLine(int32_t index, const std::string& text, uint8_t level) override;
    int32_t WarningCount() const override { return warnings_; }
    int32_t FatalCount() const override { return fatals_; }
    void WaitForKey() override { ++keyWaits; }

    // Lines with their levels as logged; appended text joins its line after two spaces.
    std::vector<Entry> Lines;
    int32_t keyWaits = 0;
    int32_t CountAtLevel(uint8_t level) const;
    bool Contains(const std::string& fragment) const;

private:
    bool echo_;
    int32_t warnings_ = 0;
    int32_t fatals_ = 0;
};

} // namespace platform
