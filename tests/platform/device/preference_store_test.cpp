/*
 * Drives a PreferenceStore through the frames of an Engine and checks what it serves, what reaches
 * its SQLite file and what it logs. A run is built with Launch, written through setInt or
 * deleteAll, and moved on with runFrames; quitting saves what no frame has saved yet. A second
 * Launch or a bare PreferenceStore on the same path then reads back what was stored. Raw SQLite
 * connections play another program: they plant rows or hold locks, and must let go before the
 * store can save. The fixture gives a test its own folder and log capture, so counts of log lines
 * start from nothing.
 */
#include "platform/device/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/core/log.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// One run of the game: an engine with its store; leaving the scope quits.
struct Launch {
  // The engine takes ownership of the store, so the reference stays good for as long as engine
  // lives, including after an explicit shutdown().
  explicit Launch(const std::string& path) : store(engine.add(std::make_unique<PreferenceStore>(path))) {}
  // Declared before store because members are initialised in declaration order and store is bound
  // to what engine.add returns.
  Engine engine;
  PreferenceStore& store;
};

// Reads in binary so that damaged files compare byte for byte. A file that cannot be opened comes
// back as an empty string, not as a failure.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole content of the file. The stream is a temporary, so it is flushed and closed
// before the function returns and a store may open the file right after.
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Run SQL on a file with a connection of the test's own.
void sql(const fs::path& file, const char* statement) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only, and the calling test goes on; that return is
  // also why the helper has to be void.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Closed before returning, so that this connection holds no lock when a store opens the file
  // next.
  sqlite3_close(db);
}

// Gives a test an empty folder and a log capture. Locals of the test body, such as a Launch, are
// destroyed before the fixture, so stores have closed their files by the time the folder is
// removed.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    Log::setEcho(false);
    // Process id and test name together keep tests that run in parallel processes out of each
    // other's folders.
    dir = fs::temp_directory_path() /
          ("tw-store-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by a run that was killed is cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~StoreTest() override { fs::remove_all(dir); }

  // Only forms the path; the file exists once a store or a test has made it.
  std::string file() const { return (dir / "prefs.db").string(); }
  // Counts errors since the capture began or was last cleared. The comparison yields a bool, which
  // adds 0 or 1.
  int errorLines() const {
    int n = 0;
    for (const LogLine& l : log.lines()) n += l.level == LogLevel::Error;
    return n;
  }

  fs::path dir;
  LogCapture log;
};

// getInt gives 0 both for an absent key and for a stored zero, so hasKey is what tells the two
// apart, before and after a frame and after a wipe.
TEST_F(StoreTest, ReadsAbsentAsZeroAndTellsKeysApartByCase) {
  Launch run(":memory:");
  PreferenceStore& s = run.store;
  EXPECT_EQ(PreferenceStore::current(), &s);
  EXPECT_EQ(s.getInt("barrels"), 0);
  EXPECT_FALSE(s.hasKey("barrels"));

  s.setInt("barrels", 5);
  s.setInt("gameplayed", 0);
  // The two ends of the 32-bit range must come back unchanged, with no value set aside to mean
  // "absent".
  s.setInt("low", INT32_MIN);
  s.setInt("high", INT32_MAX);
  run.engine.runFrames(1);

  EXPECT_EQ(s.getInt("barrels"), 5);
  EXPECT_EQ(s.getInt("Barrels"), 0);
  EXPECT_EQ(s.getInt("barrel"), 0);
  EXPECT_TRUE(s.hasKey("gameplayed"));
  EXPECT_EQ(s.getInt("gameplayed"), 0);
  EXPECT_FALSE(s.hasKey("Gameplayed"));
  EXPECT_EQ(s.getInt("low"), INT32_MIN);
  EXPECT_EQ(s.getInt("high"), INT32_MAX);

  s.deleteAll();
  EXPECT_FALSE(s.hasKey("gameplayed"));
  EXPECT_EQ(s.getInt("barrels"), 0);
  EXPECT_EQ(s.size(), 0u);
  EXPECT_FALSE(s.persistent());
  EXPECT_TRUE(log.lines().empty()) << "\":memory:\" is not a failure";
}


