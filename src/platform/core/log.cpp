/*
 * Sends each line to a size-limited file, to stderr and to the captures alive at that moment. The
 * level shorthands all go through write, which works on process-wide globals: the open file, its
 * byte count, the echo flag and the newest capture. A null g_file means no file is in use, and
 * plain lines then reach the terminal too.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/printable.h"

namespace tw {
namespace {
bool g_echo = true;
LogCapture* g_capture = nullptr;
std::FILE* g_file = nullptr;
std::string g_path;
long g_maxBytes = 0, g_written = 0;

// Start the file again, keeping the last one as PATH.1.
void rotate() {
  if (g_file) std::fclose(g_file);
  std::rename(g_path.c_str(), (g_path + ".1").c_str());
  g_file = std::fopen(g_path.c_str(), "w");
  g_written = 0;
}

// Counts prefix, text and newline before writing: the error "stuck" takes 7 + 5 + 1 = 13 bytes, so
// at 1020 of 1024 the file rotates first and the count restarts at 13. A line longer than the
// limit still goes whole into the fresh file.
void toTheFile(LogLevel level, const std::string& shown) {
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  const long size = long(std::string_view(prefix).size() + shown.size() + 1);
  if (g_written + size > g_maxBytes) rotate();
  if (!g_file) return;
  std::fprintf(g_file, "%s%s\n", prefix, shown.c_str());
  std::fflush(g_file);
  g_written += size;
}
}  // namespace

bool Log::toFile(const std::string& path, long maxBytes) {
  closeFile();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    warning("log: cannot write " + path + "; the log stays on the terminal");
    return false;
  }
  g_file = f;
  g_path = path;
  g_maxBytes = std::max(1024L, maxBytes);
  // Appending keeps earlier lines, so their size counts towards the limit.
  std::fseek(g_file, 0, SEEK_END);
  g_written = std::ftell(g_file);
  if (g_written < 0) g_written = 0;
  return true;
}

void Log::closeFile() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }
void Log::setEcho(bool echo) { g_echo = echo; }

void Log::write(LogLevel level, std::string_view text) {
  // A line may carry names and values from outside (keys, paths): it stays one line on the terminal.
  const std::string shown = (g_echo || g_file) ? printable(text) : std::string();
  if (g_file) toTheFile(level, shown);
  // Tested after the file write: a rotation that fails to reopen the file leaves g_file null, and
  // the line then shows here whatever its level.
  if (g_echo && (!g_file || level != LogLevel::Info)) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, shown.c_str());
  }
  // Captures nest: every capture alive sees the line.
  for (LogCapture* c = g_capture; c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
}

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
// Puts the previous capture back on top, so captures must end in reverse order of creation.
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (const LogLine& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace tw
