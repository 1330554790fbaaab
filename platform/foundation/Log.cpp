/*
 * Formats a printf-style line and hands it to one process-wide sink, or to standard error when
 * none is set. A single mutex covers both the output and the swap of the sink, so a sink runs with
 * it held and must not log or replace the sink itself.
 */
#include "platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void logText(const std::string& text) {
  std::lock_guard<std::mutex> lock(logMutex());
  if (currentSink()) {
    currentSink()(text);
    return;
  }
  std::fputs(text.c_str(), stderr);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

void logLine(const char* format, ...) {
  if (format == nullptr) return;
  va_list args;
  va_start(args, format);
  // Measuring uses up a va_list, so the first pass gets a copy.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  logText(text);
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(logMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace platform
