#include "platform/device/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <ostream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/device/user_dirs.h"

namespace tw {
namespace fs = std::filesystem;

namespace {

// Revisions are drawn from one count for every store, so a store made where an
// earlier one lived never repeats a revision a reader kept from that one.
std::atomic<std::uint64_t> g_revisions{0};

std::uint64_t nextRevision() { return g_revisions.fetch_add(1, std::memory_order_relaxed) + 1; }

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

// The claim of a running game on its store file: an exclusive flock on the
// file itself, which the kernel drops when the process ends however it ends
// (a restart after a kill is never refused). flock locks are apart from
// SQLite's own (fcntl) locks. Stores of one process on one file share the
// claim (tests peek at a store while it runs); the file's descriptor is
// closed only after SQLite's connections to it, so that closing it cannot
// drop SQLite's locks.
class Claims {
 public:
  static Claims& instance() {
    static Claims claims;
    return claims;
  }
  // The claim's key, or {-1, reason}; `taken` when another process holds it.
  std::pair<long long, std::string> take(const std::string& file, bool& taken) {
    taken = false;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
      fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {-1, std::strerror(errno)};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return {-1, "not a regular file"};
    }
    const long long key = static_cast<long long>(st.st_ino) ^ (static_cast<long long>(st.st_dev) << 40);
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = held_.find(key); it != held_.end()) {
      ::close(fd);
      ++it->second.users;
      return {key, {}};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      taken = true;
      return {-1, {}};
    }
    // Any other flock failure (a file system without locks) leaves the file unclaimed, as it always was.
    held_[key] = {fd, 1};
    return {key, {}};
  }
  void release(long long key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = held_.find(key);
    if (it == held_.end() || --it->second.users > 0) return;
    ::close(it->second.fd);
    held_.erase(it);
  }

 private:
  struct Held {
    int fd;
    int users;
  };
  std::mutex mutex_;
  std::map<long long, Held> held_;
};

// A private copy of a file and its WAL journal, for reading the latest saves
// when the file's own folder cannot be written (the journal cannot be
// replayed there). Removed when it goes.
struct PrivateCopy {
  std::string dir;
  std::string file;
  explicit PrivateCopy(const std::string& source) {
    std::string pattern = (fs::temp_directory_path() / "tidewrack-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    dir = pattern;
    std::error_code ec;
    fs::copy_file(source, dir + "/prefs.db", ec);
    if (!ec && fs::exists(source + "-wal")) fs::copy_file(source + "-wal", dir + "/prefs.db-wal", ec);
    if (!ec) file = dir + "/prefs.db";
  }
  ~PrivateCopy() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

}  // namespace

// The open database and its prepared statements.
struct PreferenceStore::Db {
  sqlite3* handle = nullptr;
  Statement upsert;
  Statement wipe;

  // close_v2 lets the connection go once the statements (members, finalized after this body) are gone.
  ~Db() { sqlite3_close_v2(handle); }

  int exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
  std::string message() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