// Reads are remembered by where the key's text lives: a buffer reused for
// another key, keys made on the fly, a key read while absent and then
// written, and a wipe must all read what is stored.
TEST_F(StoreTest, ReadsFollowTheKeysTextNotWhereItLives) {
  Launch run(":memory:");
  PreferenceStore& s = run.store;
  s.setInt("wood", 3);
  s.setInt("food", 4);
  // This one buffer serves as "wood", "food" and "oil" in turn, so an answer remembered by address
  // alone would be the previous key's.
  std::string key = "wood";
  EXPECT_EQ(s.getInt(key), 3);
  key[0] = 'f';  // same buffer, same length, other key
  EXPECT_EQ(s.getInt(key), 4);
  key = "oil";
  EXPECT_EQ(s.getInt(key), 0);
  // Written through a literal at another address, after key has already been read as absent; the
  // remembered absence must give way to 7.
  s.setInt("oil", 7);
  EXPECT_EQ(s.getInt(key), 7);
  // The first 300 passes write quest0 to quest299 and the other 700 only read them: at i = 300 the
  // key is quest0 again and must read 0. Reading "wood" in between checks that the many
  // short-lived keys do not displace its value.
  for (int i = 0; i < 1000; ++i) {
    const std::string made = "quest" + std::to_string(i % 300);
    if (i < 300) s.setInt(made, i);
    ASSERT_EQ(s.getInt(made), i % 300) << made;
    ASSERT_EQ(s.getInt("wood"), 3);
  }
  s.deleteAll();
  EXPECT_EQ(s.getInt("wood"), 0);
  EXPECT_EQ(s.getInt(key), 0);
  s.setInt("wood", 9);
  EXPECT_EQ(s.getInt("wood"), 9);
}
TEST_F(StoreTest, ValuesSurviveQuittingAndRelaunching) {
  // Keys that would break SQL pasted together as text.
  const std::pair<std::string, std::int32_t> entries[] = {
      {"barrels", 12},       {"Barrels", -3},  {"it's", 1},          {"x'); DROP TABLE prefs; --", 2},
      {"\"quoted\"", 3},     {"naïve ☂", 4},   {"", 5},              {"high", INT32_MAX},
      {"low", INT32_MIN},
  };
  {
    Launch run(file());
    EXPECT_TRUE(run.store.persistent());
    // Flipping the lowest bit gives a first value that differs from the final one and cannot
    // overflow: 12 becomes 13, and INT32_MAX becomes INT32_MAX - 1.
    for (const auto& [key, value] : entries) run.store.setInt(key, value ^ 1);
    run.engine.runFrames(1);
    // Overwritten after a flush, then written again just before quitting (no frame in between).
    for (const auto& [key, value] : entries) run.store.setInt(key, value);
    run.store.setInt("late", 7);
  }
  Launch again(file());
  // Nine entries and "late" make 10, which holds only if "barrels" and "Barrels" are stored as
  // separate rows.
  EXPECT_EQ(again.store.size(), std::size(entries) + 1);
  for (const auto& [key, value] : entries) EXPECT_EQ(again.store.getInt(key), value) << "key " << key;
  EXPECT_EQ(again.store.getInt("late"), 7);
  EXPECT_EQ(errorLines(), 0);
}

// The temporary stores open the same file while the run is still going, so they see what has been
// written out and not what the run holds in memory.
TEST_F(StoreTest, WritesReachTheFileAtTheEndOfTheFrame) {
  Launch run(file());
  run.store.setInt("Quests", 4);
  EXPECT_FALSE(PreferenceStore(file()).hasKey("Quests")) << "written before the frame ended";
  run.engine.runFrames(1);
  EXPECT_EQ(PreferenceStore(file()).getInt("Quests"), 4);
  run.store.setInt("Quests", 5);
  run.engine.shutdown();  // quitting writes out before anything is torn down
  EXPECT_EQ(PreferenceStore(file()).getInt("Quests"), 5);
}

TEST_F(StoreTest, DeleteAllReachesTheFile) {
  {
    Launch run(file());
    run.store.setInt("gameplayed", 1);
    run.store.setInt("wood", 9);
    run.engine.runFrames(1);
    // Order within the frame matters: the wipe must be applied before "Start". Saving only the
    // write would leave three keys, and wiping last would leave none; the file must hold one.
    run.store.deleteAll();
    run.store.setInt("Start", 1);  // written after the wipe, in the same frame
    run.engine.runFrames(1);
    EXPECT_EQ(PreferenceStore(file()).size(), 1u);
    // No frame follows, so quitting has to drop both this unsaved write and the "Start" row
    // already in the file.
    run.store.setInt("wood", 2);
    run.store.deleteAll();  // a wipe just before quitting still reaches the file
  }
  Launch again(file());
  EXPECT_EQ(again.store.size(), 0u);
}

