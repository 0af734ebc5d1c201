// The log file of the game in a window: every line goes to the file, only
// warnings and errors to the terminal, and the file never grows past its bound
// (the one before is kept beside it).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"

namespace tw::test {
namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the terminal (standard error) shows while `body` runs.
template <class F>
std::string terminalDuring(const std::filesystem::path& into, F body) {
  std::fflush(stderr);
  const int saved = dup(2);
  std::FILE* f = std::fopen(into.c_str(), "w");
  dup2(fileno(f), 2);
  body();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(f);
  return slurp(into);
}

TEST(LogFile, EveryLineGoesToTheFileOnlyWarningsAndErrorsToTheTerminal) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tw-log-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "state" / "tidewrack.log";
  Log::setEcho(true);
  const std::string terminal = terminalDuring(dir.string() + ".err", [&] {
    ASSERT_TRUE(Log::toFile(file.string(), 4096));
    Log::info("a plain line");
    Log::warning("a warning");
    Log::error("an error");
    Log::closeFile();
    Log::info("after the file: on the terminal again");
  });
  EXPECT_EQ(terminal, "warning: a warning\nerror: an error\nafter the file: on the terminal again\n");
  EXPECT_EQ(slurp(file), "a plain line\nwarning: a warning\nerror: an error\n");

  // Many lines: the file stays within its bound, the last full one beside it.
  Log::setEcho(false);
  ASSERT_TRUE(Log::toFile(file.string(), 4096));
  for (int i = 0; i < 2000; ++i) Log::info("line " + std::to_string(i) + " of a long run");
  Log::closeFile();
  EXPECT_LE(std::filesystem::file_size(file), 4096u);
  EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 4096u);
  EXPECT_NE(slurp(file).find("line 1999 of a long run\n"), std::string::npos) << "the newest lines are in the file";
  Log::setEcho(true);
  std::filesystem::remove_all(dir);
  std::filesystem::remove(dir.string() + ".err");
}

TEST(LogFile, AFileThatCannotBeWrittenLeavesTheLogOnTheTerminal) {
  Log::setEcho(false);
  LogCapture log;
  EXPECT_FALSE(Log::toFile("/proc/no-such-dir/tidewrack.log", 4096));
  EXPECT_EQ(log.count("log: cannot write"), 1);
  Log::setEcho(true);
}

}  // namespace
}  // namespace tw::test
