// Hostile input to the whole program: bad flags and settings, a store that is
// damaged, locked, frozen or a folder, and scenario files that cannot be run.
// Each is one message and its exit code, and the saved game is never lost.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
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
  Saved,         // a saved game: gold=7, Quests=2
  Absent,        // nothing (and nothing may be made)
  Garbage,       // a file that is not a database
  // The holder's BEGIN IMMEDIATE takes SQLite's write lock but leaves readers alone, so the
  // program can still load the saved values and fails only when it tries to commit its own.
  Locked,        // the saved game, with a write lock held by another program
  // The case for this state expects gold to read as 7 even though the holder keeps its exclusive
  // lock for as long as the program runs.
  LockedAtOpen,  // the saved game, held in exclusive locking mode by another program for the whole run
  Claimed,       // the saved game, in use by another running game (this test's own store)
  Immutable,     // the saved game in a folder made immutable (holds for root too)
  Crashed,       // the same, the saved game only in the WAL journal of a killed run, no WAL index
  Folder,        // a folder
  Fifo,          // a named pipe
  Foreign,       // another program's SQLite database
  OddRows,       // the saved game and 100,000 values that are not integers, the first key with a line end
  NoRoom,        // the saved game with a trigger that refuses every write
  FullDisk,      // a fresh store on a file system with no room left
};

// Rows are filled by position, and a row that names no store gets Saved. Even the flag and
// settings cases therefore end by checking that a real saved game came through the run.
struct Case {
  const char* name;
  // Only an argument that equals "{file}" as a whole is replaced; the text inside a longer
  // argument stays as it is.
  std::vector<std::string> args;  // "{file}" stands for the case's file
  // When this is empty no file is written, so "{file}" then names a path where nothing exists, as
  // in the case that joins --headless and --screenshot.
  std::string fileText;           // written to the case's file when not empty
  // A substring, not the whole line: it must occur in exactly one line of stderr and stdout taken
  // together.
  const char* message;            // the text of its one line
  int exitCode;
  Store store = Store::Saved;
};

constexpr const char* kGarbage = "these bytes are someone's notes, not a database\n";

// A failed ASSERT returns from this helper only, not from the test that called it. The failure is
// still recorded against the case named by the caller's SCOPED_TRACE.
void exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The saved game as a run killed after saving it leaves it: in the WAL
// journal only (the file holds an older game), without the journal's index.
void crashedSave(const fs::path& file) {
  // The file is <root>/store/prefs.db, so two steps up is <root>. Building the database there
  // keeps its own journal and index out of the store folder, which receives just the two copied
  // files.
  const fs::path work = file.parent_path().parent_path() / "work.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(work.c_str(), &db), SQLITE_OK);
  // The order of statements decides where each value ends up. Automatic checkpoints are off, so
  // only the explicit one moves data: it puts gold=1 into the main file and empties the journal.
  // The last insert then stays in the journal alone. A reader that ignored the journal would find
  // gold=1 and no Quests instead of 7 and 2.
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
               "INSERT INTO prefs VALUES ('gold', 1); PRAGMA wal_checkpoint(TRUNCATE);"
               "INSERT OR REPLACE INTO prefs VALUES ('gold', 7), ('Quests', 2);",
               nullptr, nullptr, nullptr);
  // Both copies are taken while the connection is open, because closing the last connection
  // checkpoints the journal into the main file and deletes it. The -shm file is deliberately not
  // copied: that is the missing index.
  fs::copy_file(work, file);
  fs::copy_file(work.string() + "-wal", file.string() + "-wal");
  sqlite3_close(db);
}

// A small file system with no room left, where the root may mount one.
struct FullDisk {
  explicit FullDisk(const fs::path& at) : dir(at) {
    fs::create_directories(dir);
    // Mounting needs privileges, so failure is an expected outcome: the error text is dropped and
    // the result kept in `mounted`, which the test reads to skip the case.
    mounted = std::system(("mount -t tmpfs -o size=256k tmpfs '" + dir.string() + "' 2>/dev/null").c_str()) == 0;
    // With no count given, dd writes until the file system refuses more. It therefore ends with an
    // error when it has done its work, and its status is ignored.
    if (mounted) [[maybe_unused]] int rc = std::system(("dd if=/dev/zero of='" + dir.string() + "/filler' bs=4k 2>/dev/null").c_str());
  }
  // The mount must be gone before the case folder is deleted, since a mount point cannot be
  // removed. Nothing is unmounted if the mount never succeeded.
  ~FullDisk() {
    if (mounted) [[maybe_unused]] int rc = std::system(("umount '" + dir.string() + "'").c_str());
  }
  fs::path dir;
  bool mounted = false;
};

