#pragma once
// Everything a load said that was not a plain line: warnings, fatal lines and
// notices, one per line, so a failed expectation shows what went wrong.
#include "platform/LogSink.h"
#include "platform/Notifier.h"

#include <string>

namespace testsupport {

inline std::string Complaints(const platform::TMemoryLogSink& log, const platform::TRecordingNotifier& notices) {
    std::string out;
    for (const auto& l : log.Lines)
        if (l.Level > 0) out += l.Text + "\n";
    for (const auto& n : notices.Notices) out += "notice: " + n.Text + "\n";
    return out;
}

} // namespace testsupport
