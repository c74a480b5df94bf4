// The status window of a program that has no display to show one on.
#include "platform/LogWindow.h"

namespace platform {

namespace {

class TScreenlessLogWindow : public ILogWindow {
public:
    void SetListener(ILogWindowEvents*) override {}
    void Show() override {}
    void Hide() override {}
    // Stays false even after Show, so a caller must not loop until it turns true.
    bool IsShown() const override { return false; }
    void BringToFront() override {}
    void SendToBack() override {}
    // The separator goes before a line, not after it: "a" then "b" gives "a\nb", with no trailing
    // newline.
    void AppendLine(const std::string& text) override { text_ += (text_.empty() ? "" : "\n") + text; }
    void ReplaceLine(int32_t, const std::string&) override {}
    std::string Text() const override { return text_; }
    // Returns at once, without the interface's short wait, so it cannot pace a loop.
    void PumpEvents() override {}
    // Gives the same answer as a user who cancels.
    std::optional<std::string> AskSaveFileName(const std::string&, const std::string&) override {
        return std::nullopt;
    }

private:
    std::string text_;
};

} // namespace

std::unique_ptr<ILogWindow> CreateScreenlessLogWindow() {
    return std::make_unique<TScreenlessLogWindow>();
}

} // namespace platform