// The engine lives only inside this function, so it and its store are destroyed before the caller
// opens the file through SQLite or starts the program on it.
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
  // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
  for (std::string line; std::getline(lines, line);) n += line.find(text) != std::string::npos;
  return n;
}

// Lines that report a fault: the program's own ("tidewrack: ...") or the log's errors.
std::vector<std::string> faultLines(const std::string& output) {
  std::istringstream lines(output);
  std::vector<std::string> found;
  // The tests are joined with "or", so a line that fits several of them, such as a prefixed line
  // that also says ": FAILED", is collected once. Lines that begin with "warning: " match none of
  // the prefixes, which lets a case that only warns end with no fault at all.
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("tidewrack: ") || line.starts_with("error: ") || line.find(": FAILED") != std::string::npos ||
        line.find("scenario file ") == 0 || line.find(": malformed line") != std::string::npos)
      found.push_back(line);
  return found;
}

// Each case goes through the same steps: empty the folder, build the store, take any lock, claim
// or freeze, run the program, release what was taken, then check exit code, message and store. The
// release has to come before the store checks, which open the same file again.
TEST(HostileInput, EachIsOneMessageAndItsExitCodeAndTheSavedGameIsKept) {
  // 100,008 bytes with the line end. It makes the program echo a huge line, which the
  // 300-character limit on fault lines below then checks.
  const std::string longLine = "frames " + std::string(100000, '9') + "\n";
  const Case cases[] = {
      // flags
      {"unknown flag", {"--bogus"}, "", "The following argument was not expected: --bogus", 2},
      {"frame time too long", {"--frame-time", "1e9"}, "", "--frame-time: run.frame_time: expected a number of seconds from 0.0001 to 1", 2},
      {"frame time zero", {"--frame-time", "0"}, "", "from 0.0001 to 1, found 0", 2},
      {"frame time too short", {"--frame-time", "1e-300", "--seconds", "1"}, "", "from 0.0001 to 1, found 1e-300", 2},
      {"frame time not finite", {"--set", "run.frame_time=nan"}, "", "run.frame_time: expected a finite number, found nan", 2},
      {"seed not a number", {"--seed", "abc"}, "", "--seed: run.seed: expected a whole number", 2},
      {"network unknown", {"--network", "sometimes"}, "", "--network: device.network: expected one of auto, online, offline", 2},
      {"memory zero", {"--memory", "0"}, "", "device.memory_mb: expected a positive whole number", 2},
      {"two lengths of run", {"--frames", "5", "--seconds", "5"}, "", "run.frames and run.seconds: give one length of run, not both", 2},
      {"run too long", {"--seconds", "1e12"}, "", "--seconds: run.seconds: expected a number of seconds above 0 and at most 864000", 2},
      {"run of too many frames", {"--seconds", "864000"}, "", "run.seconds: 864000 s at a frame time of 0.0166667 s is 51840000 frames; a run has at most 10000000", 2},
      {"frame count too large", {"--frames", "20000000"}, "", "--frames: run.frames: expected a whole number from 1 to 10000000", 2},
      {"autoplay that could outrun the bound", {"--autoplay", "--set", "autoplay.max_game_hours=168"}, "", "a run has at most 10000000", 2},
      {"autoplay limit out of range", {"--set", "autoplay.max_game_hours=-2"}, "", "autoplay.max_game_hours: expected a number of hours above 0 and at most 168", 2},
      {"set without a value", {"--set", "novalue"}, "", "--set: expected KEY=VALUE, found \"novalue\"", 2},
      {"unknown scene, and no store made", {"--scene", "99"}, "", "cannot load scene 99: no scene has that index (scenes: 0, 1, 2)", 2, Store::Absent},
      {"scene beyond an int", {"--scene", "9999999999"}, "", "--scene: run.scene: expected a whole number from 0, found 9999999999", 2, Store::Absent},
      {"unknown key on the command line", {"--set", "nosuch.key=1"}, "",
       "warning: unknown settings key 'nosuch.key' (did you mean 'run.seed'?)", 0},
      {"control characters in a key", {"--set", "no\x1b[2J\rsuch=1"}, "", "unknown settings key 'no\\x1B[2J\\rsuch'", 0},
      {"key too long on the command line", {"--set", std::string(100000, 'k') + "=1"}, "", "is 100000 characters long; a key has at most 128", 2},
      {"headless and a screenshot", {"--screenshot", "{file}"}, "", "--headless and --screenshot cannot be used together", 2},
      {"scenario and a frame count", {"--scenario", "{file}", "--frames", "5"}, "frames 1\n", "--scenario and --frames cannot be used together", 2},
      {"scenario and the bot", {"--scenario", "{file}", "--autoplay"}, "frames 1\n", "--scenario and --autoplay cannot be used together", 2},
      // settings
      {"settings file missing", {"--settings", "/nonexistent/settings.toml"}, "", "settings file \"/nonexistent/settings.toml\": no such file", 2},
      {"settings that do not parse", {"--settings", "{file}"}, "[run\nseed = 4\n", "line 1, column 5", 2},
      {"setting of the wrong type", {"--settings", "{file}"}, "[run]\nseed = \"four\"\n", "run.seed: expected a whole number", 2},
      {"ad setting out of its choices", {"--settings", "{file}"}, "[ads]\npacing = \"sometimes\"\n", "ads.pacing: \"sometimes\" is not one of frame, realtime", 2},
      {"typo in the settings file", {"--settings", "{file}"}, "[run]\nsede = 3\n", "warning: unknown settings key 'run.sede' (did you mean 'run.seed'?)", 0},
      {"byte-order mark", {"--settings", "{file}"}, "\xEF\xBB\xBF[run]\nsede = 3\n", "warning: unknown settings key 'run.sede'", 0},
      {"settings nested too deeply", {"--settings", "{file}"}, "[" + repeat("a.", 31000) + "a]\n", "line 1: nested more than 32 levels deep", 2, Store::Absent},
      {"settings list nested too deeply", {"--settings", "{file}"}, "a = " + std::string(20000, '[') + "\n", "nested more than 32 levels deep", 2},
      {"settings file too large", {"--settings", "{file}"}, std::string((1 << 20) + 1, '#'), "too large (1048577 bytes; a settings file has at most 1048576)", 2},
      {"settings key too long", {"--settings", "{file}"}, std::string(200000, 'k') + " = 1\n", "is 200000 characters long; a key has at most 128", 2},
      {"many unknown keys, warned at once", {"--settings", "{file}"}, [] {
         std::string keys;
         // Each line is at most 60 bytes (k, up to four digits, 50 x's and " = 1" with its line
         // end), so the file stays under 600,000 bytes and clears the size limit. Of the 10,000
         // keys, the expected "9990 more" leaves 10 reported before it.
         for (int i = 0; i < 10000; ++i) keys.append("k").append(std::to_string(i)).append(50, 'x').append(" = 1\n");
         return keys;
       }(), "warning: 9990 more unknown settings keys", 0},
      {"settings that are a process's memory", {"--settings", "/proc/self/mem"}, "", "settings file \"/proc/self/mem\": cannot be read", 2},
      {"scene beyond an int in the file", {"--settings", "{file}"}, "[run]\nscene = 99999999999\n", "run.scene: expected a whole number from 0, found 99999999999", 2},
      {"ad seed beyond an int", {"--settings", "{file}"}, "[ads]\nseed = 99999999999\n", "ads.seed: 99999999999 is out of range", 2},
      {"fill rate not a number", {"--settings", "{file}"}, "[ads.primary]\nfill_rate = nan\n", "ads.primary.fill_rate: expected a finite number, found nan", 2},
      {"load latency forever", {"--settings", "{file}"}, "[ads.primary]\nload_latency = inf\n", "ads.primary.load_latency: expected a finite number, found inf", 2},
      {"reward below nothing", {"--settings", "{file}"}, "[ads.primary]\nreward_amount = -5\n", "ads.primary.reward_amount: -5 is not between 0 and 1e+06", 2},
      {"reward beyond a count", {"--settings", "{file}"}, "[ads.primary]\nreward_amount = 99999999999\n", "ads.primary.reward_amount: 1e+11 is not between 0 and 1e+06", 2},
      {"value with a line end", {"--settings", "{file}"}, "[device]\nplatform = \"ios\\nerror: fake\"\n", "device.platform: expected one of android, ios, desktop, found \"ios\\nerror: fake\"", 2},
      {"path with a NUL", {"--settings", "{file}"}, "[run]\nscreenshot = \"shot\\u0000.png\"\n", "run.screenshot: must not contain a NUL character", 2},
      // the store
      {"store that is not a database", {}, "", "is not a valid database", 0, Store::Garbage},
      {"store locked at quit", {"--scenario", "{file}"}, "set-pref wood 9\nframes 2\n", "still locked by another program at quit; 1 key was not saved", 3, Store::Locked},
      {"store locked from the start to quit", {"--scenario", "{file}"}, "expect-pref gold 7\nset-pref wood 9\nframes 2\n", "still locked by another program at quit; 1 key was not saved", 3, Store::LockedAtOpen},
      {"store of another running game", {"--scenario", "{file}"}, "set-pref gold 1\n", "is in use by another running Tidewrack", 2, Store::Claimed},
      {"store in an immutable folder", {"--scenario", "{file}"}, "expect-pref gold 7\n", "reads the stored values but will not save changes", 0, Store::Immutable},
      {"store read-only after a crash", {"--scenario", "{file}"}, "expect-pref gold 7\nexpect-pref Quests 2\n", "reads the stored values but will not save changes", 0, Store::Crashed},
      {"store written where it cannot be", {"--scenario", "{file}"}, "set-pref wood 9\nframes 1\n", "reads the stored values but will not save changes", 3, Store::Immutable},
      {"store path is a folder", {}, "", "is not a regular file; give the path of a file, or of none yet", 2, Store::Folder},
      {"store path is a pipe", {}, "", "is not a regular file", 2, Store::Fifo},
      {"store path is a device", {}, "", "store \"/dev/null\" is not a regular file", 2, Store::Absent},
      {"store of another program", {}, "", "is another program's database (it has table \"notes\"); it was left as it was", 2, Store::Foreign},
      {"store with many values that are not integers", {"--scenario", "{file}"}, "expect-pref gold 7\n", "100000 stored values (the first of \"\\nfake\") are not 32-bit integers", 0, Store::OddRows},
      {"store that refuses writes", {"--scenario", "{file}"}, "set-pref wood 9\nframes 2\n", "saving failed: no room left", 3, Store::NoRoom},
      {"store on a full disk", {"--scenario", "{file}"}, "set-pref wood 9\nframes 2\n", "database or disk is full", 3, Store::FullDisk},
      // scenario files
      {"scenario missing", {"--scenario", "/nonexistent.scn"}, "", "scenario file /nonexistent.scn: no such file", 2},
      {"scenario is a folder", {"--scenario", "/tmp"}, "", "scenario file /tmp: not a regular file", 2},
      {"scenario is a device", {"--scenario", "/dev/zero"}, "", "scenario file /dev/zero: not a regular file", 2},
      {"scenario over 1 MiB", {"--scenario", "{file}"}, std::string((1 << 20) + 1, '#'), "too large (1048577 bytes; a scenario has at most 1048576)", 2},
      {"malformed line", {"--scenario", "{file}"}, "frames 5\nfly away\n", ":2: fly away: malformed line", 2},
      {"control characters echoed", {"--scenario", "{file}"}, "fly\x1b[2J\raway\n", ":1: fly\\x1B[2J\\raway: malformed line", 2},
      {"count beyond its bound", {"--scenario", "{file}"}, "frames 2000000\n", "frames takes a whole number from 0 to 1000000", 2},
      {"seconds beyond their bound", {"--scenario", "{file}"}, "seconds 20000\n", "seconds", 2},
      {"frames beyond the file's bound", {"--scenario", "{file}"}, repeat("frames 1000000\n", 69000), ":11: frames 1000000: malformed line: the file runs more than 10000000 frames in all", 2},
      {"spawns beyond the file's bound", {"--scenario", "{file}"}, repeat("spawn crate 0 0 0\n", 3000), ":257: spawn crate 0 0 0: malformed line: the file spawns more than 256 objects", 2},
      {"scene loads beyond the file's bound", {"--scenario", "{file}"}, repeat("scene 0\n", 100000), ":1001: scene 0: malformed line: the file loads more than 1000 scenes", 2},
      {"hexadecimal count", {"--scenario", "{file}"}, "frames 0x10\n", ":1: frames 0x10: malformed line: frames takes a whole number", 2},
      {"seconds forever", {"--scenario", "{file}"}, "seconds inf\n", ":1: seconds inf: malformed line", 2},
      {"value not a number", {"--scenario", "{file}"}, "set-pref gold nan\n", ":1: set-pref gold nan: malformed line", 2},
      {"scenario with a byte-order mark", {"--scenario", "{file}"}, "\xEF\xBB\xBF" "expect-pref gold 7\n", "1 passed, 0 failed", 0},
      {"long line, cut short", {"--scenario", "{file}"}, longLine, ":1: frames 999", 2},
      {"failed expectation", {"--scenario", "{file}"}, "expect-pref gold 8\n", ":1: expect-pref gold 8: FAILED: found 7", 1},
  };

  Log::setEcho(false);
  // The process id keeps test processes that run at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("tw-hostile-" + std::to_string(getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    // The store has a folder of its own, apart from the input file in root, so the checks that
    // list this folder see only what was made at or beside the store.
    const fs::path storeDir = root / "store";
    fs::create_directories(storeDir);
    const fs::path store = storeDir / "prefs.db";
    const fs::path file = root / "input";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the program starts. Binary mode keeps byte-order marks and control characters as written.
    if (!c.fileText.empty()) std::ofstream(file, std::ios::binary) << c.fileText;

    std::string storeArg = store.string();
    // Declared inside the loop so that its destructor unmounts at the end of the case, before the
    // next pass or the final cleanup removes the folder.
    std::optional<FullDisk> full;
    if (c.store == Store::Garbage) {
      std::ofstream(store, std::ios::binary) << kGarbage;
    } else if (c.store == Store::Folder) {
      storeArg = storeDir.string();
    } else if (c.store == Store::Fifo) {
      ASSERT_EQ(mkfifo(store.c_str(), 0644), 0);
    } else if (c.store == Store::Foreign) {
      exec(store, "CREATE TABLE notes (line TEXT); INSERT INTO notes VALUES ('buy rope')");
    } else if (c.store == Store::Crashed) {
      crashedSave(store);
    } else if (c.store == Store::FullDisk) {
      full.emplace(storeDir / "full");
      if (!full->mounted) {
        std::cout << "skipped \"" << c.name << "\": no small file system can be mounted here\n";
        continue;
      }
      storeArg = (full->dir / "prefs.db").string();
    } else if (c.store == Store::Absent) {
      // The device case shares the Absent state because the same check fits both: the store folder
      // must stay empty and no journal may appear beside /dev/null. The name is wrapped in
      // std::string to compare its characters rather than pointers.
      if (c.name == std::string("store path is a device")) storeArg = "/dev/null";
    } else {
      // All the states not named above start from the saved game, and the steps below then add
      // rows, triggers, locks or the frozen folder to it.
      saveGame(store);
    }
    // The recursion gives k1 to k99999 and the last insert adds one more, which makes the 100,000
    // in the message. The INTEGER column keeps text that is not a number as text. The key that
    // begins with a line feed sorts before the others in byte order, so it is the one reported as
    // first, with its line end escaped.
    if (c.store == Store::OddRows)
      exec(store, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
                  "INSERT INTO prefs SELECT 'k' || i, 'text' FROM n; INSERT INTO prefs VALUES (char(10) || 'fake', 'a')");
    // Updates and inserts are both refused, so it does not matter which kind of statement a save
    // uses. RAISE(ABORT) hands its text to the caller as the SQLite error, and that is the text
    // the case looks for. Reads are not affected.
    if (c.store == Store::NoRoom)
      exec(store, "CREATE TRIGGER no_room BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no room left'); END;"
                  "CREATE TRIGGER no_room_either BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no room left'); END");
    const std::string foreignBytes = c.store == Store::Foreign ? readText(store) : "";
    // Noted beforehand because the file may already be there for reasons outside this test; the
    // later check asks only that the run did not change that.
    const bool devNullJournal = fs::exists("/dev/null-journal");
    sqlite3* holder = nullptr;
    if (c.store == Store::Locked) {
      ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    if (c.store == Store::LockedAtOpen) {
      ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr),
                SQLITE_OK);
    }
    std::optional<Engine> owner;
    // The claim lasts as long as this engine does, so it has to outlive the program's run and is
    // dropped by the reset further down.
    if (c.store == Store::Claimed) owner.emplace().add(std::make_unique<PreferenceStore>(store.string()));
    // Done last, when the store's files are in place, because nothing can be created, renamed or
    // deleted in an immutable folder. That also stops SQLite from making a journal or index there.
    // The state is tested first, so chattr runs for these two states only.
    const bool frozen = (c.store == Store::Immutable || c.store == Store::Crashed) &&
                        std::system(("chattr +i '" + storeDir.string() + "' 2>/dev/null").c_str()) == 0;
    if ((c.store == Store::Immutable || c.store == Store::Crashed) && !frozen) {
      std::cout << "skipped \"" << c.name << "\": chattr +i is not possible here\n";
      continue;
    }

    // The options common to every case come first. --headless among them is what the --screenshot
    // case conflicts with.
    std::vector<std::string> args{"--headless", "--network", "online", "--store", storeArg};
    for (const std::string& a : c.args) args.push_back(a == "{file}" ? file.string() : a);
    const ProgramRun run = runProgram(TIDEWRACK_BINARY, args, root);
    // Thawed straight after the run, before any check, because the folder could not otherwise be
    // emptied by the next case or by the cleanup at the end.
    if (frozen) [[maybe_unused]] int rc = std::system(("chattr -i '" + storeDir.string() + "'").c_str());
    if (holder) {
      // Ends the open transaction of the Locked case. The LockedAtOpen holder has none, so the
      // error this returns there is ignored, and closing the connection releases its lock.
      sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(holder);
    }
    // The claim must be given up before the checks below open the same store with an engine of
    // their own.
    owner.reset();

    const std::string output = run.err + run.out;
    EXPECT_EQ(run.exitCode, c.exitCode) << output.substr(0, 2000);
    // Exactly one line, so a message printed on both streams, or repeated during the run, fails
    // the case just as a missing one does.
    EXPECT_EQ(linesWith(output, c.message), 1) << output.substr(0, 2000);
    const std::vector<std::string> faults = faultLines(output);
    // At most one rather than exactly one, because cases that only warn have no fault line.
    // Together with the check above, this catches a second, differently worded complaint about the
    // same input.
    EXPECT_LE(faults.size(), 1u) << output.substr(0, 2000);
    for (const std::string& line : faults) EXPECT_LE(line.size(), 300u) << "a fault line is cut short";

    // Nothing of the saved game is lost: a file that was not a store is kept aside as it was.
    if (c.store == Store::Garbage) {
      // A file set aside counts only if its bytes equal what was written, so a copy that was cut
      // short or altered leaves the count at 0.
      int asides = 0;
      for (const auto& entry : fs::directory_iterator(storeDir))
        if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
          asides += readText(entry.path()) == kGarbage;
      EXPECT_EQ(asides, 1);
    } else if (c.store == Store::Foreign) {
      EXPECT_EQ(readText(store), foreignBytes) << "another program's database is left byte for byte as it was";
    } else if (c.store == Store::Absent || c.store == Store::Fifo) {
      // Nothing is made where a store was refused, or before the command line was found sound.
      for (const auto& entry : fs::directory_iterator(storeDir))
        if (entry.path() != store || c.store != Store::Fifo) ADD_FAILURE() << "made " << entry.path();
      EXPECT_EQ(fs::exists("/dev/null-journal"), devNullJournal);
    } else if (c.store == Store::FullDisk) {
      // No journal is left that would keep other programs from reading the file.
      EXPECT_FALSE(fs::exists(storeArg + "-wal"));
      EXPECT_FALSE(fs::exists(storeArg + "-shm"));
    } else if (c.store != Store::Folder) {
      // Reached by the states that began with a saved game. Opening it afresh shows what is really
      // on disk: persistent() must hold now that locks, claim and freeze are gone, gold must be 7
      // even where the scenario tried to set it to 1, and for Crashed the values must still come
      // out of the journal.
      Engine engine;
      PreferenceStore& s = engine.add(std::make_unique<PreferenceStore>(store.string()));
      EXPECT_TRUE(s.persistent());
      EXPECT_EQ(s.getInt("gold"), 7);
      EXPECT_EQ(s.getInt("Quests"), 2);
      // wood is the key that the locked, immutable and write-refusing cases try to store, so
      // finding it would mean that a save reported as failed had in fact gone through.
      EXPECT_FALSE(s.hasKey("wood")) << "no write reached a store that could not take it";
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace tw::test
