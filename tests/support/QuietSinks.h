#pragma once
// A log and a notifier that keep nothing, for the fuzz targets and benchmarks:
// a long run must not grow, and a box or a stored line would only slow it.
// Header-only so that programs outside the test library can include it.
#include "platform/LogSink.h"
#include "platform/Notifier.h"

#include <cstdint>
#include <string>

namespace testsupport {

class QuietNotifier : public platform::INotifier {
public:
    void Notice(const std::string&, const std::string&) override {}
};

class QuietLog : public platform::ILogSink {
public:
    int32_t Log(const std::string&, uint8_t) override { return 0; }
    void AppendToLine(int32_t, const std::string&, uint8_t) override {}
    int32_t WarningCount() const override { return 0; }
    int32_t FatalCount() const override { return 0; }
    void WaitForKey() override {}
};

} // namespace testsupport
