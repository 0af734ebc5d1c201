#pragma once
// Settings: a TOML file, overridden by the command line.
//
// Each area reads its own keys by dotted path ("store.path", "ads.test_Ad")
// through the typed getters; a value of the wrong type is an error naming the
// key, collected in errors() so that the program can report it and exit
// before touching anything. Command-line overrides are "key=value" pairs
// (`--set key=value`) plus the named flags of the app.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Settings {
 public:
  // Read a TOML file; false (and one error naming the file and the fault) when
  // it cannot be read or parsed. A missing file is not an error when optional.
  bool loadFile(const std::string& path, bool optional);
  // Override one key from text ("true", "42", "0.5", anything else a string).
  void set(std::string key, std::string value);

  std::string getString(std::string_view key, std::string fallback) const;
  int getInt(std::string_view key, int fallback) const;
  double getDouble(std::string_view key, double fallback) const;
  bool getBool(std::string_view key, bool fallback) const;
  bool has(std::string_view key) const;

  // Every error met so far (bad file, wrong type), each one line naming the key or file.
  const std::vector<std::string>& errors() const { return errors_; }

  // The settings of the running program (set by the app; empty in tests).
  static Settings& current();

 private:
  struct Entry {
    enum class Kind { Text, Integer, Real, Truth } kind;
    std::string text;
    long long integer = 0;
    double real = 0;
    bool truth = false;
  };
  std::map<std::string, Entry, std::less<>> values_;
  mutable std::vector<std::string> errors_;
};

// The default settings file: $XDG_CONFIG_HOME/tidewrack/settings.toml, else ~/.config/tidewrack/settings.toml.
std::string defaultSettingsPath();

}  // namespace tw
