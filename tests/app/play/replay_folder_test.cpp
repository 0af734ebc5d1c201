// The window's replay folder: under $XDG_STATE_HOME (else ~/.local/state), made
// when missing, and holding only the newest few replays.

#include "app/play/replay_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

TEST(ReplayFolder, FollowsTheStateDirectoryRules) {
  const char* was = std::getenv("XDG_STATE_HOME");
  // Copied before the first setenv, since changing the variable may invalidate the pointer from
  // getenv.
  const std::string saved = was ? was : "";
  setenv("XDG_STATE_HOME", "/tmp/state-here", 1);
  EXPECT_EQ(defaultReplayFolder(), "/tmp/state-here/tidewrack/replays");
  // A relative path does not count, so the folder falls back to the one under HOME, which must be
  // set for this test.
  setenv("XDG_STATE_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultReplayFolder(), std::string(std::getenv("HOME")) + "/.local/state/tidewrack/replays");
  // A variable that was unset is removed again rather than left empty.
  if (was) setenv("XDG_STATE_HOME", saved.c_str(), 1);
  else unsetenv("XDG_STATE_HOME");
}

TEST(ReplayFolder, KeepsTheNewestAndLeavesOtherFilesAlone) {
  // Neither this folder nor its parent exists yet, so the first call has to make both.
  const fs::path dir = fs::temp_directory_path() / ("tw-replay-folder-" + std::to_string(getpid())) / "replays";
  std::string error;
  const std::string first = nextReplayPath(dir.string(), 3, error);
  ASSERT_FALSE(first.empty()) << error;
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(fs::path(first).parent_path(), dir);
  EXPECT_EQ(fs::path(first).extension(), ".twr");
  // Names sort by when the run started.
  for (const char* name : {"20260101-000000-1.twr", "20260102-000000-1.twr", "20260103-000000-1.twr",
                           "20260104-000000-1.twr", "notes.txt"})
    std::ofstream(dir / name) << "x";
  // The new replay counts towards the limit of three: of the four older ones two may stay, so
  // those of the first and second go. The text file is neither counted nor removed.
  ASSERT_FALSE(nextReplayPath(dir.string(), 3, error).empty());
  EXPECT_FALSE(fs::exists(dir / "20260101-000000-1.twr"));
  EXPECT_FALSE(fs::exists(dir / "20260102-000000-1.twr"));
  EXPECT_TRUE(fs::exists(dir / "20260103-000000-1.twr"));
  EXPECT_TRUE(fs::exists(dir / "20260104-000000-1.twr"));
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));

  // A folder that cannot be made is one line.
  std::ofstream(dir / "blocked") << "a file";
  // A plain file stands where a parent folder would be needed, so making the folder must fail.
  EXPECT_TRUE(nextReplayPath((dir / "blocked" / "replays").string(), 3, error).empty());
  EXPECT_NE(error.find("cannot make the replay folder"), std::string::npos) << error;
  fs::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace tw::test
