/*
 * Turns the program's arguments into a checked Settings object and a CommandLine, and later hands
 * those settings to the engine. Values are laid down in rising precedence: the settings file, then
 * the --set pairs, then the named flags. One table of keys and check functions judges them twice:
 * each named flag while arguments are parsed, so the message can name the flag, and the merged
 * settings afterwards, wherever a value came from. Anything refused goes to the error stream and
 * sets exitNow with exit code 2, while unknown keys merely draw warnings. applySettings expects
 * settings that have passed this checking.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/play/player_settings.h"
#include "game/ads/ad_settings.h"
#include "platform/core/nearest_name.h"
#include "platform/core/printable.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"
#include "platform/install/install_platform.h"

namespace tw {

namespace {

using Problem = std::optional<std::string>;
using Check = Problem (*)(const Settings&, std::string_view key);

// A path or a name: not empty, and with no NUL (which would cut it short where the system reads it).
Problem nonEmptyText(const Settings& s, std::string_view key) {
  if (Problem p = s.typeProblem(key, Settings::Type::Text)) return p;
  const std::string value = s.getString(key, "");
  if (value.empty()) return std::string(key) + ": must not be empty";
  // find on a std::string searches its whole stored length, so a NUL in the middle is seen and not
  // taken for the end.
  if (value.find('\0') != std::string::npos) return std::string(key) + ": must not contain a NUL character";
  return std::nullopt;
}

// The longest frame time: a longer one would make no frame of the game, and
// game time over many frames would outgrow what the program prints. The
// shortest: ten thousand frames a second, so that a run's frame count stays
// a number the run can hold and its game time moves.
constexpr double kMaxFrameTime = 1.0;
// The lower bound also keeps the divisor above zero where validateSettings and parseCommandLine
// turn a length of time into frames.
constexpr double kMinFrameTime = 0.0001;

Problem frameTime(const Settings& s, std::string_view key) {
  if (Problem p = s.typeProblem(key, Settings::Type::Number)) return p;
  const double v = s.getDouble(key, 0);
  // The first test is written as a negation because every comparison with NaN is false: NaN fails
  // v >= kMinFrameTime and is refused, where v < kMinFrameTime would let it through.
  if (!(v >= kMinFrameTime) || v > kMaxFrameTime) {
    // A stream shows small numbers usefully: 0.00000001 prints as 1e-08, while std::to_string
    // would give 0.000000.
    std::ostringstream found;
    found << v;
    return std::string(key) + ": expected a number of seconds from 0.0001 to 1, found " + found.str();
  }
  return std::nullopt;
}

// A number above 0 and at most `most`, named in `unit` in the message.
Problem positiveNumber(const Settings& s, std::string_view key, double most, const char* unit) {
  if (Problem p = s.typeProblem(key, Settings::Type::Number)) return p;
  const double v = s.getDouble(key, 0);
  // Both bounds are negated so that NaN is refused too. Zero is out, the upper limit itself is in:
  // 168 hours passes, 168.5 does not.
  if (!(v > 0) || !(v <= most)) {
    std::ostringstream found;
    found << "expected a number of " << unit << " above 0 and at most " << most << ", found " << v;
    return std::string(key) + ": " + found.str();
  }
  return std::nullopt;
}

// Game time of a headless run: at most ten days, which keeps its frame count a whole number the run can hold.
Problem runSeconds(const Settings& s, std::string_view key) { return positiveNumber(s, key, 864000, "seconds"); }
// The autoplay's give-up time: at most a week of game time.
Problem gameHours(const Settings& s, std::string_view key) { return positiveNumber(s, key, 168, "hours"); }

Problem truth(const Settings& s, std::string_view key) { return s.typeProblem(key, Settings::Type::Truth); }

Problem wholeNumber(const Settings& s, std::string_view key) { return s.typeProblem(key, Settings::Type::Integer); }

// Reads the value as 64 bits before comparing, so 3000000000 is seen as too large for an int and
// refused, not wrapped into range. The type check comes first, so the range test works on a real
// whole number.
Problem positiveWholeNumber(const Settings& s, std::string_view key) {
  if (Problem p = wholeNumber(s, key)) return p;
  const std::int64_t v = s.getInt64(key, 0);
  if (v <= 0 || v > INT_MAX) return std::string(key) + ": expected a positive whole number, found " + std::to_string(v);
  return std::nullopt;
}

// A whole number the program keeps in an int, from 0.
Problem index(const Settings& s, std::string_view key) {
  if (Problem p = wholeNumber(s, key)) return p;
  const std::int64_t v = s.getInt64(key, 0);
  // Zero is valid here, unlike in positiveWholeNumber, since the first scene has index 0.
  if (v < 0 || v > INT_MAX) return std::string(key) + ": expected a whole number from 0, found " + std::to_string(v);
  return std::nullopt;
}

// Bounded by kMaxRunFrames and not by INT_MAX, the same limit that validateSettings and
// parseCommandLine put on lengths given as time.
Problem frameCount(const Settings& s, std::string_view key) {
  if (Problem p = wholeNumber(s, key)) return p;
  const std::int64_t v = s.getInt64(key, 0);
  if (v <= 0 || v > kMaxRunFrames)
    return std::string(key) + ": expected a whole number from 1 to " + std::to_string(kMaxRunFrames) + ", found " +
           std::to_string(v);
  return std::nullopt;
}

// Checks text against a table of names given as a template argument. The same table's parse
// decides and its list fills the message, so the accepted names and the names shown cannot drift
// apart.
template <const auto& Names>
Problem oneOf(const Settings& s, std::string_view key) {
  if (Problem p = s.typeProblem(key, Settings::Type::Text)) return p;
  const std::string value = s.getString(key, "");
  // The refused text came from the user, so it passes through printable before it is quoted.
  if (!Names.parse(value))
    return std::string(key) + ": expected one of " + Names.list() + ", found \"" + printable(value) + "\"";
  return std::nullopt;
}

// A plain function around the template, with the signature of Check, so that the table below can
// hold it.
Problem networkMode(const Settings& s, std::string_view key) { return oneOf<kNetworkModeNames>(s, key); }

// The two names are compared exactly, so "Full" is refused. A new mode must be added both to the
// test and to the message.
Problem autoplayMode(const Settings& s, std::string_view key) {
  if (Problem p = s.typeProblem(key, Settings::Type::Text)) return p;
  const std::string value = s.getString(key, "");
  if (value != "full" && value != "novice")
    return std::string(key) + ": expected one of full, novice, found \"" + printable(value) + "\"";
  return std::nullopt;
}

Problem platformKind(const Settings& s, std::string_view key) { return oneOf<kPlatformKindNames>(s, key); }

// The settings known so far and what their values must be.
struct KnownSetting {
  const char* key;
  // Called with the settings and this entry's own key, which lets one function serve several keys,
  // as positiveWholeNumber does for the window's width and height.
  Check check;
};
// Every key used in kSettingFlags must also stand here, because settingValidator calls the check
// it finds without testing for null.
constexpr KnownSetting kKnownSettings[] = {
    {"store.path", nonEmptyText},    {"run.frame_time", frameTime}, {"run.seed", wholeNumber},
    {"device.network", networkMode}, {"device.platform", platformKind},  {"device.memory_mb", positiveWholeNumber},
    {"run.scene", index},            {"run.frames", frameCount},  {"run.screenshot", nonEmptyText},
    {"window.width", positiveWholeNumber}, {"window.height", positiveWholeNumber},
    {"run.seconds", runSeconds},     {"autoplay.max_game_hours", gameHours}, {"autoplay.report_throws", truth},
    {"autoplay.mode", autoplayMode},
    {"replay.keep", wholeNumber},
};

// The named flags that stand for one setting each.
struct SettingFlag {
  const char* flag;
  const char* key;
  const char* valueName;
  const char* help;
};
constexpr SettingFlag kSettingFlags[] = {
    {"--store", "store.path", "PATH", "preference store file; \":memory:\" keeps it in memory only"},
    {"--frame-time", "run.frame_time", "SECONDS", "frame time of headless runs (default 1/60)"},
    {"--seed", "run.seed", "N", "seed of the random source"},
    {"--network", "device.network", "auto|online|offline", "internet reachability (auto: the machine's interfaces)"},
    {"--platform", "device.platform", "android|ios|desktop", "platform kind to run as (default desktop)"},
    {"--memory", "device.memory_mb", "MB", "system memory size to report (default the machine's)"},
    {"--scene", "run.scene", "N", "scene index to start in"},
    {"--frames", "run.frames", "N", "run this many frames, then quit"},
    {"--seconds", "run.seconds", "SECONDS", "run this much game time, then quit (headless)"},
    {"--screenshot", "run.screenshot", "FILE", "write a PNG of the last frame (window mode)"},
};

// The string_view on the left makes == compare the text, not the two pointers. A key missing from
// the table gives nullptr.
Check checkOf(std::string_view key) {
  for (const KnownSetting& k : kKnownSettings)
    if (key == k.key) return k.check;
  return nullptr;
}

// A flag's value, checked as its setting would be, so that the message can name the flag.
CLI::Validator settingValidator(const char* key) {
  // CLI11 takes an empty string from a validator as success and any other text as the error
  // message, so an absent Problem becomes "".
  return CLI::Validator(
      [key](std::string& value) {
        // A scratch Settings holding just this one value: the check runs before the settings file
        // is read, and the caller's settings stay untouched.
        Settings one;
        one.set(key, value);
        Problem p = checkOf(key)(one, key);
        return p ? *p : std::string();
      },
      "", "");
}

}  // namespace

// Joins the table's keys with those of the ads and the player settings. A key in none of the three
// is reported as unknown by unknownSettingWarnings.
std::vector<std::string> knownSettingKeys() {
  std::vector<std::string> keys;
  for (const KnownSetting& k : kKnownSettings) keys.push_back(k.key);
  for (std::string& k : adSettingKeys()) keys.push_back(std::move(k));
  for (std::string& k : PlayerSettings::keys()) keys.push_back(std::move(k));
  return keys;
}

std::vector<std::string> unknownSettingWarnings(const Settings& settings) {
  // A file of thousands of unknown keys is not a few typos: the first ones and a count say enough.
  constexpr std::size_t kMostWarnings = 10;
  const std::vector<std::string> known = knownSettingKeys();
  std::vector<std::string> lines;
  std::size_t unknown = 0;
  for (const std::string& key : settings.keys()) {
    // A key too long is an error (validateSettings), not a typo.
    if (key.size() > Settings::kMaxKeyLength || std::find(known.begin(), known.end(), key) != known.end()) continue;
    // Counting goes on past the limit so the last line can give the remainder: 13 unknown keys
    // make ten warnings and then "3 more".
    if (++unknown <= kMostWarnings)
      lines.push_back("warning: unknown settings key '" + printable(key) + "' (did you mean '" +
                      nearestName(key, known) + "'?)");
  }
  if (unknown > kMostWarnings)
    lines.push_back("warning: " + std::to_string(unknown - kMostWarnings) + " more unknown settings keys");
  return lines;
}

// Collects every problem and does not stop at the first, so the user can mend them all in one go.
// Keys that are not set are not checked, and an empty result means the settings passed.
std::vector<std::string> validateSettings(const Settings& settings) {
  std::vector<std::string> problems;
  for (const KnownSetting& k : kKnownSettings)
    if (settings.has(k.key))
      if (Problem p = k.check(settings, k.key)) problems.push_back(std::move(*p));
  // Looks at the merged settings, so it also catches run.frames in the file together with
  // --seconds on the command line.
  if (settings.has("run.frames") && settings.has("run.seconds"))
    problems.push_back("run.frames and run.seconds: give one length of run, not both");
  for (std::string& p : PlayerSettings::problems(settings)) problems.push_back(std::move(p));
  for (const std::string& key : settings.keys())
    if (key.size() > Settings::kMaxKeyLength)
      problems.push_back("the settings key \"" + printable(key.substr(0, 40)) + "...\" is " + std::to_string(key.size()) +
                         " characters long; a key has at most " + std::to_string(Settings::kMaxKeyLength));
  // Every run has a bound on its frames, checked before anything runs.
  if (problems.empty() && settings.has("run.seconds")) {
    // Reached only when nothing else is wrong, so the frame time is known to be in range and the
    // division is sound. The two limits alone do not suffice: 864000 s at 0.0001 s would be 8.64
    // billion frames.
    const double frameTime = engineConfig(settings).frameTime;
    // The small subtraction absorbs rounding in the division: a quotient of 600.0000001 counts as
    // 600 frames, not 601.
    const double frames = std::ceil(settings.getDouble("run.seconds", 0) / frameTime - 1e-6);
    if (frames > static_cast<double>(kMaxRunFrames)) {
      std::ostringstream line;
      line << "run.seconds: " << settings.getDouble("run.seconds", 0) << " s at a frame time of " << frameTime
           << " s is " << static_cast<long long>(frames) << " frames; a run has at most " << kMaxRunFrames;
      problems.push_back(line.str());
    }
  }
  return problems;
}

CommandLine parseCommandLine(int argc, const char* const* argv, Settings& settings, std::ostream& out,
                             std::ostream& err) {
  CommandLine cl;
  // Prints one line and marks the run as over, but does not leave parseCommandLine. Callers return
  // themselves, or go on to report further problems first.
  const auto fail = [&](const std::string& line) {
    err << "tidewrack: " << printable(line) << '\n';
    cl.exitNow = true;
    cl.exitCode = 2;
  };

  CLI::App app{"Tidewrack, a raft survival game.", "tidewrack"};
  app.set_help_flag("-h,--help", "print this help and exit");
  app.footer("Settings file: TOML, nested tables give dotted keys ([store] path = ... is store.path).\n"
             "Default: " + defaultSettingsPath() + " (read when present).");
  app.add_flag("--headless", cl.headless, "run without a window");
  app.add_flag("--autoplay", cl.autoplay,
               "let a bot play from the menu; headless with no --frames or --seconds it plays until the tenth quest");
  app.add_flag("--bench", cl.bench, "draw frames unpaced in the window (--frames, default 3000) and report frame times and memory");
  app.add_flag("--report-saves", cl.reportSaves,
               "print a line before and after every save of the store (for crash tests)");
  app.add_option("--scenario", cl.scenario, "play a scenario file headless and report")->type_name("FILE");
  app.add_option("--record", cl.record, "write this run's replay to FILE as it plays")->type_name("FILE");
  CLI::Option* replayFlag =
      app.add_option("--replay", cl.replay, "play a replay back, headless unless --window")->type_name("FILE");
  app.add_flag("--window", cl.window, "with --replay: play it in the window at its recorded frame times");
  app.add_option("--until", cl.until, "with --replay: stop at frame N (--screenshot shows it)")
      ->type_name("N")
      ->check(CLI::Range(1LL, 1LL << 40));
  CLI::Option* settingsFlag =
      app.add_option("--settings", cl.settingsFile, "settings file to read (it must exist)")->type_name("FILE");
  // Each --set takes exactly one value, since a vector option would otherwise also swallow the
  // arguments that follow it.
  std::vector<std::string> sets;
  app.add_option("--set", sets, "set any settings key; may be repeated")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->check(CLI::Validator(
          [](std::string& kv) {
            // Refuses "=5" as well as text with no equals sign. An empty value, as in "key=",
            // passes here and is left to validateSettings.
            const std::size_t eq = kv.find('=');
            return eq == std::string::npos || eq == 0 ? "expected KEY=VALUE, found \"" + kv + "\"" : std::string();
          },
          "", ""));
  // Sized before the loop because CLI11 keeps a reference to each element until parsing. Growing
  // the vector while adding options would leave those references dangling.
  std::vector<std::string> flagValues(std::size(kSettingFlags));
  std::vector<CLI::Option*> flagOptions;
  for (std::size_t i = 0; i < std::size(kSettingFlags); ++i) {
    const SettingFlag& f = kSettingFlags[i];
    flagOptions.push_back(
        app.add_option(f.flag, flagValues[i], f.help)->type_name(f.valueName)->check(settingValidator(f.key)));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Asking for help arrives as an exception derived from ParseError, so this handler must stand
    // before the general one. Help goes to the normal output, and exitCode is not set to 2.
    out << app.help();
    cl.exitNow = cl.showHelp = true;
    return cl;
  } catch (const CLI::ParseError& e) {
    fail(std::string(e.what()) + " (--help lists the flags)");
    return cl;
  }

  // Tested before any settings are loaded, so a misuse of --replay is reported without touching
  // the settings file.
  if (replayFlag->count() > 0 && (cl.autoplay || !cl.scenario.empty() || !cl.record.empty() || cl.bench)) {
    fail("--replay plays a recording back: not with --autoplay, --scenario, --record or --bench");
    return cl;
  }
  // Relies on cl.until being negative when the flag is absent. The range check on --until admits
  // nothing below 1.
  if (replayFlag->count() == 0 && (cl.window || cl.until >= 0)) {
    fail(std::string(cl.window ? "--window" : "--until") + " goes with --replay FILE");
    return cl;
  }

  // The default file is optional; one named on the command line must be there.
  const bool namedFile = settingsFlag->count() > 0;
  if (!namedFile) cl.settingsFile = defaultSettingsPath();
  // The second argument says whether the file may be missing, which holds only for the default
  // path. On failure the last recorded error is the one shown.
  if (!settings.loadFile(cl.settingsFile, !namedFile)) {
    fail(settings.errors().back());
    return cl;
  }
  for (const std::string& kv : sets) {
    // Splits at the first equals sign, so "a=b=c" sets a to "b=c". The validator has already made
    // sure there is one, with a key before it.
    const std::size_t eq = kv.find('=');
    settings.set(kv.substr(0, eq), kv.substr(eq + 1));
  }
  // Runs after --set so that a named flag wins: --seed 5 beats --set run.seed=7. Flags not given
  // are skipped, or their empty strings would overwrite values from the file.
  for (std::size_t i = 0; i < flagOptions.size(); ++i)
    if (flagOptions[i]->count() > 0) settings.set(kSettingFlags[i].key, flagValues[i]);

  // A key nothing reads is most likely a typo: say so, and go on.
  for (const std::string& line : unknownSettingWarnings(settings)) err << line << '\n';
  // All problems are printed before the exit below. Past that point the settings are known to be
  // valid, which the frame arithmetic further down needs.
  for (const std::string& problem : validateSettings(settings)) fail(problem);
  if (cl.exitNow) return cl;

  // Flags that cannot apply together are an error rather than one of them quietly ignored.
  const auto given = [&](const char* flag) { return app.count(flag) > 0; };
  // Each name must be a flag registered above, as CLI11's count throws for an unknown one, and
  // this is outside the try block.
  const std::pair<const char*, const char*> clashes[] = {
      {"--headless", "--screenshot"}, {"--headless", "--bench"},  {"--scenario", "--frames"},
      {"--scenario", "--seconds"},    {"--scenario", "--autoplay"}, {"--scenario", "--bench"},
  };
  for (const auto& [a, b] : clashes)
    if (given(a) && given(b)) {
      fail(std::string(a) + " and " + b + " cannot be used together");
      return cl;
    }
  // An autoplay run with no length of its own lasts until the bot gives up at the latest.
  if (cl.autoplay && cl.headless && !settings.has("run.frames") && !settings.has("run.seconds")) {
    const double hours = settings.getDouble("autoplay.max_game_hours", 4.0);
    // With the default 4 hours and a frame time of 1/60 s this comes to about 864000 frames. A
    // long limit with a tiny frame time can exceed the bound even though each value passes its own
    // check.
    const double frames = std::ceil(hours * 3600.0 / engineConfig(settings).frameTime);
    if (frames > static_cast<double>(kMaxRunFrames)) {
      std::ostringstream line;
      line << "autoplay.max_game_hours: " << hours << " h at a frame time of " << engineConfig(settings).frameTime
           << " s is " << static_cast<long long>(frames) << " frames; a run has at most " << kMaxRunFrames;
      fail(line.str());
    }
  }
  return cl;
}

// Starts from EngineConfig's own default, so an absent run.frame_time keeps it. The value is not
// checked here, so validateSettings has to come first.
EngineConfig engineConfig(const Settings& settings) {
  EngineConfig config;
  config.frameTime = settings.getDouble("run.frame_time", config.frameTime);
  return config;
}

void applySettings(const Settings& settings, Engine& engine) {
  // Works on a copy because the default store path is filled in for the installation only. The
  // caller's settings still show that no path was given.
  Settings installed = settings;
  if (!installed.has("store.path")) installed.set("store.path", defaultStorePath());
  installPlatform(engine, installed);
  // A quality tier the player chose stands in for the memory size the tuner reads.
  if (std::optional<int> mb = PlayerSettings::from(settings).qualityMemoryMB()) Device::of(engine).setSystemMemoryMB(*mb);
  // Without run.seed the random source is left as it is. Negative seeds are allowed and wrap in
  // the cast: -1 becomes the largest 64-bit value.
  if (settings.has("run.seed")) Random::seed(static_cast<std::uint64_t>(settings.getInt64("run.seed", 0)));
}

}  // namespace tw