// Ways a file at the store's path can fail to be a store.
struct Damage {
  const char* name;
  // Called with a path in an existing, empty folder; leaves the damaged file there, closed.
  void (*make)(const fs::path& file);
};

const Damage kDamages[] = {
    {"text", [](const fs::path& f) { writeFile(f, std::string(4096, 'x') + " this is not a database"); }},
    {"damaged pages",
     [](const fs::path& f) {
       {
         // The inner scope ends the store, and with it writes out the 2000 keys, before the bytes
         // are read back.
         PreferenceStore s(f.string());
         for (int i = 0; i < 2000; ++i) s.setInt("key number " + std::to_string(i), i);
       }
       std::string bytes = readFile(f);
       ASSERT_GT(bytes.size(), 16384u);
       // Overwrites 12288 bytes but keeps the first 4096, where the SQLite header lies. The file
       // therefore still starts like a database, and the damage shows only when later pages are
       // read.
       for (std::size_t i = 4096; i < 16384; ++i) bytes[i] = static_cast<char>(0xA5);
       writeFile(f, bytes);
     }},
    {"prefs of other columns", [](const fs::path& f) { sql(f, "CREATE TABLE prefs (id INTEGER, payload BLOB)"); }},
    {"prefs that is a view", [](const fs::path& f) { sql(f, "CREATE VIEW prefs AS SELECT 'gold' AS key, 1 AS value"); }},
};

TEST_F(StoreTest, FileThatIsNotAStoreIsMovedAsideAndAFreshStoreUsed) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    // One fixture serves all the kinds of damage, so the file and the moved-aside copy of the
    // previous kind have to go first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    d.make(file());
    // Taken before a store opens the file, to be compared with the copy that is moved aside.
    const std::string original = readFile(file());
    log.clear();
    {
      Launch run(file());
      // Must be an ASSERT: the next line takes the last log line, and there is none if nothing was
      // reported.
      ASSERT_EQ(errorLines(), 1);
      const std::string& line = log.lines().back().text;
      const std::string marker = "moved it to \"";
      const std::size_t at = line.find(marker);
      ASSERT_NE(at, std::string::npos) << line;
      const std::size_t from = at + marker.size();
      // Cuts out the path between the quotes of the message: from is just past the opening quote,
      // and the search from there finds the closing one. This is a copy, so it does not depend on
      // the log line any longer.
      const std::string aside = line.substr(from, line.find('"', from) - from);
      EXPECT_NE(aside.find("prefs.db.corrupt-"), std::string::npos) << aside;
      EXPECT_EQ(readFile(aside), original) << "the damaged file is kept whole";

      EXPECT_TRUE(run.store.persistent());
      EXPECT_EQ(run.store.size(), 0u);
      run.store.setInt("gameplayed", 1);
      run.engine.runFrames(2);
    }
    // A temporary run that opens the file, reads and quits within the statement. The replacement
    // must load without another complaint, which keeps the error count at one.
    EXPECT_EQ(Launch(file()).store.getInt("gameplayed"), 1);
    EXPECT_EQ(errorLines(), 1);
  }
}

TEST_F(StoreTest, StoredValuesThatAreNotIntegersReadAsAbsent) {
  { Launch(file()).store.setInt("wood", 3); }
  // Values are given by position, key then value. 5000000000 is an integer but above INT32_MAX
  // (2147483647), so the range is tested as well as the type.
  sql(file(), "INSERT INTO prefs VALUES ('big', 5000000000), ('text', 'abc'), ('real', 2.5)");
  {
    Launch run(file());
    EXPECT_TRUE(run.store.persistent());
    EXPECT_EQ(run.store.getInt("wood"), 3);
    for (const char* key : {"big", "text", "real"}) EXPECT_FALSE(run.store.hasKey(key)) << key;
    // One line for them all, naming how many and the first.
    EXPECT_EQ(log.count("3 stored values (the first of \"big\") are not 32-bit integers"), 1);
    EXPECT_EQ(errorLines(), 1);
    EXPECT_EQ(log.count("moved it to"), 0) << "the rest of the file is sound";
  }
  log.clear();
  // Leaves a single bad row, for the wording used when there is just one. That the row is still
  // there shows that the run above skipped the bad values without deleting them.
  sql(file(), "DELETE FROM prefs WHERE key != 'text'");
  Launch run(file());
  EXPECT_EQ(log.count("the stored value of \"text\" is not a 32-bit integer"), 1);
}

