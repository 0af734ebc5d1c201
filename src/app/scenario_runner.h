#pragma once
// The scenario runner: plays a scenario file (the game's QA language) headless
// against an engine, one command per line, and reports each failed
// expectation with its line number, the command and what was found.

#include <iosfwd>
#include <string>
#include <vector>

namespace tw {
class Engine;

struct ScenarioResult {
  int passed = 0;
  int failed = 0;
  bool malformed = false;  // a line could not be understood; the run stopped there
  bool refused = false;    // a scene it loaded was refused; the run stopped there
};

class ScenarioRunner {
 public:
  ScenarioRunner(Engine& engine, std::ostream& out);
  // Run a whole file's text; `name` appears in messages.
  ScenarioResult run(const std::string& text, const std::string& name);
  // Run a file from disk (an unreadable file is one error and a failed result).
  ScenarioResult runFile(const std::string& path);

 private:
  Engine& engine_;
  std::ostream& out_;
};

}  // namespace tw
