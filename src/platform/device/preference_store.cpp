#include "platform/device/preference_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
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

constexpr int kFrameBusyWaitMs = 20;    // a flush at the end of a frame waits this long for a lock
constexpr int kQuitBusyWaitMs = 2000;   // on quit there is no frame to keep smooth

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

  // Open `file`, check it, and read every entry into `values`.
  Opened connect(const std::string& file, Values& values, std::string& reason);
  // One transaction: the wipe if pending, then every dirty key. SQLITE_OK when it committed.
  int write(bool wipeFirst, const std::vector<Values::iterator>& dirty);
};

Opened PreferenceStore::Db::connect(const std::string& path, Values& values, std::string& reason) {
  const auto failed = [&](int rc) {
    reason = message();
    return isDamage(rc) ? Opened::Invalid : Opened::Unusable;
  };
  std::error_code ec;
  // An absolute name can never be read as an SQLite URI ("file:...").
  const fs::path file = fs::absolute(path, ec);
  if (ec) {
    reason = ec.message();
    return Opened::Unusable;
  }
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    reason = "cannot create the folder " + file.parent_path().string() + ": " + ec.message();
    return Opened::Unusable;
  }
  int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_busy_timeout(handle, kFrameBusyWaitMs);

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

  // Read what is there before anything is written, so that a read-only file still serves its values.
  {
    Statement exists;
    rc = sqlite3_prepare_v2(handle, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                            &exists.handle, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(exists.handle);
    if (rc == SQLITE_ROW) {
      Statement read;
      rc = sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs", -1, &read.handle, nullptr);
      if (rc != SQLITE_OK) {
        // A prefs table of another shape: some other program's database.
        reason = message();
        return Opened::Invalid;
      }
      while ((rc = sqlite3_step(read.handle)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(read.handle, 0));
        const sqlite3_int64 value = sqlite3_column_int64(read.handle, 1);
        if (!key) continue;
        if (sqlite3_column_type(read.handle, 1) != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) {
          Log::error("preference store: the stored value of \"" + std::string(key) +
                     "\" is not a 32-bit integer; it reads as absent (the file keeps it until the key is written)");
          continue;
        }
        values[key] = Entry{static_cast<std::int32_t>(value), false};
      }
      if (rc != SQLITE_DONE) return failed(rc);
    } else if (rc != SQLITE_DONE) {
      return failed(rc);
    }
  }
  if (sqlite3_db_readonly(handle, "main") == 1) {
    reason = "the file is read-only";
    return Opened::Unusable;
  }

  // WAL with synchronous=NORMAL: a commit costs no sync, and a crash or power
  // cut can lose at most the last frames' writes, never corrupt the file.
  rc = exec("PRAGMA journal_mode = WAL");
  if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous = NORMAL");
  if (rc == SQLITE_OK)
    rc = exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(handle,
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            -1, &upsert.handle, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(handle, "DELETE FROM prefs", -1, &wipe.handle, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  return Opened::Ok;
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

PreferenceStore::~PreferenceStore() { flush(); }

void PreferenceStore::open() {
  if (path_.empty()) return goInMemory("no file name was given");
  auto db = std::make_unique<Db>();
  std::string reason;
  Opened opened = db->connect(path_, values_, reason);
  if (opened == Opened::Invalid) {
    db.reset();
    // Whatever was read came from the damaged file, which keeps all of it.
    values_.clear();
    std::string aside;
    if (!moveAside(path_, aside, reason))
      return goInMemory("not a valid database, and moving it aside failed: " + reason);
    Log::error("preference store \"" + path_ + "\" is not a valid database (" + reason + "); moved it to \"" + aside +
               "\" and started a fresh store");
    db = std::make_unique<Db>();
    opened = db->connect(path_, values_, reason);
  }
  if (opened != Opened::Ok) return goInMemory(reason);
  db_ = std::move(db);
}

void PreferenceStore::goInMemory(const std::string& reason) {
  db_.reset();
  Log::error("preference store \"" + path_ + "\" cannot be written (" + reason +
             "); this run keeps preferences in memory only and will not save them");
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

void PreferenceStore::flush() {
  if (!wipePending_ && dirty_.empty()) return;
  if (db_) {
    const int rc = db_->write(wipePending_, dirty_);
    if (isLock(rc)) {
      // Another program holds the file (a second copy of the game, a backup): keep
      // everything dirty and try again at the end of the next frame.
      if (!busyReported_)
        Log::warning("preference store \"" + path_ + "\" is locked by another program; saving again next frame");
      busyReported_ = true;
      return;
    }
    if (rc != SQLITE_OK) goInMemory("saving failed: " + db_->message());
  }
  for (auto it : dirty_) it->second.dirty = false;
  dirty_.clear();
  wipePending_ = false;
}

void PreferenceStore::shutdown() {
  if (db_) sqlite3_busy_timeout(db_->handle, kQuitBusyWaitMs);
  flush();
}

bool PreferenceStore::persistent() const { return db_ != nullptr; }

PreferenceStore* PreferenceStore::current() {
  return Engine::hasCurrent() ? Engine::current().service<PreferenceStore>() : nullptr;
}

std::string defaultStorePath() { return userBaseDir("XDG_DATA_HOME", ".local/share") + "/tidewrack/prefs.db"; }

}  // namespace tw