  // Open `name` (a file name, or a URI when flags has SQLITE_OPEN_URI), check
  // it, and read every entry into `values`; nothing is written.
  Opened read(const std::string& name, int flags, Values& values, std::string& reason, int busyWaitMs);
  // The WAL journal, the table and the statements; SQLITE_OK when the file takes writes.
  int prepareWrites();
  // One transaction: the wipe if pending, then every dirty key. SQLITE_OK when
  // it committed; otherwise `error` says why.
  int write(bool wipeFirst, const std::vector<Values::iterator>& dirty);
  std::string error;
};

PreferenceStore::Opened PreferenceStore::Db::read(const std::string& name, int flags, Values& values, std::string& reason,
                                 int busyWaitMs) {
  const auto failed = [&](int rc) {
    reason = message();
    return isDamage(rc) ? Opened::Invalid : isLock(rc) ? Opened::Busy : Opened::Unusable;
  };
  int rc = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_busy_timeout(handle, busyWaitMs);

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

  // The store's file holds the prefs table and nothing else; anything else is some other program's.
  Statement schema;
  rc = sqlite3_prepare_v2(handle, "SELECT type, name, tbl_name FROM sqlite_master", -1, &schema.handle, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  bool prefsTable = false;
  std::string prefsType;
  while ((rc = sqlite3_step(schema.handle)) == SQLITE_ROW) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema.handle, 0));
    const auto* object = reinterpret_cast<const char*>(sqlite3_column_text(schema.handle, 1));
    const auto* table = reinterpret_cast<const char*>(sqlite3_column_text(schema.handle, 2));
    const std::string_view objectName = object ? object : "";
    if (objectName == "prefs") {
      prefsType = type ? type : "";
      prefsTable = prefsType == "table";
    } else if (std::string_view(table ? table : "") != "prefs") {
      // Only the prefs table and its own indexes and triggers belong to a store.
      reason = "it has " + std::string(type ? type : "an object") + " \"" + std::string(objectName) + "\"";
      return Opened::Foreign;
    }
  }
  if (rc != SQLITE_DONE) return failed(rc);
  if (prefsType.empty()) return Opened::Ok;  // a fresh file
  if (!prefsTable) {
    reason = "damaged: prefs is a " + prefsType + ", not a table";
    return Opened::Invalid;
  }
  {
    // The columns this store writes, the key its primary key.
    Statement columns;
    rc = sqlite3_prepare_v2(handle, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &columns.handle, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    std::string shape;
    while ((rc = sqlite3_step(columns.handle)) == SQLITE_ROW) {
      const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(columns.handle, 0));
      shape += std::string(column ? column : "") + (sqlite3_column_int(columns.handle, 1) == 1 ? "*" : "") + " ";
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (shape != "key* value ") {
      reason = "damaged: the prefs table has other columns than key and value";
      return Opened::Invalid;
    }
  }
  Statement all;
  rc = sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs", -1, &all.handle, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  long notIntegers = 0;
  std::string firstNotInteger;
  while ((rc = sqlite3_step(all.handle)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all.handle, 0));
    const sqlite3_int64 value = sqlite3_column_int64(all.handle, 1);
    if (!key) continue;
    if (sqlite3_column_type(all.handle, 1) != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) {
      if (notIntegers++ == 0) firstNotInteger = key;
      continue;
    }
    values[key] = Entry{static_cast<std::int32_t>(value), false};
  }
  // One line however many there are: a file of thousands would bury everything else.
  if (notIntegers == 1)
    Log::error("preference store: the stored value of \"" + firstNotInteger +
               "\" is not a 32-bit integer; it reads as absent (the file keeps it until the key is written)");
  else if (notIntegers > 1)
    Log::error("preference store: " + std::to_string(notIntegers) + " stored values (the first of \"" +
               firstNotInteger +
               "\") are not 32-bit integers; they read as absent (the file keeps them until their keys are written)");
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
  if (rc != SQLITE_OK) {
    error = message();
    return rc;
  }
  if (wipeFirst) rc = wipe.run();
  for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) {
    const std::string& key = (*it)->first;
    sqlite3_bind_text(upsert.handle, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert.handle, 2, (*it)->second.value);
    rc = upsert.run();
  }
  if (rc == SQLITE_OK) rc = exec("COMMIT");
  if (rc != SQLITE_OK) {
    // The failed write's own reason: the rollback after it would leave its own message (or none).
    error = message();
    if (!sqlite3_get_autocommit(handle)) exec("ROLLBACK");
  }
  return rc;
}

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
  changed();
  if (path_ != ":memory:") open();
}

PreferenceStore::~PreferenceStore() {
  shutdown();
  db_.reset();  // SQLite's connection goes before the claim's descriptor (see Claims)
  releaseClaim();
}

void PreferenceStore::releaseClaim() {
  if (claim_ >= 0) Claims::instance().release(claim_);
  claim_ = -1;
}

