/*
 * Runs a program as a child process with its output going to files, and lets a test signal, stop
 * or await it. pid_ is the shared state: positive means a child to act on, and wait sets it to -1,
 * which turns later calls into no-ops. runProgram reads the output files after the wait, when the
 * child has finished writing.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace tw::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& outFile, const std::filesystem::path& errFile) {
  // Everything the child needs is made before the fork: it only opens files and execs.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string out = outFile.string();
  const std::string err = errFile.string();
  pid_ = fork();
  // A failed fork leaves here too: its -1 makes wait return -1.
  if (pid_ != 0) return;
  const int in = open("/dev/null", O_RDONLY);
  const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // _exit skips the exit handlers and stdio buffers copied from the test process. 126 means a
  // failed redirection, 127 a failed exec.
  if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
  execv(program.c_str(), argv.data());
  _exit(127);
}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  kill();
  wait();
}

void ChildProcess::kill() { signal(SIGKILL); }

void ChildProcess::signal(int number) {
  if (pid_ > 0) ::kill(pid_, number);
}

void ChildProcess::pause() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGSTOP);
  int status = 0;
  // WUNTRACED makes waitpid report a stop as well as an end.
  while (waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
  }
}

int ChildProcess::wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Once reaped, the number may go to another process, so it must not be signalled again.
  pid_ = -1;
  // A child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir) {
  ProgramRun run;
  run.exitCode = ChildProcess(program, args, dir / "out.txt", dir / "err.txt").wait();
  run.out = readText(dir / "out.txt");
  run.err = readText(dir / "err.txt");
  return run;
}

std::string readText(const std::filesystem::path& file) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tw::test
