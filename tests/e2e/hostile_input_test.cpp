// Hostile input to the whole program: bad flags and settings, a store that is
// damaged, locked, frozen or a folder, and scenario files that cannot be run.
// Each is one message and its exit code, and the saved game is never lost.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/preference_store.h"
#include "support/child_process.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// What is at the store's path when the program starts.
enum class Store {
  Saved,      // a saved game: gold=7, Quests=2
  Garbage,    // a file that is not a database
  Locked,     // the saved game, with a write lock held by another program
  Immutable,  // the saved game in a folder made immutable (holds for root too)
  Folder,     // a folder
};

struct Case {
  const char* name;
  std::vector<std::string> args;  // "{file}" stands for the case's file
  std::string fileText;           // written to the case's file when not empty
  const char* message;            // the text of its one line
  int exitCode;
  Store store = Store::Saved;
};

constexpr const char* kGarbage = "these bytes are someone's notes, not a database\n";

void saveGame(const fs::path& file) {
  Engine engine;
  PreferenceStore& s = engine.add(std::make_unique<PreferenceStore>(file.string()));
  s.setInt("gold", 7);
  s.setInt("Quests", 2);
}

// Lines of the program's output that carry the text.
int linesWith(const std::string& output, const std::string& text) {
  std::istringstream lines(output);
  int n = 0;
  for (std::string line; std::getline(lines, line);) n += line.find(text) != std::string::npos;
  return n;
}

// Lines that report a fault: the program's own ("tidewrack: ...") or the log's errors.
std::vector<std::string> faultLines(const std::string& output) {
  std::istringstream lines(output);
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("tidewrack: ") || line.starts_with("error: ") || line.find(": FAILED") != std::string::npos ||
        line.find("scenario file ") == 0 || line.find(": malformed line") != std::string::npos)
      found.push_back(line);
  return found;
}