bool PreferenceStore::takeClaim(const std::string& file) {
  bool taken = false;
  auto [key, reason] = Claims::instance().take(file, taken);
  if (taken) {
    refusal_ = "store \"" + path_ + "\" is in use by another running Tidewrack; quit that one first, or give another --store";
    return false;
  }
  if (reason == "not a regular file") {
    refusal_ = "store \"" + path_ + "\" is not a regular file; give the path of a file, or of none yet";
    return false;
  }
  // A file that cannot be opened at all is left to SQLite to report.
  claim_ = key;
  return true;
}

void PreferenceStore::open() {
  changed();
  if (path_.empty()) return goInMemory("no file name was given", false);
  std::error_code ec;
  // An absolute name can never be read as an SQLite URI ("file:...").
  const fs::path file = fs::absolute(path_, ec);
  if (ec) return goInMemory(ec.message(), false);
  // A folder, a pipe or a device is never a store: refused before anything is opened or made.
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    refusal_ = "store \"" + path_ + "\" is not a regular file; give the path of a file, or of none yet";
    return;
  }
  fs::create_directories(file.parent_path(), ec);
  if (ec) return goInMemory("cannot create the folder " + file.parent_path().string() + ": " + ec.message(), false);
  if (!takeClaim(file)) return;
  file_ = file;

  Opened opened = readStored(kOpenBusyWaitMs);
  if (opened == Opened::Foreign) {
    refusal_ = "store \"" + path_ + "\" is another program's database (" + openReason_ +
               "); it was left as it was: give another --store";
    values_.clear();
    return;
  }
  if (opened == Opened::Invalid) {
    // Whatever was read came from the damaged file, which keeps all of it.
    values_.clear();
    releaseClaim();
    std::string aside, reason = openReason_;
    if (!moveAside(path_, aside, reason))
      return goInMemory("not a valid database, and moving it aside failed: " + reason, false);
    Log::error("preference store \"" + path_ + "\" is not a valid database (" + openReason_ + "); moved it to \"" +
               aside + "\" and started a fresh store");
    if (!takeClaim(file)) return;
    opened = readStored(kOpenBusyWaitMs);
  }
  if (opened == Opened::Busy) {
    // Another program holds the file's lock: serve what can be read past it,
    // and open the store as soon as the lock is gone (flush tries every frame).
    values_.clear();
    std::string ignored;
    if (Db().read(fileUri(file_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, values_, ignored, 0) !=
        Opened::Ok)
      values_.clear();
    openPending_ = true;
    Log::warning("preference store \"" + path_ + "\" is locked by another program; playing on, saving once it is free");
    busyReported_ = true;
    return;
  }
  if (opened == Opened::Unusable) return serveReadOnly(openReason_);
  if (opened != Opened::Ok) return goInMemory(openReason_, false);
  if (!openForWrites(kOpenBusyWaitMs) && openPending_) {
    Log::warning("preference store \"" + path_ + "\" is locked by another program; playing on, saving once it is free");
    busyReported_ = true;
  }
}

PreferenceStore::Opened PreferenceStore::readStored(int busyWaitMs) {
  changed();
  // Read with a connection that cannot write: another program's database is left byte for byte as it was.
  Values read;
  Opened opened = Db().read(file_, SQLITE_OPEN_READONLY, read, openReason_, busyWaitMs);
  if (opened == Opened::Ok) stored_ = std::move(read);
  if (opened == Opened::Ok) {
    // A connection that can write: the journal, the table, the statements.
    auto db = std::make_unique<Db>();
    int rc = sqlite3_open_v2(file_.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db->handle, busyWaitMs);
    if (rc != SQLITE_OK) {
      openReason_ = db->message();
      return isLock(rc) ? Opened::Busy : Opened::Unusable;
    }
    candidate_ = std::move(db);
  }
  if (opened == Opened::Ok) {
    if (openPending_ && !wipePending_) {
      // Opened late: the file's values, except those the run has written since.
      for (auto it = values_.begin(); it != values_.end();)
        it = !it->second.dirty && !stored_.count(it->first) ? values_.erase(it) : std::next(it);
      for (auto& [key, entry] : stored_) {
        auto it = values_.find(key);
        if (it == values_.end()) values_.emplace(key, entry);
        else if (!it->second.dirty) it->second.value = entry.value;
      }
    } else if (!openPending_) {
      values_ = std::move(stored_);
    }
    stored_.clear();
  }
  return opened;
}

