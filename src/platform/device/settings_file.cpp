#include "platform/device/settings_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// The writer needs toml++'s formatter; the reader (settings.cpp) does without.
#include <toml++/toml.h>

#include "platform/device/toml_text.h"

namespace tw {
namespace {

std::string fault(const std::string& path, const std::string& what) {
  return "settings: cannot write " + path + " (" + what + ")";
}

// The table a dotted key's last part lives in, made as needed; none when a
// part on the way holds a value that is not a table.
toml::table* tableFor(toml::table& root, std::string_view key, std::string& last) {
  toml::table* at = &root;
  std::size_t from = 0;
  // For "a.b.c" the loop steps into a, then b, and leaves "c" in last; a key without a dot stays
  // in the root.
  for (std::size_t dot = key.find('.'); dot != std::string_view::npos; dot = key.find('.', from)) {
    const std::string part(key.substr(from, dot - from));
    if (!at->contains(part)) at->insert(part, toml::table{});
    at = (*at)[part].as_table();
    if (!at) return nullptr;
    from = dot + 1;
  }
  last = std::string(key.substr(from));
  return at;
}

}  // namespace

std::optional<std::string> writeSettings(const std::string& path,
                                         const std::vector<std::pair<std::string, SettingValue>>& changes) {
  namespace fs = std::filesystem;
  toml::table root;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fault(path, "it cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
      root = toml::parse(standInForHoles(text.str()), path);
    } catch (const toml::parse_error& e) {
      return fault(path, "it is no longer valid TOML: " + restoreHoles(e.description()));
    }
  }
  for (const auto& [key, value] : changes) {
    std::string last;
    toml::table* table = tableFor(root, key, last);
    // An empty key, or one ending in a dot, leaves last empty and is refused here too.
    if (!table || last.empty()) return fault(path, "'" + key + "' lies under a value that is not a table");
    std::visit([&](const auto& v) { table->insert_or_assign(last, v); }, value);
  }

  const fs::path target(path);
  // A failure here surfaces below, when the temporary file cannot be opened.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Beside the target, so that the rename stays within one file system; the process id keeps two
  // running programs apart.
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return fault(path, "its folder is not writable");
    std::ostringstream formatted;
    formatted << root;
    out << "# Tidewrack settings; the game rewrites this file when a setting changes in its settings screen.\n"
        << restoreHoles(formatted.str()) << '\n';
    // Pushes buffered bytes out now, so that a failed write shows in the stream state before the
    // old file is replaced.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temporary, ec);
      return fault(path, "the disk refused the write");
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // Taken before the remove, which may change errno.
    const std::string why = std::strerror(errno);
    fs::remove(temporary, ec);
    return fault(path, why);
  }
  return std::nullopt;
}

}  // namespace tw
