// The status window the tests drive: it records what it is asked and hands
// out the events a test queues.
#include "platform/LogWindow.h"

namespace platform {

namespace {

// A text with n breaks gives n + 1 parts, so the result is never empty: "" gives one empty line,
// and "a\n" gives "a" and "". ReplaceLine relies on this when it takes the first part.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

} // namespace

void TFakeLogWindow::Show() {
    shown_ = true;
    Calls.push_back("Show");
}

void TFakeLogWindow::Hide() {
    shown_ = false;
    Calls.push_back("Hide");
}

void TFakeLogWindow::AppendLine(const std::string& text) {
    for (auto& line : SplitLines(text)) Lines.push_back(std::move(line));
}

// An index outside the list changes nothing. Putting "x\ny" at index 1 of {a, b, c} gives {a, x,
// y, c}, so the index of c moves from 2 to 3.
void TFakeLogWindow::ReplaceLine(int32_t index, const std::string& text) {
    if (index < 0 || index >= static_cast<int32_t>(Lines.size())) return;
    std::vector<std::string> parts = SplitLines(text);
    auto at = Lines.begin() + index;
    *at = parts[0];
    Lines.insert(at + 1, parts.begin() + 1, parts.end());
}

std::string TFakeLogWindow::Text() const {
    std::string text;
    // The break goes before every line but the first, so the text has no trailing break of its
    // own.
    for (size_t i = 0; i < Lines.size(); ++i) text += (i ? "\n" : "") + Lines[i];
    return text;
}

void TFakeLogWindow::PollEvents() {
    ++Polls;
    // Runs before the queue is looked at, so an event queued by the hook can go out in this same
    // call.
    if (OnPump) OnPump();
    if (queue_.empty()) return;
    TEvent e = queue_.front();
    queue_.pop_front();
    Deliver(e);
}

void TFakeLogWindow::PumpEvents() {
    ++Pumps;
    if (OnPump) OnPump();
    if (queue_.empty()) return;
    TEvent e = queue_.front();
    // The event leaves the queue before delivery, so a listener that pumps again from its handler
    // gets the next event, not this one twice.
    queue_.pop_front();
    Deliver(e);
}

void TFakeLogWindow::Deliver(TEvent e) {
    if (!listener_) {
        if (e.Kind == TEventKind::Close) shown_ = false; // nobody to ask: the window just goes
        return;
    }
    switch (e.Kind) {
    case TEventKind::KeyPress:
        listener_->OnKeyPress(e.Ch);
        break;
    case TEventKind::Close:
        // With a listener set, shown_ stays as it is unless the listener hides the window.
        listener_->OnClose();
        break;
    case TEventKind::SaveLog:
        listener_->OnSaveLog();
        break;
    case TEventKind::Exit:
        listener_->OnExit();
        break;
    }
}

std::optional<std::string> TFakeLogWindow::AskSaveFileName(const std::string& title,
                                                           const std::string& filter) {
    SaveQuestions.push_back({title, filter});
    return ChosenFileName;
}

} // namespace platform
