#pragma once
// The command line of tidewrack. Every named flag that stands for a setting
// is one row of a table in command_line.cpp (flag, settings key, help), so a
// new flag is one line there plus, when its values are limited, one check in
// validateSettings.
//
// Order of precedence: the settings file, then `--set KEY=VALUE` in the order
// given, then the named flags. Everything is parsed and validated before the
// caller opens anything, so a bad command line leaves the store untouched.

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace tw {

class Settings;

// The most frames one run may play (a headless run, a window run, a scenario
// file), checked before anything runs.
inline constexpr long long kMaxRunFrames = 10'000'000;

struct CommandLine {
  bool headless = false;
  bool autoplay = false;     // --autoplay: a bot plays
  bool bench = false;        // --bench: measure frame times and memory in the window
  bool reportSaves = false;  // --report-saves: a line on standard output for every save of the store
  std::string scenario;      // --scenario FILE
  std::string record;        // --record FILE: write this run's replay there
  std::string replay;        // --replay FILE: play a replay back (headless unless --window)
  bool window = false;       // --window: play the replay in the window at its recorded pace
  long long until = -1;      // --until N: stop the replay at frame N
  std::string settingsFile;  // the settings file that was read (or would have been, when absent)
  // The program must stop now with exitCode: 0 after --help, 2 after an error (already printed).
  bool exitNow = false;
  bool showHelp = false;
  int exitCode = 0;
};

// Parse the flags, read the settings file into `settings` and lay the
// overrides over it, then validate. Help goes to `out`; every fault is one
// line on `err` naming the flag, key or file (control characters escaped).
// Flags that cannot apply together are a fault: --headless with --screenshot
// or --bench; --scenario with --frames, --seconds, --autoplay or --bench.
CommandLine parseCommandLine(int argc, const char* const* argv, Settings& settings, std::ostream& out,
                             std::ostream& err);

// Every settings key the program reads: the table in command_line.cpp and the ad settings.
std::vector<std::string> knownSettingKeys();
// One warning per key with a value that nothing reads, naming the nearest known key.
std::vector<std::string> unknownSettingWarnings(const Settings& settings);

// One line per known setting with a value of the wrong type or out of range:
// store.path and run.screenshot (text, no NUL), run.frame_time (seconds, from
// 0.0001 to 1), run.seed (whole number), run.scene (whole number from 0),
// device.network (auto|online|offline), device.platform (android|ios|desktop),
// device.memory_mb (positive whole number), run.frames (1 to kMaxRunFrames),
// run.seconds (above 0, at most ten days and kMaxRunFrames frames at the frame
// time; not together with run.frames), autoplay.max_game_hours (above 0, at
// most 168), autoplay.report_throws (true or false), autoplay.mode (full or
// novice); the player's own
// settings of app/play/player_settings.h; and one line per key longer than
// Settings::kMaxKeyLength. Numbers must be finite.
std::vector<std::string> validateSettings(const Settings& settings);

// ---- starting the engine from validated settings ----
// The engine configuration: run.frame_time.
EngineConfig engineConfig(const Settings& settings);
// The platform installed with these settings (device conditions, the
// preference store at store.path, default defaultStorePath()), and the
// random source seeded from run.seed.
void applySettings(const Settings& settings, Engine& engine);

}  // namespace tw
