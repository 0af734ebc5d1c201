#pragma once
// The scenario runner: plays a scenario file (the game's QA language) headless
// against an engine, one command per line, and reports each failed
// expectation with its line number, the command and what was found.
//
// A file that cannot be run is one line and nothing runs: missing, not a
// regular file, larger than 1 MiB, unreadable, or with a line that cannot be
// understood (frames beyond 1,000,000 and seconds beyond 10,000 in one line,
// more than 10,000,000 frames, 256 spawns or 1,000 scene loads in the whole
// file, numbers that are not decimal). Echoed commands and findings are cut
// short and their control characters escaped. A UTF-8 byte-order mark at the start is skipped.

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
  // `frameTime` turns "seconds" lines into frames for the file's bound.
  static std::optional<std::string> check(const std::string& text, const std::string& name,
                                          double frameTime = 1.0 / 60.0);
  // Run one recorded line that changes the game, without the frames the
  // runner would run after it (a replay has them); false with why in `problem`.
  static bool replayLine(Engine& engine, const std::string& line, std::string& problem);
  // What "screenshot FILE" lines call (the window's); without it they fail.
  void onScreenshot(std::function<bool(const std::string& path)> write) { screenshot_ = std::move(write); }
  // Asked between frames: once it says yes, the run ends there (the count of
  // what passed and failed is still printed).
  void stopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }

 private:
  Engine& engine_;
  std::ostream& out_;
  std::function<bool(const std::string&)> screenshot_;
  std::function<bool()> stop_;
};

}  // namespace tw
