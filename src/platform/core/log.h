#pragma once
// The engine log: plain lines, warnings and errors, process-wide.
// Lines go to stderr (unless muted; control characters escaped, see
// printable.h) and to every active LogCapture; once a log file is set, every
// line goes to it as well and the terminal shows only warnings and errors.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
// Write a plain line.
void info(std::string_view text);
// Write a warning line.
void warning(std::string_view text);
// Write an error line.
void error(std::string_view text);
// Write a line of the given level.
void write(LogLevel level, std::string_view text);
// Echo lines to stderr (on by default).
void setEcho(bool echo);
// Write every line to this file too, from now on, with its level; the
// terminal then shows only warnings and errors. The file is kept under
// `maxBytes`: when it would grow past that, it is moved to PATH.1 (replacing
// the one before) and a fresh one begins. False, with a warning on the
// terminal, when the file cannot be opened (the log then stays as it was).
bool toFile(const std::string& path, long maxBytes);
// Stop writing to the file (and show every line on the terminal again).
void closeFile();
}  // namespace Log

// Collects the lines written while it lives; tests use it to check log output.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // True if any captured line contains text.
  bool contains(std::string_view text) const;
  // Number of captured lines that contain text.
  int count(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  friend void Log::write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* previous_;
};

}  // namespace tw
