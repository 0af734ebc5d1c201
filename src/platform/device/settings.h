#pragma once
// Settings: a TOML file, overridden by the command line.
//
// Nested tables flatten to dotted keys ("store.path", "ads.test_Ad"); each
// area reads its own keys through the typed getters. A value of the wrong type
// is one error line naming the key (logged once, and collected in errors()),
// and the getter returns its fallback, so that the program can report every
// fault and exit before touching anything. Command-line overrides are
// "key=value" pairs (`--set key=value`) plus the named flags of the app.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Settings {
 public:
  // What a value is read as.
  enum class Type { Text, Integer, Number, Truth };

  // A settings file is a short text: a larger one is refused before it is read.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  // Levels of tables and lists a file may nest (the game's own keys use three):
  // deeper text is refused before it is parsed.
  static constexpr int kMaxDepth = 32;
  // The longest dotted key (the game's own are under 50 characters).
  static constexpr std::size_t kMaxKeyLength = 128;

  // Read a TOML file over the values already set; false (and one line in
  // errors() naming the file and the fault, not logged: the caller reports it)
  // when it cannot be read or parsed: not a regular file, too large, nested
  // too deeply, a key too long. A missing file is not an error when optional;
  // a UTF-8 byte-order mark at its start is skipped.
  bool loadFile(const std::string& path, bool optional);
  // The same for TOML text already read; `name` stands for the file in the error line.
  bool loadText(const std::string& text, const std::string& name);
  // Override one key from text ("true", "42", "0.5", anything else a string).
  // Text from the command line also reads as a string, whatever it looks like.
  void set(std::string key, std::string value);

  // ---- typed reads: the fallback when absent or of the wrong type ----
  std::string getString(std::string_view key, std::string fallback) const;
  // A whole number in the range of int.
  int getInt(std::string_view key, int fallback) const;
  std::int64_t getInt64(std::string_view key, std::int64_t fallback) const;
  // Any number, whole or not.
  double getDouble(std::string_view key, double fallback) const;
  bool getBool(std::string_view key, bool fallback) const;
  bool has(std::string_view key) const;
  // Every key that has a value, in order.
  std::vector<std::string> keys() const;
  // The value as text that set() reads back the same ("" when absent).
  std::string textOf(std::string_view key) const;

  // The line a read of key as `type` would report, or nothing when it reads
  // fine or is absent. Logs and collects nothing: for validators.
  std::optional<std::string> typeProblem(std::string_view key, Type type) const;

  // Every error met so far (bad file, wrong type), each one line naming the key or file.
  const std::vector<std::string>& errors() const { return errors_; }

  // The settings of the current engine (installPlatform adds them; empty in tests).
  static Settings& current();

 private:
  enum class Kind { Text, Integer, Real, Truth, Other };
  struct Entry {
    Kind kind = Kind::Text;
    std::string text;  // the text as given (strings, command-line values), or what an Other value is
    long long integer = 0;
    double real = 0;
    bool truth = false;
    bool fromText = false;  // set from the command line: also reads as a string
  };
  friend struct SettingsLoader;

  const Entry* find(std::string_view key) const;
  // The entry when it reads as `type`; otherwise logs and collects the line once.
  const Entry* read(std::string_view key, Type type) const;
  void addError(std::string line, bool fromRead) const;

  std::map<std::string, Entry, std::less<>> values_;
  mutable std::vector<std::string> errors_;
};

// The default settings file: $XDG_CONFIG_HOME/tidewrack/settings.toml, else ~/.config/tidewrack/settings.toml.
std::string defaultSettingsPath();

}  // namespace tw