bool PreferenceStore::openForWrites(int busyWaitMs) {
  std::unique_ptr<Db> db = std::move(candidate_);
  if (sqlite3_db_readonly(db->handle, "main") == 1) {
    serveReadOnly("the file is read-only");
    return false;
  }
  sqlite3_busy_timeout(db->handle, busyWaitMs);
  const int rc = db->prepareWrites();
  if (isLock(rc)) {
    openPending_ = true;  // tried again at the next flush
    return false;
  }
  if (rc != SQLITE_OK) {
    // The store cannot take writes (a full disk, say): every write of the run is lost, and the run says so.
    const std::string reason = db->message();
    db.reset();
    cannotSave_ = true;
    goInMemory(reason, true);
    return false;
  }
  sqlite3_busy_timeout(db->handle, kFrameBusyWaitMs);
  db_ = std::move(db);
  openPending_ = false;
  return true;
}

void PreferenceStore::serveReadOnly(const std::string& reason) {
  changed();
  // A folder that cannot be written keeps SQLite from making its side files
  // (the WAL index): read the file without them, so the values still serve.
  // The latest saves of a run that was killed are in its WAL journal: a
  // private copy of both replays them. Found so late in a run that it has
  // written keys of its own, the run keeps what it holds.
  if (openPending_) return goInMemory(reason, true);
  values_.clear();
  std::error_code ec;
  if (fs::exists(file_, ec)) {
    std::string ignored;
    if (Db().read(fileUri(file_, "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, values_, ignored, 0) == Opened::Ok)
      return goInMemory(reason, true);
    values_.clear();
    if (fs::exists(file_.string() + "-wal", ec)) {
      PrivateCopy copy(file_);
      if (!copy.file.empty() &&
          Db().read(copy.file, SQLITE_OPEN_READWRITE, values_, ignored, 0) == Opened::Ok)
        return goInMemory(reason, true);
      values_.clear();
    }
    if (Db().read(fileUri(file_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, values_, ignored, 0) ==
        Opened::Ok)
      return goInMemory(reason, true);
    values_.clear();
  }
  goInMemory(reason, false);
}

void PreferenceStore::goInMemory(const std::string& reason, bool storedValuesServed) {
  db_.reset();
  candidate_.reset();
  openPending_ = false;
  // A run that meant to save to a file and cannot: what it writes is lost, and its exit says so.
  cannotSave_ = true;
  Log::error("preference store \"" + path_ + "\" cannot be written (" + reason + "); this run " +
             (storedValuesServed ? "reads the stored values but will not save changes"
                                 : "keeps preferences in memory only and will not save them"));
}

void PreferenceStore::addCurrent(std::string_view key, std::int64_t amount) {
  PreferenceStore* store = current();
  if (!store) return;
  const std::int64_t sum = static_cast<std::int64_t>(store->getInt(key)) + amount;
  store->setInt(key, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                        std::numeric_limits<std::int32_t>::max())));
}

void PreferenceStore::changed() {
  revision_ = nextRevision();
  forgetLookups();
}

void PreferenceStore::forgetLookups() const {
  if (lookupsUsed_ == 0) return;
  for (Lookup& l : lookups_) l.text = nullptr;
  lookupsUsed_ = 0;
}

PreferenceStore::Values::iterator PreferenceStore::find(std::string_view key) const {
  Values& values = const_cast<Values&>(values_);
  // Open addressing on the text's address; a quarter stays free so probes end soon.
  std::size_t i = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key.data()) * 0x9E3779B97F4A7C15ull) >> 57);
  for (;; i = (i + 1) % kLookups) {
    Lookup& l = lookups_[i];
    if (!l.text) break;
    if (l.text != key.data()) continue;
    if (l.key != key) {  // the same place holds another text now
      l.key = key;
      l.entry = values.find(key);
    }
    return l.entry;
  }
  const auto it = values.find(key);
  if (lookupsUsed_ == kLookups * 3 / 4) {
    forgetLookups();
    i = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key.data()) * 0x9E3779B97F4A7C15ull) >> 57);
  }
  lookups_[i] = Lookup{key.data(), std::string(key), it};
  ++lookupsUsed_;
  return it;
}

