#pragma once
// The preference store: named signed 32-bit integers, the game's save data.
//
// Every read is served from memory. Writes change memory at once and mark the
// key dirty; the end of each frame writes the dirty keys to an SQLite database
// (WAL journal) in one transaction, and so does quitting. Keys are always
// bound as SQL parameters.
//
// Failures never reach the game: a file that is not a valid database is moved
// aside (the new name is in the error line) and a fresh store is used; a
// location that cannot be written is reported once and the store goes on in
// memory. ":memory:" as the path keeps the store in memory only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace tw {

class PreferenceStore : public FrameSystem {
 public:
  // Open (or create) the store at path; see above for what happens on failure.
  explicit PreferenceStore(std::string path);
  ~PreferenceStore() override;

  // ---- the four operations the game uses ----
  // The value, or 0 when the key is absent.
  std::int32_t getInt(std::string_view key) const;
  // Create or overwrite.
  void setInt(std::string_view key, std::int32_t value);
  // Whether the key is present (whatever its value, 0 included).
  bool hasKey(std::string_view key) const;
  // Remove every entry.
  void deleteAll();

  // ---- durability ----
  // Write dirty keys now (the engine does this at the end of every frame and on quit).
  void flush();
  // Whether the store is backed by a file (false after a failure, or for ":memory:").
  bool persistent() const;
  const std::string& path() const { return path_; }
  std::size_t size() const { return values_.size(); }

  // The store of the current engine, or nullptr.
  static PreferenceStore* current();

  void endOfFrame() override { flush(); }
  void shutdown() override { flush(); }

 private:
  struct Db;
  std::string path_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  std::map<std::string, bool, std::less<>> dirty_;  // key -> present (false: deleted)
  bool wipePending_ = false;
  std::unique_ptr<Db> db_;
};

// The default location: $XDG_DATA_HOME/tidewrack/prefs.db, else ~/.local/share/tidewrack/prefs.db.
std::string defaultStorePath();

}  // namespace tw
