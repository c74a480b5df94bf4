#pragma once
// The status log every subsystem writes to. LoggerWin() is the status window
// once it exists, the platform's memory sink before that and in tests.
#include "platform/LogSink.h"

inline platform::ILogSink& LoggerWin() { return platform::LogSink(); }
