// Fuzz target: a settings file's text, read and checked as the program does
// before it starts (types, ranges, unknown keys, the ad settings).

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/command_line.h"
#include "game/ads/ad_settings.h"
#include "platform/core/log.h"
#include "platform/device/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::Log::setEcho(false);
  tw::Settings settings;
  if (!settings.loadText(std::string(reinterpret_cast<const char*>(data), size), "settings.toml")) return 0;
  tw::validateSettings(settings);
  tw::unknownSettingWarnings(settings);
  tw::validateAdSettings(settings);
  // Every key read as every type, as the areas reading them would.
  for (const std::string& key : settings.keys()) {
    settings.getString(key, "");
    settings.getInt(key, 0);
    settings.getInt64(key, 0);
    settings.getDouble(key, 0);
    settings.getBool(key, false);
  }
  return 0;
}
