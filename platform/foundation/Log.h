#pragma once
// The system log: one plain line per call, no levels, safe from any thread.
#include <functional>
#include <string>

namespace platform {

// printf-style; a line that does not end in '\n' gets one on standard error.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(const std::string& text);

// A sink receives each call's text exactly as formatted (tests capture lines
// with it). While a sink is set, nothing is written to standard error.
using LogSink = std::function<void(const std::string&)>;
LogSink setLogSink(LogSink sink);  // returns the previous sink

}  // namespace platform
