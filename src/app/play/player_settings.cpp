/*
 * Converts between stored settings and the PlayerSettings value, and checks what is stored. from()
 * reads each key with the member's default as fallback and does no range check of its own;
 * problems() does the checking and returns readable lines without changing anything. The tables of
 * ranges and truth values feed both problems() and keys(), while from() and asSettings() spell out
 * their keys, so a new setting has to be added in each place.
 */
#include "app/play/player_settings.h"

#include <algorithm>
#include <sstream>

#include "platform/device/settings.h"

namespace tw {
namespace {

// Both bounds are allowed values. `whole` selects the integer type check and the wording of the
// message.
struct Range {
  const char* key;
  double least, most;
  bool whole;
};
constexpr Range kRanges[] = {
    {"audio.master", 0, 100, true},          {"audio.music", 0, 100, true},
    {"audio.effects", 0, 100, true},         {"audio.ambience", 0, 100, true},
    {"look.mouse_sensitivity", 0.1, 5, false},
    {"look.stick_sensitivity", 0.1, 5, false}, {"look.fov", 60, 100, true},
    {"display.hud_scale", 80, 150, true},
};
constexpr const char* kTruths[] = {"look.invert_y", "display.fullscreen"};
constexpr const char* kQualityKey = "display.quality";
// A memory size inside each tier of the quality tuner, lowest first.
constexpr int kTierMemoryMB[] = {512, 1536, 2560, 4096};

// The type is checked first, so the range test only sees a number. A look.fov of 59 gives
// "look.fov: expected a whole number from 60 to 100, found 59".
std::optional<std::string> rangeProblem(const Settings& s, const Range& r) {
  if (auto p = s.typeProblem(r.key, r.whole ? Settings::Type::Integer : Settings::Type::Number)) return p;
  const double v = s.getDouble(r.key, r.least);
  // Asking whether the value is inside, not outside, also reports a NaN, for which every
  // comparison is false.
  if (v >= r.least && v <= r.most) return std::nullopt;
  std::ostringstream line;
  line << r.key << ": expected " << (r.whole ? "a whole number" : "a number") << " from " << r.least << " to "
       << r.most << ", found " << v;
  return line.str();
}

// The match is exact, including case; -1 means the name is unknown.
int qualityIndex(const std::string& name) {
  for (int i = 0; i < kQualityCount; ++i)
    if (name == kQualityNames[i]) return i;
  return -1;
}

}  // namespace

PlayerSettings PlayerSettings::from(const Settings& s) {
  PlayerSettings p;
  p.masterVolume = s.getInt("audio.master", p.masterVolume);
  p.musicVolume = s.getInt("audio.music", p.musicVolume);
  p.effectsVolume = s.getInt("audio.effects", p.effectsVolume);
  p.ambienceVolume = s.getInt("audio.ambience", p.ambienceVolume);
  p.mouseSensitivity = s.getDouble("look.mouse_sensitivity", p.mouseSensitivity);
  p.stickSensitivity = s.getDouble("look.stick_sensitivity", p.stickSensitivity);
  p.invertY = s.getBool("look.invert_y", p.invertY);
  p.fieldOfView = s.getInt("look.fov", p.fieldOfView);
  p.fullScreen = s.getBool("display.fullscreen", p.fullScreen);
  // An unknown name gives -1, which max() turns into 0, the first quality.
  p.quality = std::max(0, qualityIndex(s.getString(kQualityKey, kQualityNames[0])));
  p.hudScale = s.getInt("display.hud_scale", p.hudScale);
  p.bindings.load(s);
  return p;
}

std::vector<std::string> PlayerSettings::problems(const Settings& s) {
  std::vector<std::string> lines;
  for (const Range& r : kRanges)
    if (s.has(r.key))
      if (auto p = rangeProblem(s, r)) lines.push_back(*p);
  for (const char* key : kTruths)
    if (auto p = s.typeProblem(key, Settings::Type::Truth)) lines.push_back(*p);
  if (auto p = s.typeProblem(kQualityKey, Settings::Type::Text)) {
    // One line at most is reported for quality: the name is looked up only when the type is right,
    // and a missing key is no problem. The names in the message are written out by hand and must
    // follow kQualityNames.
    lines.push_back(*p);
  } else if (s.has(kQualityKey) && qualityIndex(s.getString(kQualityKey, "")) < 0) {
    lines.push_back(std::string(kQualityKey) + ": expected one of auto|low|medium|high|ultra, found \"" +
                    s.getString(kQualityKey, "") + "\"");
  }
  for (std::string& line : Bindings::problems(s)) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> PlayerSettings::keys() {
  std::vector<std::string> out;
  for (const Range& r : kRanges) out.push_back(r.key);
  for (const char* key : kTruths) out.push_back(key);
  out.push_back(kQualityKey);
  for (std::string& key : Bindings::keys()) out.push_back(std::move(key));
  return out;
}

std::optional<int> PlayerSettings::qualityMemoryMB() const {
  // Quality 0 has no tier and so gives no memory size. The others are shifted down by one: quality
  // 1 takes entry 0, 512 MB, and quality 3 takes 2560 MB. The tier table needs one entry fewer
  // than there are qualities.
  if (quality <= 0 || quality >= kQualityCount) return std::nullopt;
  return kTierMemoryMB[quality - 1];
}

// The bindings are not part of this list. `quality` must be a valid index into kQualityNames, as
// from() makes it.
std::vector<std::pair<std::string, SettingValue>> PlayerSettings::asSettings() const {
  return {
      {"audio.master", std::int64_t(masterVolume)},
      {"audio.music", std::int64_t(musicVolume)},
      {"audio.effects", std::int64_t(effectsVolume)},
      {"audio.ambience", std::int64_t(ambienceVolume)},
      {"look.mouse_sensitivity", mouseSensitivity},
      {"look.stick_sensitivity", stickSensitivity},
      {"look.invert_y", invertY},
      {"look.fov", std::int64_t(fieldOfView)},
      {"display.fullscreen", fullScreen},
      {kQualityKey, std::string(kQualityNames[quality])},
      {"display.hud_scale", std::int64_t(hudScale)},
  };
}

}  // namespace tw