TEST(HostileInput, EachIsOneMessageAndItsExitCodeAndTheSavedGameIsKept) {
  const std::string longLine = "frames " + std::string(100000, '9') + "\n";
  const Case cases[] = {
      // flags
      {"unknown flag", {"--bogus"}, "", "The following argument was not expected: --bogus", 2},
      {"frame time too long", {"--frame-time", "1e9"}, "", "--frame-time: run.frame_time: expected a number of seconds above 0 and at most 1", 2},
      {"frame time zero", {"--frame-time", "0"}, "", "above 0 and at most 1, found 0", 2},
      {"seed not a number", {"--seed", "abc"}, "", "--seed: run.seed: expected a whole number", 2},
      {"network unknown", {"--network", "sometimes"}, "", "--network: device.network: expected one of auto, online, offline", 2},
      {"memory zero", {"--memory", "0"}, "", "device.memory_mb: expected a positive whole number", 2},
      {"two lengths of run", {"--frames", "5", "--seconds", "5"}, "", "run.frames and run.seconds: give one length of run, not both", 2},
      {"run too long", {"--seconds", "1e12"}, "", "--seconds: run.seconds: expected a number of seconds above 0 and at most 864000", 2},
      {"autoplay limit out of range", {"--set", "autoplay.max_game_hours=-2"}, "", "autoplay.max_game_hours: expected a number of hours above 0 and at most 168", 2},
      {"set without a value", {"--set", "novalue"}, "", "--set: expected KEY=VALUE, found \"novalue\"", 2},
      {"unknown scene", {"--scene", "99"}, "", "cannot load scene 99: no scene has that index (scenes: 0, 1, 2)", 2},
      {"unknown key on the command line", {"--set", "nosuch.key=1"}, "",
       "warning: unknown settings key 'nosuch.key' (did you mean 'run.seed'?)", 0},
      // settings
      {"settings file missing", {"--settings", "/nonexistent/settings.toml"}, "", "settings file \"/nonexistent/settings.toml\": no such file", 2},
      {"settings that do not parse", {"--settings", "{file}"}, "[run\nseed = 4\n", "line 1, column 5", 2},
      {"setting of the wrong type", {"--settings", "{file}"}, "[run]\nseed = \"four\"\n", "run.seed: expected a whole number", 2},
      {"ad setting out of its choices", {"--settings", "{file}"}, "[ads]\npacing = \"sometimes\"\n", "ads.pacing: \"sometimes\" is not one of frame, realtime", 2},
      {"typo in the settings file", {"--settings", "{file}"}, "[run]\nsede = 3\n", "warning: unknown settings key 'run.sede' (did you mean 'run.seed'?)", 0},
      // the store
      {"store that is not a database", {}, "", "is not a valid database", 0, Store::Garbage},
      {"store locked at quit", {"--scenario", "{file}"}, "set-pref wood 9\nframes 2\n", "still locked by another program at quit; 1 key was not saved", 3, Store::Locked},
      {"store in an immutable folder", {"--scenario", "{file}"}, "expect-pref gold 7\n", "reads the stored values but will not save changes", 0, Store::Immutable},
      {"store path is a folder", {}, "", "keeps preferences in memory only and will not save them", 0, Store::Folder},
      // scenario files
      {"scenario missing", {"--scenario", "/nonexistent.scn"}, "", "scenario file /nonexistent.scn: no such file", 2},
      {"scenario is a folder", {"--scenario", "/tmp"}, "", "scenario file /tmp: not a regular file", 2},
      {"scenario is a device", {"--scenario", "/dev/zero"}, "", "scenario file /dev/zero: not a regular file", 2},
      {"scenario over 1 MiB", {"--scenario", "{file}"}, std::string((1 << 20) + 1, '#'), "too large (1048577 bytes; a scenario has at most 1048576)", 2},
      {"malformed line", {"--scenario", "{file}"}, "frames 5\nfly away\n", ":2: fly away: malformed line", 2},
      {"count beyond its bound", {"--scenario", "{file}"}, "frames 2000000\n", "frames takes a whole number from 0 to 1000000", 2},
      {"seconds beyond their bound", {"--scenario", "{file}"}, "seconds 20000\n", "seconds", 2},
      {"long line, cut short", {"--scenario", "{file}"}, longLine, ":1: frames 999", 2},
      {"failed expectation", {"--scenario", "{file}"}, "expect-pref gold 8\n", ":1: expect-pref gold 8: FAILED: found 7", 1},
  };

  Log::setEcho(false);
  const fs::path root = fs::temp_directory_path() / ("tw-hostile-" + std::to_string(getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    const fs::path storeDir = root / "store";
    fs::create_directories(storeDir);
    const fs::path store = storeDir / "prefs.db";
    const fs::path file = root / "input";
    if (!c.fileText.empty()) std::ofstream(file, std::ios::binary) << c.fileText;

    std::string storeArg = store.string();
    if (c.store == Store::Garbage) {
      std::ofstream(store, std::ios::binary) << kGarbage;
    } else if (c.store == Store::Folder) {
      storeArg = storeDir.string();
    } else {
      saveGame(store);
    }
    sqlite3* holder = nullptr;
    if (c.store == Store::Locked) {
      ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const bool frozen = c.store == Store::Immutable &&
                        std::system(("chattr +i '" + storeDir.string() + "' 2>/dev/null").c_str()) == 0;
    if (c.store == Store::Immutable && !frozen) {
      std::cout << "skipped \"" << c.name << "\": chattr +i is not possible here\n";
      continue;
    }

    std::vector<std::string> args{"--headless", "--network", "online", "--store", storeArg};
    for (const std::string& a : c.args) args.push_back(a == "{file}" ? file.string() : a);
    const ProgramRun run = runProgram(TIDEWRACK_BINARY, args, root);
    if (frozen) [[maybe_unused]] int rc = std::system(("chattr -i '" + storeDir.string() + "'").c_str());
    if (holder) {
      sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(holder);
    }

    const std::string output = run.err + run.out;
    EXPECT_EQ(run.exitCode, c.exitCode) << output.substr(0, 2000);
    EXPECT_EQ(linesWith(output, c.message), 1) << output.substr(0, 2000);
    const std::vector<std::string> faults = faultLines(output);
    EXPECT_LE(faults.size(), 1u) << output.substr(0, 2000);
    for (const std::string& line : faults) EXPECT_LE(line.size(), 300u) << "a fault line is cut short";

    // Nothing of the saved game is lost: a file that was not a store is kept aside as it was.
    if (c.store == Store::Garbage) {
      int asides = 0;
      for (const auto& entry : fs::directory_iterator(storeDir))
        if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
          asides += readText(entry.path()) == kGarbage;
      EXPECT_EQ(asides, 1);
    } else if (c.store != Store::Folder) {
      Engine engine;
      PreferenceStore& s = engine.add(std::make_unique<PreferenceStore>(store.string()));
      EXPECT_TRUE(s.persistent());
      EXPECT_EQ(s.getInt("gold"), 7);
      EXPECT_EQ(s.getInt("Quests"), 2);
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace tw::test
