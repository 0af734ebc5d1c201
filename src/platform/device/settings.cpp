#include "platform/device/settings.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// toml++ compiles slowly; it stays in this file.
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/user_dirs.h"

namespace tw {

namespace {

const char* typeName(Settings::Type type) {
  switch (type) {
    case Settings::Type::Text: return "a string";
    case Settings::Type::Integer: return "a whole number";
    case Settings::Type::Number: return "a number";
    case Settings::Type::Truth: return "true or false";
  }
  return "a value";
}

std::string quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

template <class T>
bool parseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// Turns a parsed TOML table into dotted keys.
struct SettingsLoader {
  static void flatten(const toml::table& table, const std::string& prefix, Settings& into) {
    for (auto&& [name, node] : table) {
      const std::string key = prefix + std::string(name.str());
      Settings::Entry e;
      if (const toml::table* inner = node.as_table()) {
        flatten(*inner, key + ".", into);
        continue;
      } else if (const auto* s = node.as_string()) {
        e.kind = Settings::Kind::Text;
        e.text = s->get();
      } else if (const auto* i = node.as_integer()) {
        e.kind = Settings::Kind::Integer;
        e.integer = i->get();
      } else if (const auto* f = node.as_floating_point()) {
        e.kind = Settings::Kind::Real;
        e.real = f->get();
      } else if (const auto* b = node.as_boolean()) {
        e.kind = Settings::Kind::Truth;
        e.truth = b->get();
      } else {
        // Arrays, dates and times: kept so that a read names the key instead of reading nothing.
        e.kind = Settings::Kind::Other;
        e.text = node.is_array() ? "a list" : "a date or time";
      }
      into.values_[key] = std::move(e);
    }
  }
};

bool Settings::loadFile(const std::string& path, bool optional) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    if (optional) return true;
    addError("settings file " + quote(path) + ": no such file", false);
    return false;
  }
  if (!fs::is_regular_file(status)) {
    addError("settings file " + quote(path) + ": not a file", false);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    addError("settings file " + quote(path) + ": cannot be read (" + std::strerror(errno) + ")", false);
    return false;
  }
  toml::table table;
  try {
    table = toml::parse(text.str(), path);
  } catch (const toml::parse_error& e) {
    addError("settings file " + quote(path) + ", line " + std::to_string(e.source().begin.line) + ", column " +
                 std::to_string(e.source().begin.column) + ": " + std::string(e.description()),
             false);
    return false;
  }
  SettingsLoader::flatten(table, "", *this);
  return true;
}

void Settings::set(std::string key, std::string value) {
  Entry e;
  e.text = value;
  e.fromText = true;
  if (value == "true" || value == "false") {
    e.kind = Kind::Truth;
    e.truth = value == "true";
  } else if (parseWhole(value, e.integer)) {
    e.kind = Kind::Integer;
  } else if (parseWhole(value, e.real)) {
    e.kind = Kind::Real;
  } else {
    e.kind = Kind::Text;
  }
  values_[std::move(key)] = std::move(e);
}

const Settings::Entry* Settings::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool Settings::has(std::string_view key) const { return find(key) != nullptr; }

std::vector<std::string> Settings::keys() const {
  std::vector<std::string> out;
  for (const auto& [key, entry] : values_) out.push_back(key);
  return out;
}

std::optional<std::string> Settings::typeProblem(std::string_view key, Type type) const {
  const Entry* e = find(key);
  if (!e) return std::nullopt;
  bool fits = false;
  switch (type) {
    case Type::Text: fits = e->kind == Kind::Text || e->fromText; break;
    case Type::Integer: fits = e->kind == Kind::Integer; break;
    case Type::Number: fits = e->kind == Kind::Integer || e->kind == Kind::Real; break;
    case Type::Truth: fits = e->kind == Kind::Truth; break;
  }
  if (fits) return std::nullopt;
  std::string found;
  if (e->kind == Kind::Text) {
    found = quote(e->text);
  } else if (e->fromText || e->kind == Kind::Other) {
    found = e->text;
  } else if (e->kind == Kind::Truth) {
    found = e->truth ? "true" : "false";
  } else if (e->kind == Kind::Integer) {
    found = std::to_string(e->integer);
  } else {
    std::ostringstream number;
    number << e->real;
    found = number.str();
  }
  return std::string(key) + ": expected " + typeName(type) + ", found " + found;
}

const Settings::Entry* Settings::read(std::string_view key, Type type) const {
  if (auto problem = typeProblem(key, type)) {
    addError(std::move(*problem), true);
    return nullptr;
  }
  return find(key);
}

void Settings::addError(std::string line, bool fromRead) const {
  // A read names its fault once, however often the game reads the key.
  if (fromRead) {
    for (const std::string& known : errors_)
      if (known == line) return;
    Log::error(line);
  }
  errors_.push_back(std::move(line));
}

std::string Settings::getString(std::string_view key, std::string fallback) const {
  const Entry* e = read(key, Type::Text);
  return e ? e->text : fallback;
}

std::int64_t Settings::getInt64(std::string_view key, std::int64_t fallback) const {
  const Entry* e = read(key, Type::Integer);
  return e ? e->integer : fallback;
}

int Settings::getInt(std::string_view key, int fallback) const {
  const Entry* e = read(key, Type::Integer);
  if (!e) return fallback;
  if (e->integer < INT_MIN || e->integer > INT_MAX) {
    addError(std::string(key) + ": " + std::to_string(e->integer) + " is out of range", true);
    return fallback;
  }
  return static_cast<int>(e->integer);
}

double Settings::getDouble(std::string_view key, double fallback) const {
  const Entry* e = read(key, Type::Number);
  if (!e) return fallback;
  return e->kind == Kind::Integer ? static_cast<double>(e->integer) : e->real;
}

bool Settings::getBool(std::string_view key, bool fallback) const {
  const Entry* e = read(key, Type::Truth);
  return e ? e->truth : fallback;
}

Settings& Settings::current() { return Engine::current().installed<Settings>(); }

std::string defaultSettingsPath() { return userBaseDir("XDG_CONFIG_HOME", ".config") + "/tidewrack/settings.toml"; }

}  // namespace tw
