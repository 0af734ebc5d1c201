#pragma once
// Writing the settings file. A change made in the game (the settings screen)
// is written at once: the file is read, the changed keys are set in it, and
// the whole is written to a temporary file beside it that is then renamed
// over the old one, so a crash never leaves half a file. Every other key and
// value the file held is kept; comments are not (the file is written anew).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tw {

// A value the game writes: a truth, a whole number, a number or a string.
using SettingValue = std::variant<bool, std::int64_t, double, std::string>;

// Set each dotted key ("audio.master") to its value in the TOML file at
// `path` (made, with its folder, when absent), keeping every other key.
// Returns nothing on success, or one line naming the file and the fault; the
// file is then as it was.
std::optional<std::string> writeSettings(const std::string& path,
                                         const std::vector<std::pair<std::string, SettingValue>>& changes);

}  // namespace tw
