#pragma once
// The scenario runner: plays a scenario file (the game's QA language) headless
// against an engine, one command per line, and reports each failed
// expectation with its line number, the command and what was found.
//
// A file that cannot be run is one line and nothing runs: missing, not a
// regular file, larger than 1 MiB, unreadable, or with a line that cannot be
// understood (frames beyond 1,000,000 and seconds beyond 10,000 included).
// Echoed commands and findings are cut short.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tw {
class Engine;

struct ScenarioResult {
  int passed = 0;
  int failed = 0;
  bool unrunnable = false;  // the file could not be run (see above); nothing ran
  bool refused = false;     // a scene it loaded was refused; the run stopped there
  // 2 for a file that cannot be run or a refused scene, 1 when an expectation failed, else 0.
  int exitCode() const;
};

class ScenarioRunner {
 public:
  ScenarioRunner(Engine& engine, std::ostream& out);
  // Run a whole file's text; `name` appears in messages.
  ScenarioResult run(const std::string& text, const std::string& name);
  // Run a file from disk.
  ScenarioResult runFile(const std::string& path);
  // The message for the first line of `text` that cannot be understood, or nothing; runs nothing.
  static std::optional<std::string> check(const std::string& text, const std::string& name);
  // What "screenshot FILE" lines call (the window's); without it they fail.
  void onScreenshot(std::function<bool(const std::string& path)> write) { screenshot_ = std::move(write); }

 private:
  Engine& engine_;
  std::ostream& out_;
  std::function<bool(const std::string&)> screenshot_;
};

}  // namespace tw
