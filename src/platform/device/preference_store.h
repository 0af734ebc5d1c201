#pragma once
// The preference store: named signed 32-bit integers, the game's save data.
//
// Every read is served from memory. Writes change memory at once and mark the
// key dirty; the end of each frame writes the dirty keys to an SQLite database
// (WAL journal) in one transaction, and so does quitting. Keys are always
// bound as SQL parameters.
//
// A flush at the end of a frame never waits: when another program holds the
// file's lock, the keys stay dirty and the next frame tries again (one warning
// per run). A lock held when the store opens is the same: opening waits up to
// two seconds, then the game plays on with what can be read past the lock,
// and the first flush after the lock is gone opens the file (its values,
// except the keys written since) and saves. Quitting waits up to two seconds
// and says how many keys it could not save; allSaved() tells the program to
// exit with an error.
//
// A running game claims its file (an flock the kernel drops with the
// process): a second process on the same file is refused, and so are a path
// that is not a regular file (nothing is opened or made) and another
// program's SQLite database (read only, left byte for byte as it was). A
// refused store is empty and in memory, says nothing itself, and refusal()
// names the fault for the program to report and stop.
//
// Other failures never reach the game: a file that is not a valid database
// (a prefs that is a view, or has other columns, included) is moved aside
// (the new name is in the error line) and a fresh store is used; a location
// that cannot be written, or a disk too full to take the store, is reported
// once and the store goes on in memory, still serving the values stored
// there when the file can be read (those of a killed run's WAL journal too,
// from a private copy); every write of such a run counts as not saved.
// ":memory:" as the path keeps the store in memory only.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace tw {

class PreferenceStore : public FrameSystem {
 public:
  // Open (or create) the store at path; see above for what happens on failure.
  explicit PreferenceStore(std::string path);
  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // ---- the four operations the game uses ----
  // The value, or 0 when the key is absent.
  std::int32_t getInt(std::string_view key) const;
  // Create or overwrite.
  void setInt(std::string_view key, std::int32_t value);
  // Whether the key is present (whatever its value, 0 included).
  bool hasKey(std::string_view key) const;
  // Remove every entry (the file too, at the next flush).
  void deleteAll();

  // ---- durability ----
  // Write dirty keys now (the engine does this at the end of every frame and on quit).
  void flush();
  // Whether the store is backed by a file (false after a failure, or for ":memory:").
  bool persistent() const;
  // Whether every write of the run reached the file (or the store never had one):
  // false after quitting on a locked file, after saving failed during the
  // run, or after writes to a store that meant to have a file and could not.
  bool allSaved() const;
  // Why the store refused its path (see above), or empty.
  const std::string& refusal() const { return refusal_; }
  const std::string& path() const { return path_; }
  // Transactions committed to the file so far: a front end that keeps the
  // file somewhere slower (a browser's storage) copies it on each new one.
  long savesCommitted() const { return savesCommitted_; }
  // Write two lines to `out` for every save to the file, each flushed at once:
  // "store: saving frame F: [wipe] key=value ..." before the transaction and
  // "store: saved frame F" once it has committed. A process killed at any
  // moment has left in the file the state of the last "saved" line, or of the
  // "saving" line after it. Crash tests use this; nullptr stops it.
  void reportSaves(std::ostream* out) { report_ = out; }
  std::size_t size() const { return values_.size(); }
  // Moves on whenever a value this store serves may have changed (a write, a
  // wipe, a read of the file), and is never the same for two stores: a reader
  // may keep what it read for as long as the store and this stay the same.
  // Reads and saves leave it as it is.
  std::uint64_t revision() const { return revision_; }
  // Every key and its value, in key order (what a replay starts from and checks).
  std::vector<std::pair<std::string, std::int32_t>> entries() const;

  // The store of the current engine, or nullptr.
  static PreferenceStore* current();
  // A value of the current engine's store: 0 without a store.
  static std::int32_t readCurrent(std::string_view key);
  // A write to the current engine's store; nothing without a store.
  static void writeCurrent(std::string_view key, std::int32_t value);
  // Add `amount` to a count of the current engine's store, held to the range
  // of a signed 32-bit integer; nothing without a store.
  static void addCurrent(std::string_view key, std::int64_t amount);

