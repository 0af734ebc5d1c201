#include "platform/device/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>

// toml++ compiles slowly; it stays in this file.
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/device/toml_text.h"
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

// Built with append: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string&& here.
std::string quote(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(printable(text)).append("\"");
  return quoted;
}

template <class T>
bool parseWhole(std::string_view text, T& out) {
#ifdef _LIBCPP_VERSION
  // The browser build's C++ library (LLVM's, as emscripten ships it) has no
  // from_chars for floating point: strtod, held to what from_chars takes
  // (no leading blank or plus sign, no hexadecimal prefix).
  if constexpr (std::is_floating_point_v<T>) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return false;
    const std::string digits(text);
    if (digits.find_first_of("xX") != std::string::npos) return false;
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(digits.c_str(), &stop);
    if (errno == ERANGE || stop != digits.c_str() + digits.size()) return false;
    out = static_cast<T>(v);
    return true;
  } else
#endif
  {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
  }
}

// How deeply the text nests, counted without parsing it: the brackets and
// braces not yet closed, plus the dots since the last comma or line end (a
// dotted key or header goes one table down per dot; a float or a time counts
// one too many, which the bound leaves room for). Strings and comments count
// nothing. Returns the first line that nests deeper than `most`, or 0.
std::size_t tooDeepLine(std::string_view text, int most) {
  int open = 0;
  int dots = 0;
  std::size_t line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      // To the string's end: """...""" and '''...''' may span lines, "..." has escapes.
      const std::string_view fence = text.substr(i, 3) == std::string(3, c) ? text.substr(i, 3) : text.substr(i, 1);
      std::size_t j = i + fence.size();
      for (; j < text.size() && text.substr(j, fence.size()) != fence; ++j) {
        if (text[j] == '\n' && fence.size() == 1) break;
        if (c == '"' && text[j] == '\\' && j + 1 < text.size()) ++j;
        line += text[j] == '\n';
      }
      i = j < text.size() && text[j] != '\n' ? j + fence.size() - 1 : j - 1;
      continue;
    }
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '[' || c == '{') ++open;
    if ((c == ']' || c == '}') && open > 0) --open;
    dots = c == '.' ? dots + 1 : c == ',' || c == '\n' ? 0 : dots;
    if (open + dots > most) return line;
    line += c == '\n';
  }
  return 0;
}

constexpr std::size_t kMaxKeyLength = Settings::kMaxKeyLength;

}  // namespace

// Turns a parsed TOML table into dotted keys.
struct SettingsLoader {
  // False with the first key that is too long in `tooLong` (nothing after it is read).
  static bool flatten(const toml::table& table, const std::string& prefix, Settings& into, std::string& tooLong) {
    for (auto&& [name, node] : table) {
      const std::string key = prefix + restoreHoles(name.str());
      if (key.size() > kMaxKeyLength) {
        tooLong = key;
        return false;
      }
      Settings::Entry e;
      if (const toml::table* inner = node.as_table()) {
        if (!flatten(*inner, key + ".", into, tooLong)) return false;
        continue;
      } else if (const auto* s = node.as_string()) {
        e.kind = Settings::Kind::Text;
        e.text = restoreHoles(s->get());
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
    return true;
  }
};

bool Settings::loadFile(const std::string& path, bool optional) {
  const auto refuse = [&](const std::string& why) {
    addError("settings file " + quote(path) + ": " + why, false);
    return false;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT && optional) return true;
    return refuse(errno == ENOENT ? "no such file" : std::string("cannot be read (") + std::strerror(errno) + ")");
  }
  // A folder, a pipe or a device is never a settings file, and could be read without end.
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes)
    return refuse("too large (" + std::to_string(st.st_size) + " bytes; a settings file has at most " +
                  std::to_string(kMaxFileBytes) + ")");
  // O_NONBLOCK: a name swapped for a pipe after the check does not hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
  std::string text;
  char buffer[65536];
  bool failed = false;
  int error = 0;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    failed = true;
    error = EINVAL;
  }
  while (!failed && text.size() <= kMaxFileBytes) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      error = errno;
    }
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // Files such as those under /proc say they are regular and empty, then fail to read.
  if (failed) return refuse(std::string("cannot be read (") + std::strerror(error) + ")");
  if (text.size() > kMaxFileBytes) return refuse("too large (it grew while being read)");
  return loadText(text, path);
}