std::int32_t PreferenceStore::getInt(std::string_view key) const {
  auto it = find(key);
  return it == values_.end() ? 0 : it->second.value;
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
  auto it = find(key);
  if (it == values_.end()) {
    changed();
    it = values_.emplace(std::string(key), Entry{}).first;
  } else if (it->second.value != value) {
    revision_ = nextRevision();  // the same key, so the lookups still hold
  }
  it->second.value = value;
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(it);
  }
}

std::vector<std::pair<std::string, std::int32_t>> PreferenceStore::entries() const {
  std::vector<std::pair<std::string, std::int32_t>> out;
  out.reserve(values_.size());
  for (const auto& [key, entry] : values_) out.emplace_back(key, entry.value);
  return out;
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::deleteAll() {
  changed();
  dirty_.clear();
  values_.clear();
  wipePending_ = true;
}

bool PreferenceStore::writeOut(int busyWaitMs) {
  if (!wipePending_ && dirty_.empty()) return true;
  if (openPending_) {
    // Locked since the start: try again, and write once it opens.
    const Opened opened = readStored(busyWaitMs);
    if (opened == Opened::Ok) {
      if (!openForWrites(busyWaitMs) && openPending_) return false;
      Log::info("preference store \"" + path_ + "\" is free again; saving");
    } else if (opened == Opened::Busy) {
      return false;
    } else {
      goInMemory(openReason_, true);
    }
  }
  if (db_) {
    const long frame = Engine::hasCurrent() ? Engine::current().frameCount() : -1;
    if (report_) {
      *report_ << "store: saving frame " << frame << ':' << (wipePending_ ? " wipe" : "");
      for (auto it : dirty_) *report_ << ' ' << printable(it->first) << '=' << it->second.value;
      *report_ << std::endl;
    }
    sqlite3_busy_timeout(db_->handle, busyWaitMs);
    const int rc = db_->write(wipePending_, dirty_);
    sqlite3_busy_timeout(db_->handle, kFrameBusyWaitMs);
    if (report_ && rc == SQLITE_OK) *report_ << "store: saved frame " << frame << std::endl;
    if (rc == SQLITE_OK) ++savesCommitted_;
    // Another program holds the file (a backup, a database tool): everything stays dirty.
    if (isLock(rc)) return false;
    if (rc != SQLITE_OK) {
      saveFailed_ = true;
      goInMemory("saving failed: " + db_->error, false);
    }
  } else if (cannotSave_) {
    lostWrites_ = true;
  }
  for (auto it : dirty_) it->second.dirty = false;
  dirty_.clear();
  wipePending_ = false;
  return true;
}

void PreferenceStore::flush() {
  if (writeOut(kFrameBusyWaitMs) || busyReported_) return;
  Log::warning("preference store \"" + path_ + "\" is locked by another program; saving again next frame");
  busyReported_ = true;
}

void PreferenceStore::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (writeOut(kQuitBusyWaitMs)) return;
  std::string lost = std::to_string(dirty_.size()) + (dirty_.size() == 1 ? " key was" : " keys were");
  if (wipePending_) lost = "the wipe and " + lost;
  Log::error("preference store \"" + path_ + "\" is still locked by another program at quit; " + lost +
             " not saved");
  quitLocked_ = true;
}

bool PreferenceStore::allSaved() const {
  return !saveFailed_ && !lostWrites_ && !quitLocked_ && !wipePending_ && dirty_.empty();
}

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
