#include "platform/device/preference_store.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/device/user_dirs.h"

namespace tw {
namespace fs = std::filesystem;

namespace {

// How opening ended: usable, a file that is not a store (moved aside), or a
// location that cannot be used (the store goes on in memory).
enum class Opened { Ok, Invalid, Unusable };

bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool isLock(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

struct Statement {
  sqlite3_stmt* handle = nullptr;
  ~Statement() { sqlite3_finalize(handle); }
  // Run to completion and make ready for the next run; SQLITE_OK when it went through.
  int run() {
    const int rc = sqlite3_step(handle);
    sqlite3_reset(handle);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

// The first finding of an integrity check (its report runs over many lines).
std::string firstFinding(std::string_view report) {
  while (!report.empty()) {
    const std::size_t end = report.find('\n');
    const std::string_view line = report.substr(0, end);
    if (!line.empty() && !line.starts_with("***")) return std::string(line);
    if (end == std::string_view::npos) break;
    report.remove_prefix(end + 1);
  }
  return "the integrity check failed";
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Rename a damaged file to a free "<path>.corrupt-<time>" name. Its journal
// files go with it, so they cannot be replayed into the fresh store.
bool moveAside(const std::string& path, std::string& aside, std::string& reason) {
  const std::string base = path + ".corrupt-" + timestamp();
  aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  for (const char* side : {"-wal", "-shm", "-journal"})
    if (fs::exists(path + side, ec)) fs::rename(path + side, aside + side, ec);
  return true;
}

// A flush at the end of a frame never waits for a lock (it tries again a frame
// later); opening and quitting have no frame to keep smooth.
constexpr int kFrameBusyWaitMs = 0;
constexpr int kOpenBusyWaitMs = 2000;
constexpr int kQuitBusyWaitMs = 2000;

// An SQLite URI for an absolute file name: every byte outside the unreserved
// set is percent-encoded, so no name can add or change a URI parameter.
std::string fileUri(const std::string& file, const char* parameters) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + parameters;
}

}  // namespace

// The open database and its prepared statements.
struct PreferenceStore::Db {
  sqlite3* handle = nullptr;
  Statement upsert;
  Statement wipe;

  // close_v2 lets the connection go once the statements (members, finalized after this body) are gone.
  ~Db() { sqlite3_close_v2(handle); }

  int exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
  std::string message() const { return sqlite3_errmsg(handle); }

  // Open `name` (a file name, or a URI when flags has SQLITE_OPEN_URI), check
  // it, and read every entry into `values`; nothing is written.
  Opened read(const std::string& name, int flags, Values& values, std::string& reason);
  // The WAL journal, the table and the statements; SQLITE_OK when the file takes writes.
  int prepareWrites();
  // One transaction: the wipe if pending, then every dirty key. SQLITE_OK when it committed.
  int write(bool wipeFirst, const std::vector<Values::iterator>& dirty);
};

Opened PreferenceStore::Db::read(const std::string& name, int flags, Values& values, std::string& reason) {
  const auto failed = [&](int rc) {
    reason = message();
    return isDamage(rc) ? Opened::Invalid : Opened::Unusable;
  };
  int rc = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_busy_timeout(handle, kOpenBusyWaitMs);

  {
    Statement check;
    rc = sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &check.handle, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.handle);
    if (rc != SQLITE_ROW) return failed(rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
    if (!verdict || std::string_view(verdict) != "ok") {
      reason = "damaged: " + firstFinding(verdict ? verdict : "");
      return Opened::Invalid;
    }
  }

  Statement exists;
  rc = sqlite3_prepare_v2(handle, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                          &exists.handle, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  rc = sqlite3_step(exists.handle);
  if (rc == SQLITE_DONE) return Opened::Ok;  // a fresh file
  if (rc != SQLITE_ROW) return failed(rc);
  Statement all;
  rc = sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs", -1, &all.handle, nullptr);
  if (rc != SQLITE_OK) {
    // A prefs table of another shape: some other program's database.
    reason = message();
    return Opened::Invalid;
  }
  while ((rc = sqlite3_step(all.handle)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all.handle, 0));
    const sqlite3_int64 value = sqlite3_column_int64(all.handle, 1);
    if (!key) continue;
    if (sqlite3_column_type(all.handle, 1) != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) {
      Log::error("preference store: the stored value of \"" + std::string(key) +
                 "\" is not a 32-bit integer; it reads as absent (the file keeps it until the key is written)");
      continue;
    }
    values[key] = Entry{static_cast<std::int32_t>(value), false};
  }
  return rc == SQLITE_DONE ? Opened::Ok : failed(rc);
}

int PreferenceStore::Db::prepareWrites() {
  // WAL with synchronous=NORMAL: a commit costs no sync, and a crash or power
  // cut can lose at most the last frames' writes, never corrupt the file.
  int rc = exec("PRAGMA journal_mode = WAL");
  if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous = NORMAL");
  if (rc == SQLITE_OK)
    rc = exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(handle,
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            -1, &upsert.handle, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(handle, "DELETE FROM prefs", -1, &wipe.handle, nullptr);
  return rc;
}

int PreferenceStore::Db::write(bool wipeFirst, const std::vector<Values::iterator>& dirty) {
  int rc = exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  if (wipeFirst) rc = wipe.run();
  for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) {
    const std::string& key = (*it)->first;
    sqlite3_bind_text(upsert.handle, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert.handle, 2, (*it)->second.value);
    rc = upsert.run();
  }
  if (rc == SQLITE_OK) rc = exec("COMMIT");
  if (rc != SQLITE_OK) exec("ROLLBACK");
  return rc;
}

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
  if (path_ != ":memory:") open();
}

PreferenceStore::~PreferenceStore() { shutdown(); }

void PreferenceStore::open() {
  if (path_.empty()) return goInMemory("no file name was given", false);
  std::error_code ec;
  // An absolute name can never be read as an SQLite URI ("file:...").
  const fs::path file = fs::absolute(path_, ec);
  if (ec) return goInMemory(ec.message(), false);
  fs::create_directories(file.parent_path(), ec);
  if (ec) return goInMemory("cannot create the folder " + file.parent_path().string() + ": " + ec.message(), false);

  auto db = std::make_unique<Db>();
  std::string reason;
  Opened opened = db->read(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, values_, reason);
  if (opened == Opened::Invalid) {
    db.reset();
    // Whatever was read came from the damaged file, which keeps all of it.
    values_.clear();
    std::string aside;
    if (!moveAside(path_, aside, reason))
      return goInMemory("not a valid database, and moving it aside failed: " + reason, false);
    Log::error("preference store \"" + path_ + "\" is not a valid database (" + reason + "); moved it to \"" + aside +
               "\" and started a fresh store");
    db = std::make_unique<Db>();
    opened = db->read(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, values_, reason);
  }
  if (opened == Opened::Unusable) {
    // A folder that cannot be written keeps SQLite from making its side files
    // (the WAL index): read the file without them, so the values still serve.
    values_.clear();
    if (fs::exists(file, ec))
      for (const char* how : {"mode=ro", "immutable=1"}) {
        std::string ignored;
        if (Db().read(fileUri(file, how), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, values_, ignored) == Opened::Ok)
          return goInMemory(reason, true);
        values_.clear();
      }
    return goInMemory(reason, false);
  }
  if (opened == Opened::Invalid) return goInMemory(reason, false);
  if (sqlite3_db_readonly(db->handle, "main") == 1) return goInMemory("the file is read-only", true);
  if (db->prepareWrites() != SQLITE_OK) return goInMemory(db->message(), true);
  sqlite3_busy_timeout(db->handle, kFrameBusyWaitMs);
  db_ = std::move(db);
}

void PreferenceStore::goInMemory(const std::string& reason, bool storedValuesServed) {
  db_.reset();
  Log::error("preference store \"" + path_ + "\" cannot be written (" + reason + "); this run " +
             (storedValuesServed ? "reads the stored values but will not save changes"
                                 : "keeps preferences in memory only and will not save them"));
}

std::int32_t PreferenceStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second.value;
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
  it->second.value = value;
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(it);
  }
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::deleteAll() {
  dirty_.clear();
  values_.clear();
  wipePending_ = true;
}

bool PreferenceStore::writeOut() {
  if (!wipePending_ && dirty_.empty()) return true;
  if (db_) {
    const long frame = Engine::hasCurrent() ? Engine::current().frameCount() : -1;
    if (report_) {
      *report_ << "store: saving frame " << frame << ':' << (wipePending_ ? " wipe" : "");
      for (auto it : dirty_) *report_ << ' ' << it->first << '=' << it->second.value;
      *report_ << std::endl;
    }
    const int rc = db_->write(wipePending_, dirty_);
    if (report_ && rc == SQLITE_OK) *report_ << "store: saved frame " << frame << std::endl;
    // Another program holds the file (a second copy of the game, a backup): everything stays dirty.
    if (isLock(rc)) return false;
    if (rc != SQLITE_OK) {
      saveFailed_ = true;
      goInMemory("saving failed: " + db_->message(), false);
    }
  }
  for (auto it : dirty_) it->second.dirty = false;
  dirty_.clear();
  wipePending_ = false;
  return true;
}

void PreferenceStore::flush() {
  if (writeOut() || busyReported_) return;
  Log::warning("preference store \"" + path_ + "\" is locked by another program; saving again next frame");
  busyReported_ = true;
}

void PreferenceStore::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (db_) sqlite3_busy_timeout(db_->handle, kQuitBusyWaitMs);
  if (writeOut()) return;
  std::string lost = std::to_string(dirty_.size()) + (dirty_.size() == 1 ? " key was" : " keys were");
  if (wipePending_) lost = "the wipe and " + lost;
  Log::error("preference store \"" + path_ + "\" is still locked by another program at quit; " + lost +
             " not saved");
}

bool PreferenceStore::allSaved() const { return !saveFailed_ && !wipePending_ && dirty_.empty(); }

bool PreferenceStore::persistent() const { return db_ != nullptr; }

PreferenceStore* PreferenceStore::current() {
  return Engine::hasCurrent() ? Engine::current().service<PreferenceStore>() : nullptr;
}

std::int32_t PreferenceStore::readCurrent(std::string_view key) {
  const PreferenceStore* store = current();
  return store ? store->getInt(key) : 0;
}

void PreferenceStore::writeCurrent(std::string_view key, std::int32_t value) {
  if (PreferenceStore* store = current()) store->setInt(key, value);
}

std::string defaultStorePath() { return userBaseDir("XDG_DATA_HOME", ".local/share") + "/tidewrack/prefs.db"; }

}  // namespace tw