  void endOfFrame() override { flush(); }
  // Quitting: one last flush that waits for a lock held by another program.
  void shutdown() override;

 private:
  struct Db;
  struct Entry {
    std::int32_t value = 0;
    bool dirty = false;
  };
  using Values = std::map<std::string, Entry, std::less<>>;

  // How reading the file ended: usable, not a valid store (moved aside),
  // another program's database (refused), locked by another program (tried
  // again at every flush), or a location that cannot be used (in memory).
  enum class Opened { Ok, Invalid, Foreign, Busy, Unusable };

  void open();
  // Claim the file against other running games; false (refusal_ set) when refused.
  bool takeClaim(const std::string& file);
  void releaseClaim();
  // Read the file's values (merged under the run's own writes when it opens late)
  // and make ready a connection that writes.
  Opened readStored(int busyWaitMs);
  // Make that connection take writes; false when it cannot (in memory) or is locked (still pending).
  bool openForWrites(int busyWaitMs);
  // Serve the values from a file that cannot be written, then go in memory.
  void serveReadOnly(const std::string& reason);
  // Drop the file and say so; storedValuesServed when the values were read from it.
  void goInMemory(const std::string& reason, bool storedValuesServed);
  // Write the dirty keys; false when the file is locked (everything stays dirty).
  bool writeOut(int busyWaitMs);

  std::string path_;
  std::filesystem::path file_;  // the absolute name of the file
  Values values_;
  Values stored_;               // what the last read found, before it is merged
  std::string openReason_;      // why the last read did not open the file
  std::string refusal_;
  long long claim_ = -1;        // the claim on the file (see preference_store.cpp)
  bool openPending_ = false;    // locked since the start: opened at a later flush
  bool cannotSave_ = false;     // meant to have a file, and has none
  bool lostWrites_ = false;     // a write came while cannotSave_
  bool quitLocked_ = false;
  // Written since the last flush; map nodes stay put, so the iterators hold until deleteAll.
  std::vector<Values::iterator> dirty_;
  // The entries of recent keys (or their absence), found by where the key's
  // text lives: the game reads its counters every frame, by the same
  // constants. A hit still compares the key. Whatever adds or drops entries
  // forgets them all; so does a full table (keys made on the fly fill it).
  struct Lookup {
    const char* text = nullptr;  // null: a free slot
    std::string key;
    Values::iterator entry;
  };
  static constexpr std::size_t kLookups = 128;
  Values::iterator find(std::string_view key) const;
  void forgetLookups() const;
  // Whatever may change a served value calls this: a new revision, the lookups forgotten.
  void changed();
  std::uint64_t revision_ = 0;
  mutable std::vector<Lookup> lookups_ = std::vector<Lookup>(kLookups);
  mutable std::size_t lookupsUsed_ = 0;
  bool wipePending_ = false;
  bool busyReported_ = false;
  bool saveFailed_ = false;
  bool shutDown_ = false;
  std::unique_ptr<Db> db_;
  std::unique_ptr<Db> candidate_;  // opened for writes, not yet made ready
  std::ostream* report_ = nullptr;
  long savesCommitted_ = 0;
};

// For a reader that keeps what it read of the current engine's store: whether
// the store, or anything in it, may have changed since the last time it asked
// (always so the first time).
class StoreWatch {
 public:
  bool changed() {
    const PreferenceStore* store = PreferenceStore::current();
    const std::uint64_t revision = store ? store->revision() : 0;
    if (primed_ && store == store_ && revision == revision_) return false;
    primed_ = true;
    store_ = store;
    revision_ = revision;
    return true;
  }

 private:
  bool primed_ = false;
  const PreferenceStore* store_ = nullptr;
  std::uint64_t revision_ = 0;
};

// The default location: $XDG_DATA_HOME/tidewrack/prefs.db, else ~/.local/share/tidewrack/prefs.db.
std::string defaultStorePath();

}  // namespace tw
