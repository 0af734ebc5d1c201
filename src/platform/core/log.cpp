#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/printable.h"

namespace tw {
namespace {
bool g_echo = true;
LogCapture* g_capture = nullptr;
}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }
void Log::setEcho(bool echo) { g_echo = echo; }

void Log::write(LogLevel level, std::string_view text) {
  if (g_echo) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A line may carry names and values from outside (keys, paths): it stays one line on the terminal.
    const std::string shown = printable(text);
    std::fprintf(stderr, "%s%s\n", prefix, shown.c_str());
  }
  // Captures nest: every capture alive sees the line.
  for (LogCapture* c = g_capture; c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
}

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (const LogLine& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace tw
