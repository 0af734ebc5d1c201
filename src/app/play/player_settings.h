#pragma once
// What a player sets on the settings screen, with the settings keys it is
// saved under and the range each value must lie in:
//   audio.master, audio.music, audio.effects   volume in percent, 0 to 100 (100)
//   audio.ambience                              the sea and wind, percent, 0 to 100 (100)
//   look.mouse_sensitivity                      0.1 to 5 (1: 0.15 degrees per pixel)
//   look.stick_sensitivity                      0.1 to 5 (1: 180 degrees per second at full tilt)
//   look.invert_y                               true or false (false)
//   look.fov                                    vertical field of view, 60 to 100 degrees (60)
//   display.fullscreen                          true or false (false)
//   display.quality                             auto, low, medium, high or ultra (auto: from memory)
//   display.hud_scale                           percent, 80 to 150 (100)
//   controls.key.<action>, controls.pad.<action> the bindings (bindings.h)

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/play/bindings.h"
#include "platform/device/settings_file.h"

namespace tw {

class Settings;

// The quality tiers a player may pick; "auto" leaves it to the memory size.
inline constexpr const char* kQualityNames[] = {"auto", "low", "medium", "high", "ultra"};
inline constexpr int kQualityCount = 5;

struct PlayerSettings {
  int masterVolume = 100, musicVolume = 100, effectsVolume = 100, ambienceVolume = 100;
  double mouseSensitivity = 1.0, stickSensitivity = 1.0;
  bool invertY = false;
  int fieldOfView = 60;
  bool fullScreen = false;
  int quality = 0;  // index into kQualityNames
  int hudScale = 100;
  Bindings bindings;

  // The values the settings hold (validated beforehand), defaults for the rest.
  static PlayerSettings from(const Settings& settings);
  // One line per key of these with a value of the wrong type or out of range.
  static std::vector<std::string> problems(const Settings& settings);
  // Every key of these, bindings included.
  static std::vector<std::string> keys();

  // The memory size in MB that makes the quality tuner pick the chosen tier;
  // nothing for "auto".
  std::optional<int> qualityMemoryMB() const;
  // Everything but the bindings, as settings-file values.
  std::vector<std::pair<std::string, SettingValue>> asSettings() const;
};

}  // namespace tw
