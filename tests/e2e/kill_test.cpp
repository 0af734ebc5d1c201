// The game killed with SIGKILL at random moments, restarted on the same store
// each time: the file always opens intact, holds every frame the game had
// finished saving, and the caught totals never go backwards (unless the
// game itself spent them, which its saves show).
//
// The game reports each save ("store: saving frame F: key=value ..." before
// the transaction, "store: saved frame F" after it). Every frame's writes are
// saved at that frame's end, so a key written a frame or more before the kill
// is in a "saved" block, or in the one "saving" block the kill interrupted.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "game/state/resource_kinds.h"
#include "support/child_process.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, std::int64_t>;

// A save block: whether it wiped the store first, and what it wrote.
struct Save {
  bool wipe = false;
  State writes;
};

void apply(const Save& save, State& state) {
  if (save.wipe) state.clear();
  for (const auto& [key, value] : save.writes) state[key] = value;
}

// What a killed run reported: the saves that committed, the one it was in
// when killed, and what the bot caught (each throw's catch is written frames
// before the bot, seeing the hook back, reports it).
struct Report {
  std::vector<Save> committed;
  std::optional<Save> interrupted;
  State caught;
  int throws = 0;
};

// "key=value" or "key+value" words after the line's first ':' past `from`.
State pairs(const std::string& line, std::size_t from, char sign, bool* wipe = nullptr) {
  State found;
  std::istringstream words(line.substr(line.find(':', from) + 1));
  std::string word;
  while (words >> word) {
    if (wipe && word == "wipe") *wipe = true;
    const std::size_t at = word.rfind(sign);
    if (at != std::string::npos && at > 0) found[word.substr(0, at)] = std::stoll(word.substr(at + 1));
  }
  return found;
}

Report parseReport(const std::string& out) {
  Report report;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("store: saved frame ", 0) == 0 && report.interrupted) {
      report.committed.push_back(*report.interrupted);
      report.interrupted.reset();
    } else if (line.rfind("store: saving frame ", 0) == 0) {
      Save save;
      save.writes = pairs(line, 7, '=', &save.wipe);
      // A save that did not commit (a lock) is written again in full by a later one.
      report.interrupted = save;
    } else if (line.rfind("autoplay: throw ", 0) == 0) {
      ++report.throws;
      for (const auto& [key, n] : pairs(line, 10, '+')) report.caught[key] += n;
    }
  }
  return report;
}

// The file as a connection of the test's own finds it: its integrity verdict and its entries.
std::string readStore(const fs::path& file, State& state) {
  sqlite3* db = nullptr;
  std::string verdict;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        state[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
  } else {
    verdict = sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return verdict;
}

std::int64_t valueOf(const State& state, const std::string& key) {
  const auto it = state.find(key);
  return it == state.end() ? 0 : it->second;
}

std::string text(const State& state) {
  std::string t;
  for (const auto& [key, value] : state) t += key + "=" + std::to_string(value) + " ";
  return t;
}

TEST(KilledAtRandomMoments, TheStoreKeepsEveryFinishedSave) {
  constexpr int kKills = 40;
  const fs::path dir = fs::temp_directory_path() / ("tw-kill-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path store = dir / "prefs.db";

  std::mt19937 random(20261224);
  // Long enough to reach the game scene and save many times, short enough to keep the test brisk.
  std::uniform_int_distribution<int> killAfterMs(0, 400);
  State expected;  // what the file must hold: the state the last run left
  int saves = 0, killsMidSave = 0, killsBeforeAnySave = 0, killsInPlay = 0, gamesFinished = 0;
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    const int delay = killAfterMs(random);
    bool finished = false;
    {
      ChildProcess game(TIDEWRACK_BINARY,
                        {"--headless", "--autoplay", "--network", "online", "--report-saves", "--store",
                         store.string(), "--seed", std::to_string(run + 1), "--frames", "10000000", "--set",
                         "autoplay.report_throws=true"},
                        dir / "out.txt", dir / "err.txt");
      // Odd runs count from the bot's first throw, so that a slow (sanitizer) build is killed in play too.
      if (run % 2) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (readText(dir / "out.txt").find("autoplay: throw ") == std::string::npos &&
               std::chrono::steady_clock::now() < giveUp)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      game.kill();
      const int status = game.wait();
      // The runs share one store, so the game's progress carries over: a fast build can finish
      // the tenth quest before the kill comes, and the bot then ends the run itself.
      finished = status == 0 && readText(dir / "out.txt").find("autoplay: 10 of 10 quests done") != std::string::npos;
      ASSERT_TRUE(status == 128 + SIGKILL || finished)
          << "the run ended before it was killed, after " << delay << " ms (status " << status << ")\n"
          << readText(dir / "err.txt");
    }
    const Report report = parseReport(readText(dir / "out.txt"));
    saves += static_cast<int>(report.committed.size());
    killsMidSave += report.interrupted.has_value();
    killsBeforeAnySave += report.committed.empty() && !report.interrupted;
    killsInPlay += report.throws > 0;

    const State before = expected;
    // Keys the run's own saves lowered (a craft spends resources): for those a lower count is the game's doing.
    std::set<std::string> spent;
    bool wiped = false;
    for (const Save& s : report.committed) {
      wiped = wiped || s.wipe;
      for (const auto& [key, value] : s.writes)
        if (!s.wipe && value < valueOf(expected, key)) spent.insert(key);
      apply(s, expected);
    }
    State found;
    if (fs::exists(store)) {
      ASSERT_EQ(readStore(store, found), "ok");
    }
    State withInterrupted = expected;
    if (report.interrupted) {
      for (const auto& [key, value] : report.interrupted->writes)
        if (value < valueOf(expected, key)) spent.insert(key);
      wiped = wiped || report.interrupted->wipe;
      apply(*report.interrupted, withInterrupted);
    }
    EXPECT_TRUE(found == expected || found == withInterrupted)
        << "killed after " << delay << " ms; the file lost a finished save\nfound " << text(found) << "\nsaved "
        << text(expected);
    for (const ResourceKind& k : kResourceKinds) {
      if (spent.count(k.key) || wiped) continue;
      EXPECT_GE(valueOf(found, k.key), valueOf(before, k.key)) << k.key << " went backwards";
      EXPECT_GE(valueOf(found, k.key), valueOf(before, k.key) + valueOf(report.caught, k.key))
          << k.key << ": a catch the bot reported is not in the file";
    }

    const std::string err = readText(dir / "err.txt");
    EXPECT_EQ(("\n" + err).find("\nerror: "), std::string::npos) << err;
    expected = found;
    if (finished) {  // a finished game leaves nothing to play: the next run starts a new one
      ++gamesFinished;
      fs::remove(store);
      expected.clear();
    }
  }
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << "a store was moved aside";
  std::int64_t caught = 0;
  for (const ResourceKind& k : kResourceKinds) caught += valueOf(expected, k.key);
  EXPECT_GE(killsInPlay, kKills / 2) << "the runs did not reach the game";
  EXPECT_GT(caught, 0) << "the runs never caught anything";
  std::cout << "kill test: " << kKills << " kills, " << saves << " saves committed, " << killsMidSave
            << " kills inside a save, " << killsBeforeAnySave << " before the first save, " << killsInPlay
            << " after the bot's first throw, " << gamesFinished << " runs that finished the game first; " << caught
            << " resources caught in all\n";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tw::test