bool Settings::loadText(const std::string& fileText, const std::string& name) {
  // Editors may start a UTF-8 file with a byte-order mark; it is not part of the text.
  const std::string_view bom = "\xEF\xBB\xBF";
  const std::string text = std::string_view(fileText).starts_with(bom) ? fileText.substr(bom.size()) : fileText;
  if (text.size() > kMaxFileBytes) {
    addError("settings file " + quote(name) + ": too large (" + std::to_string(text.size()) +
                 " bytes; a settings file has at most " + std::to_string(kMaxFileBytes) + ")",
             false);
    return false;
  }
  // The parser and the flattening recurse once per level: the depth is bounded before either runs.
  if (const std::size_t line = tooDeepLine(text, kMaxDepth)) {
    addError("settings file " + quote(name) + ", line " + std::to_string(line) + ": nested more than " +
                 std::to_string(kMaxDepth) + " levels deep",
             false);
    return false;
  }
  // The parser only ever sees UTF-8 (as the format requires) with no stand-in
  // of its own, which could not be told from one put there (see inTableHole).
  for (std::size_t i = 0, line = 1; i < text.size();) {
    char32_t c = 0;
    const std::size_t n = decodeUtf8(text, i, c);
    const char* fault = n == 0 ? "not UTF-8 text" : n == 4 && isStandIn(c) ? "private-use characters from U+F00A1 on are not supported" : nullptr;
    if (fault) {
      addError("settings file " + quote(name) + ", line " + std::to_string(line) + ": " + fault, false);
      return false;
    }
    line += c == '\n';
    i += n;
  }
  toml::table table;
  try {
    table = toml::parse(standInForHoles(text), name);
  } catch (const toml::parse_error& e) {
    addError("settings file " + quote(name) + ", line " + std::to_string(e.source().begin.line) + ", column " +
                 std::to_string(e.source().begin.column) + ": " + restoreHoles(e.description()),
             false);
    return false;
  }
  std::string tooLong;
  if (!SettingsLoader::flatten(table, "", *this, tooLong)) {
    addError("settings file " + quote(name) + ": the key " + quote(tooLong.substr(0, 40)) + "... is " +
                 std::to_string(tooLong.size()) + " characters long; a key has at most " +
                 std::to_string(kMaxKeyLength),
             false);
    return false;
  }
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

std::string Settings::textOf(std::string_view key) const {
  const Entry* e = find(key);
  if (!e) return {};
  if (e->fromText) return e->text;
  switch (e->kind) {
    case Kind::Integer: return std::to_string(e->integer);
    case Kind::Real: {
      char text[40];
      std::snprintf(text, sizeof text, "%.17g", e->real);
      return text;
    }
    case Kind::Truth: return e->truth ? "true" : "false";
    case Kind::Text:
    case Kind::Other: break;
  }
  return e->text;
}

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
    case Type::Number: fits = e->kind == Kind::Integer || (e->kind == Kind::Real && std::isfinite(e->real)); break;
    case Type::Truth: fits = e->kind == Kind::Truth; break;
  }
  if (fits) return std::nullopt;
  std::string found;
  if (e->kind == Kind::Text) {
    found = quote(e->text);
  } else if (e->fromText || e->kind == Kind::Other) {
    found = printable(e->text);
  } else if (e->kind == Kind::Truth) {
    found = e->truth ? "true" : "false";
  } else if (e->kind == Kind::Integer) {
    found = std::to_string(e->integer);
  } else {
    std::ostringstream number;
    number << e->real;
    found = number.str();
  }
  const bool notFinite = type == Type::Number && e->kind == Kind::Real;
  return printable(key) + ": expected " + (notFinite ? "a finite number" : typeName(type)) + ", found " + found;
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
