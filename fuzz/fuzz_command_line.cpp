// Fuzz target: a command line (arguments separated by NUL bytes), parsed and
// validated as the program does before it opens anything.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "game/ads/ad_settings.h"
#include "platform/core/log.h"
#include "platform/device/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No settings file of the machine's: only those the fuzzed arguments name.
  setenv("XDG_CONFIG_HOME", "/nonexistent/tidewrack-fuzz", 1);
  tw::Log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMaxArgs = 32;
  std::vector<std::string> args{"tidewrack"};
  std::string current;
  for (std::size_t i = 0; i < size && args.size() < kMaxArgs; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty() && args.size() < kMaxArgs) args.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  tw::Settings settings;
  std::ostringstream out, err;
  const tw::CommandLine cl = tw::parseCommandLine(static_cast<int>(argv.size()), argv.data(), settings, out, err);
  if (!cl.exitNow) {
    tw::validateAdSettings(settings);
    tw::engineConfig(settings);
  }
  return 0;
}