TEST_F(StoreTest, UnwritableLocationIsReportedOnceAndTheStoreWorksInMemory) {
  // A plain file in the folder's place stops even root from making prefs.db below it, so the test
  // does not depend on permissions.
  writeFile(dir / "taken", "a file where the store's folder should be");
  const std::string path = (dir / "taken" / "prefs.db").string();
  Launch run(path);
  EXPECT_FALSE(run.store.persistent());
  // Five changed values over five frames give a failing save as many chances to repeat itself; one
  // error in all is allowed, and the last value, 4, must still be served.
  for (int i = 0; i < 5; ++i) {
    run.store.setInt("wood", i);
    run.engine.runFrames(1);
  }
  EXPECT_EQ(run.store.getInt("wood"), 4);
  ASSERT_EQ(errorLines(), 1);
  EXPECT_NE(log.lines().back().text.find(path), std::string::npos);
  EXPECT_NE(log.lines().back().text.find("memory"), std::string::npos);
}

// The store's folder (and, in some cases, its file) made immutable, which
// holds even for root; skipped where the file system has no such attribute.
struct Immutable {
  explicit Immutable(std::vector<fs::path> p) : paths(std::move(p)) {
    // Stops at the first path that fails, since && skips the remaining commands, and ok then stays
    // false. The caller must check ok before relying on the lock.
    for (const fs::path& f : paths) ok = ok && std::system(("chattr +i '" + f.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~Immutable() {
    // Clears the attribute on all the paths, also those never locked, and ignores failures.
    // Without this the fixture could not delete the folder.
    for (const fs::path& f : paths) [[maybe_unused]] int rc = std::system(("chattr -i '" + f.string() + "' 2>/dev/null").c_str());
  }
  std::vector<fs::path> paths;
  bool ok = true;
};

TEST_F(StoreTest, StoreThatCannotBeWrittenStillServesItsValues) {
  // With only the folder frozen the file itself is still writable, but SQLite cannot create its
  // journal beside it; with both frozen the file cannot be written either.
  for (const bool fileToo : {false, true}) {
    SCOPED_TRACE(fileToo ? "folder and file immutable" : "folder immutable");
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      Launch run(file());
      run.store.setInt("barrels", 7);
      run.store.setInt("Quests", 2);
    }
    log.clear();
    std::vector<fs::path> locked{dir};
    if (fileToo) locked.push_back(file());
    // Declared before the run, so the run closes first and the lock is lifted after it, still
    // ahead of the next pass's remove_all.
    Immutable frozen(locked);
    if (!frozen.ok) GTEST_SKIP() << "chattr +i is not possible here (not root, or no such attribute)";
    {
      Launch run(file());
      EXPECT_FALSE(run.store.persistent());
      EXPECT_EQ(run.store.getInt("barrels"), 7);
      EXPECT_EQ(run.store.getInt("Quests"), 2);
      run.store.setInt("barrels", 8);
      run.engine.runFrames(2);
      EXPECT_EQ(run.store.getInt("barrels"), 8);
      ASSERT_EQ(errorLines(), 1);
      EXPECT_NE(log.lines().back().text.find(file()), std::string::npos);
      EXPECT_NE(log.lines().back().text.find("will not save"), std::string::npos) << log.lines().back().text;
      EXPECT_EQ(log.count("moved it to"), 0);
    }
    EXPECT_TRUE(fs::exists(file()));
  }
  // Once it can be written again, nothing was lost and nothing was moved aside.
  Launch again(file());
  EXPECT_TRUE(again.store.persistent());
  // 7 and not 8: the 8 set while the folder was frozen was served from memory only.
  EXPECT_EQ(again.store.getInt("barrels"), 7);
}

TEST_F(StoreTest, FileLockedByAnotherProgramIsSavedOnceItIsFree) {
  Launch run(file());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once. Others can still read the file, but their writes
  // fail as busy until this transaction ends.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  run.store.setInt("metal", 3);
  run.engine.runFrames(2);
  EXPECT_EQ(run.store.getInt("metal"), 3);
  // Two frames failed to save, yet the lock is reported once and not as an error. The store stays
  // persistent because a lock is expected to pass.
  EXPECT_EQ(log.count("locked"), 1);
  EXPECT_TRUE(run.store.persistent());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Nothing is set after the lock goes, so this frame can only save "metal" if the store kept it
  // pending through the failed attempts.
  run.engine.runFrames(1);
  EXPECT_EQ(PreferenceStore(file()).getInt("metal"), 3);
  EXPECT_EQ(errorLines(), 0);
  run.engine.shutdown();
  EXPECT_TRUE(run.store.allSaved());
}

TEST_F(StoreTest, FileStillLockedAtQuitSaysHowManyKeysWereNotSaved) {
  { Launch(file()).store.setInt("wood", 1); }
  Launch run(file());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  run.store.setInt("wood", 2);
  // One key the file already has and one it lacks; both count, which gives the 2 in the message
  // below.
  run.store.setInt("metal", 3);
  run.engine.runFrames(1);
  EXPECT_TRUE(run.store.persistent());
  // The last chance to save, with the lock still held: what is pending now is lost and has to be
  // reported as an error.
  run.engine.shutdown();

  EXPECT_FALSE(run.store.allSaved());
  ASSERT_EQ(errorLines(), 1);
  const std::string& line = log.lines().back().text;
  EXPECT_NE(line.find(file()), std::string::npos) << line;
  EXPECT_NE(line.find("2 keys were not saved"), std::string::npos) << line;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(PreferenceStore(file()).getInt("wood"), 1) << "the earlier value is untouched";
}

TEST_F(StoreTest, LockHeldWhenTheStoreOpensIsSavedPastOnceItIsFree) {
  {
    Launch first(file());
    first.store.setInt("gold", 7);
    first.store.setInt("metal", 1);
  }
  // Exclusive locking mode: another program that keeps the file to itself until it closes.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr),
            SQLITE_OK);
  Launch run(file());
  // Unlike a lock that comes after opening, this one was there first, so the store counts as not
  // persistent until it has opened the file properly.
  EXPECT_FALSE(run.store.persistent());
  EXPECT_EQ(run.store.getInt("gold"), 7) << "what can be read past the lock is served";
  run.store.setInt("wood", 3);
  run.engine.runFrames(3);
  EXPECT_EQ(log.count("locked by another program"), 1);
  EXPECT_EQ(errorLines(), 0);

  // The other program changes a key, then lets go: the next frame opens the store, the run's write wins.
  ASSERT_EQ(sqlite3_exec(other, "UPDATE prefs SET value = 8 WHERE key = 'gold'; UPDATE prefs SET value = 5 WHERE key = 'metal'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  // Three ways to merge meet in the next frame: "metal" is 5 in the file but 2 here, and the run's
  // write wins; "gold" was only read by the run, so the file's 8 replaces 7; "wood" exists only in
  // the run and is added.
  run.store.setInt("metal", 2);
  run.engine.runFrames(1);
  EXPECT_TRUE(run.store.persistent());
  EXPECT_EQ(run.store.getInt("gold"), 8);
  EXPECT_EQ(run.store.getInt("metal"), 2);
  {
    PreferenceStore peek(file());
    EXPECT_EQ(peek.getInt("wood"), 3);
    EXPECT_EQ(peek.getInt("metal"), 2);
    EXPECT_EQ(peek.getInt("gold"), 8);
  }
  run.engine.shutdown();
  EXPECT_TRUE(run.store.allSaved());
  EXPECT_EQ(errorLines(), 0);
}

TEST_F(StoreTest, PathsThatAreNotTheGamesToUseAreRefusedUntouched) {
  // Another program's database (a trigger of the store's own table is not that), a folder, a pipe.
  sql(file(), "CREATE TABLE notes (line TEXT); INSERT INTO notes VALUES ('rope')");
  const std::string original = readFile(file());
  // A plain open of a pipe can block until another process opens the far end, so the store has to
  // recognise it without waiting on it.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  for (const fs::path& path : {fs::path(file()), dir, dir / "pipe"}) {
    SCOPED_TRACE(path.string());
    Launch run(path.string());
    EXPECT_FALSE(run.store.refusal().empty());
    EXPECT_NE(run.store.refusal().find(path.string()), std::string::npos) << run.store.refusal();
    EXPECT_FALSE(run.store.persistent());
    run.store.setInt("wood", 1);
    run.engine.runFrames(1);
    EXPECT_TRUE(log.lines().empty()) << "the program reports a refusal, the store says nothing";
  }
  EXPECT_EQ(readFile(file()), original);
  // The two entries are prefs.db and the pipe: no journal, no moved-aside copy and no new store.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "nothing was made";
}

TEST_F(StoreTest, StoresOfOneProcessShareTheClaimOnTheirFile) {
  Launch run(file());
  EXPECT_TRUE(run.store.refusal().empty());
  run.store.setInt("wood", 4);
  run.engine.runFrames(1);
  {
    // Opened while the run still has the file: a second store of the same process must not be
    // refused, and must see what the last frame saved.
    PreferenceStore peek(file());
    EXPECT_TRUE(peek.refusal().empty());
    EXPECT_EQ(peek.getInt("wood"), 4);
  }
  // The claim outlives the peek: the run goes on saving.
  run.store.setInt("wood", 5);
  run.engine.runFrames(1);
  EXPECT_EQ(PreferenceStore(file()).getInt("wood"), 5);
}

// Readers keep what they read until the store's revision moves, so every way a
// served value can change must move it, and reads, saves and writes of the
// value already held must not (or nothing would be kept).
TEST_F(StoreTest, TheRevisionMovesWithEveryChangeOfAServedValueAndOnlyThen) {
  struct Case {
    const char* what;
    std::function<void(Launch&)> act;
    // Whether the act must move the revision, given a store that holds wood 3 and food 5.
    bool moves;
  };
  const Case cases[] = {
      {"a new key", [](Launch& r) { r.store.setInt("oil", 1); }, true},
      {"another value", [](Launch& r) { r.store.setInt("wood", 4); }, true},
      {"a count added to", [](Launch&) { PreferenceStore::addCurrent("wood", 2); }, true},
      {"a write through the engine", [](Launch&) { PreferenceStore::writeCurrent("food", 0); }, true},
      {"a wipe", [](Launch& r) { r.store.deleteAll(); }, true},
      {"a wipe of an empty store", [](Launch& r) { r.store.deleteAll(); r.store.deleteAll(); }, true},
      {"another store on the engine", [](Launch& r) { r.engine.add(std::make_unique<PreferenceStore>(":memory:")); },
       true},
      {"reads", [](Launch& r) { (void)r.store.getInt("wood"); (void)r.store.getInt("none"); (void)r.store.hasKey("x"); },
       false},
      {"the same value again", [](Launch& r) { r.store.setInt("wood", 3); PreferenceStore::addCurrent("food", 0); },
       false},
      {"frames that save", [](Launch& r) { r.engine.runFrames(3); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Launch run(":memory:");
    run.store.setInt("wood", 3);
    run.store.setInt("food", 5);
    // Saves the starting values first, so that the watch sees only what the act does.
    run.engine.runFrames(1);
    StoreWatch watch;
    EXPECT_TRUE(watch.changed()) << "the first look";
    // Without a quiet second look, a change seen after the act could be a leftover of the setup.
    EXPECT_FALSE(watch.changed());
    c.act(run);
    EXPECT_EQ(watch.changed(), c.moves);
    EXPECT_FALSE(watch.changed());
  }
}

// The same for what only a file brings: a store made where another lived, the
// file read late once another program lets it go (its values merged in), and
// the engine losing its store.
TEST_F(StoreTest, TheRevisionMovesWhenTheFileOrTheStoreItselfChanges) {
  {
    Launch first(file());
    first.store.setInt("gold", 7);
  }
  // An optional rebuilds its value in the same storage, so the second store has the address of the
  // first and only the revision can tell a reader that they differ.
  std::optional<PreferenceStore> store(std::in_place, ":memory:");
  const std::uint64_t before = store->revision();
  store.reset();
  store.emplace(":memory:");
  EXPECT_NE(store->revision(), before) << "a store in the same place";

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr),
            SQLITE_OK);
  Launch run(file());
  ASSERT_FALSE(run.store.persistent());
  run.store.setInt("wood", 1);
  run.engine.runFrames(2);
  // Begun after the run's own write and two blocked frames, so the next change it sees can only
  // come from the file being read late.
  StoreWatch watch;
  EXPECT_TRUE(watch.changed());
  ASSERT_EQ(sqlite3_exec(other, "UPDATE prefs SET value = 8 WHERE key = 'gold'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  run.engine.runFrames(1);
  ASSERT_TRUE(run.store.persistent());
  EXPECT_EQ(run.store.getInt("gold"), 8);
  EXPECT_TRUE(watch.changed()) << "the late read brought gold 8";
  run.engine.runFrames(1);
  EXPECT_FALSE(watch.changed());
  {
    // Becomes the current engine while it lives, so the watch finds no store. When the scope ends
    // the run's engine is current again, and that counts as one more change.
    Engine alone;  // the current engine, with no store
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
  }
  EXPECT_TRUE(watch.changed()) << "the run's store again";
}

}  // namespace
}  // namespace tw::test
