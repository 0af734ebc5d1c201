#pragma once
// Programs started by tests: the game's own binary run as a player or a
// crash would run it, its standard output and error going to files.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tw::test {

class ChildProcess {
 public:
  // Start `program` with `args`; standard input is empty.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& outFile,
               const std::filesystem::path& errFile);
  // A child still running is killed and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // SIGKILL: no handler, no flush, no destructor runs in the child.
  void kill();
  // Send a signal (SIGTERM, SIGINT: the program's own handling).
  void signal(int number);
  // Wait for the end: the exit code, or 128 + the signal that ended it.
  int wait();
  // SIGSTOP, returning once the child is stopped (signals sent now wait for SIGCONT).
  void pause();

 private:
  pid_t pid_ = -1;
};

// A run to its end.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Run `program` to its end in `dir` (its output files live there).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir);

std::string readText(const std::filesystem::path& file);

}  // namespace tw::test
