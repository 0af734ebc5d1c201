/*
 * Checks how a command line and a settings file become one set of settings, and what is printed
 * and returned when either is at fault. The tests go through the fixture's parse, which starts
 * from empty settings and empty output, so one test can parse several times without leftovers. The
 * fixture moves the default settings file into a temporary directory, where tests write it freely.
 * Faulty input is judged by its exit code, its message and a store file that must not appear; the
 * last test carries parsed settings on into a running engine.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// The environment variable belongs to the whole process, so the constructor saves the old value
// and the destructor puts it back for the tests that follow.
class CommandLineTest : public EngineTest {
 protected:
  CommandLineTest() {
    // The process id and the test's name keep tests that run side by side out of each other's
    // files.
    dir = fs::temp_directory_path() /
          ("tw-cli-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // writeDefaultFile needs this directory to exist: an output stream creates a file but not the
    // directories above it.
    fs::create_directories(dir / "config" / "tidewrack");
    // The default settings file is the test's own, never the user's.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig = old;
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  }
  ~CommandLineTest() override {
    // An empty oldConfig stands for a variable that was not set before, so it is removed again and
    // not left as an empty text.
    oldConfig.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    fs::remove_all(dir);
  }

  // The unnamed stream is closed at the end of the statement, so the text is on disk before parse
  // reads it.
  void writeDefaultFile(const std::string& text) { std::ofstream(defaultSettingsPath()) << text; }
  std::string storeFile() const { return (dir / "prefs.db").string(); }

  CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tidewrack");
    std::vector<const char*> argv;
    // Filled after the program name has been inserted, because the insert moves the strings and
    // would leave earlier pointers dangling.
    for (const std::string& a : args) argv.push_back(a.c_str());
    out.str({});
    err.str({});
    settings = Settings{};
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), settings, out, err);
  }

  fs::path dir;
  std::string oldConfig;
  Settings settings;
  std::ostringstream out, err;
};

TEST_F(CommandLineTest, FlagsBecomeSettings) {
  const CommandLine cl = parse({"--headless", "--scenario", "a.scn", "--store", storeFile(), "--frame-time", "0.05",
                                "--seed", "42", "--network", "offline", "--platform", "ios", "--memory", "1024",
                                "--set", "ads.test_Ad=false", "--set", "ads.primary.reward_type=raft = home"});
  ASSERT_FALSE(cl.exitNow) << err.str();
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.scenario, "a.scn");
  // No such file was written in this test; its path is reported all the same.
  EXPECT_EQ(cl.settingsFile, defaultSettingsPath());
  EXPECT_EQ(settings.getString("store.path", ""), storeFile());
  EXPECT_DOUBLE_EQ(settings.getDouble("run.frame_time", 0), 0.05);
  EXPECT_EQ(settings.getInt("run.seed", 0), 42);
  EXPECT_EQ(settings.getString("device.network", ""), "offline");
  EXPECT_EQ(settings.getString("device.platform", ""), "ios");
  EXPECT_EQ(settings.getInt("device.memory_mb", 0), 1024);
  // The fallback is the opposite of the expected value, so a setting that never arrived fails the
  // check.
  EXPECT_FALSE(settings.getBool("ads.test_Ad", true));
  // The first '=' ends the key, and the rest is the value with its spaces and its own '='.
  EXPECT_EQ(settings.getString("ads.primary.reward_type", ""), "raft = home");
  EXPECT_TRUE(err.str().empty());
}

TEST_F(CommandLineTest, CommandLineWinsOverTheFileAndNamedFlagsOverSet) {
  writeDefaultFile("[store]\npath = \"from-file.db\"\n[run]\nseed = 1\nframe_time = 0.1\n");
  // Three sources meet here. For run.seed the file says 1, --set says 5 and --seed says 9, and 9
  // wins; for run.frame_time --set's 0.5 beats the file's 0.1; store.path comes from the file
  // alone.
  CommandLine cl = parse({"--set", "run.seed=5", "--seed", "9", "--set", "run.frame_time=0.5"});
  ASSERT_FALSE(cl.exitNow) << err.str();
  EXPECT_EQ(settings.getString("store.path", ""), "from-file.db");
  EXPECT_EQ(settings.getInt("run.seed", 0), 9);
  EXPECT_DOUBLE_EQ(settings.getDouble("run.frame_time", 0), 0.5);

  // A file named on the command line replaces the default one.
  const std::string other = (dir / "other.toml").string();
  std::ofstream(other) << "[run]\nseed = 3\n";
  cl = parse({"--settings", other});
  ASSERT_FALSE(cl.exitNow) << err.str();
  EXPECT_EQ(cl.settingsFile, other);
  EXPECT_EQ(settings.getInt("run.seed", 0), 3);
  // Only the default file held store.path, so its absence shows that the default file was not read
  // underneath the named one.
  EXPECT_FALSE(settings.has("store.path"));
}

TEST_F(CommandLineTest, FaultIsOneLineNamingItAndExitCode2WithTheStoreUntouched) {
  // `named` is the text the message must contain, such as the flag, the settings key or the file
  // at fault. With a null `file` there is no default settings file, which is not a fault in
  // itself.
  const struct {
    std::vector<std::string> args;
    const char* file;  // default settings file, when not null
    const char* named;
  } cases[] = {
      {{"--bogus"}, nullptr, "--bogus"},
      {{"extra"}, nullptr, "extra"},
      {{"--seed"}, nullptr, "--seed"},
      {{"--seed", "abc"}, nullptr, "--seed"},
      {{"--frame-time", "-1"}, nullptr, "--frame-time"},
      {{"--frame-time", "0"}, nullptr, "--frame-time"},
      {{"--frame-time", "1.5"}, nullptr, "--frame-time"},
      {{"--frame-time", "1e9"}, nullptr, "--frame-time"},
      {{"--frame-time", "nan"}, nullptr, "--frame-time"},
      {{"--set", "run.frame_time=inf"}, nullptr, "run.frame_time"},
      {{"--memory", "0"}, nullptr, "--memory"},
      {{"--memory", "lots"}, nullptr, "--memory"},
      {{"--network", "sometimes"}, nullptr, "--network"},
      {{"--platform", "windows"}, nullptr, "--platform"},
      {{"--set", "novalue"}, nullptr, "--set"},
      {{"--set", "=4"}, nullptr, "--set"},
      {{"--set", "run.seed=x"}, nullptr, "run.seed"},
      {{"--set", "device.memory_mb=99999999999"}, nullptr, "device.memory_mb"},
      {{"--settings", "missing.toml"}, nullptr, "missing.toml"},
      {{}, "[run\nseed = 4\n", "settings.toml\", line 1"},
      {{}, "[run]\nseed = \"four\"\n", "run.seed"},
      {{}, "[run]\nframe_time = true\n", "run.frame_time"},
      {{}, "[device]\nplatform = 3\n", "device.platform"},
      {{"--store", ""}, nullptr, "--store"},
      {{}, "[device]\nnetwork = \"wifi\"\n", "device.network"},
      {{"--seconds", "0"}, nullptr, "--seconds"},
      {{"--seconds", "-5"}, nullptr, "--seconds"},
      {{"--seconds", "soon"}, nullptr, "--seconds"},
      {{"--seconds", "1e12"}, nullptr, "--seconds"},
      {{"--frames", "10", "--seconds", "3"}, nullptr, "run.frames and run.seconds"},
      {{"--set", "autoplay.max_game_hours=0"}, nullptr, "autoplay.max_game_hours"},
      {{"--set", "autoplay.max_game_hours=nan"}, nullptr, "autoplay.max_game_hours"},
      {{"--set", "autoplay.report_throws=3"}, nullptr, "autoplay.report_throws"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown + (c.file ? c.file : ""));
    // A faulty file left by the row before would add its own fault to this one.
    fs::remove(defaultSettingsPath());
    if (c.file) writeDefaultFile(c.file);
    std::vector<std::string> args = c.args;
    // The store's flag goes first: the faults come after it (a later --store wins).
    args.insert(args.begin(), {"--store", storeFile()});
    const CommandLine cl = parse(args);
    EXPECT_TRUE(cl.exitNow);
    EXPECT_FALSE(cl.showHelp);
    EXPECT_EQ(cl.exitCode, 2);
    const std::string message = err.str();
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    // A single newline means a single line: no second fault and no usage text after it.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_TRUE(out.str().empty());
    // The path given first was a usable one, so a file there would mean that the faulty run had
    // already opened the store.
    EXPECT_FALSE(fs::exists(storeFile()));
  }
}

TEST_F(CommandLineTest, UnknownKeyIsOneWarningNamingTheNearestKeyAndTheRunGoesOn) {
  writeDefaultFile("[run]\nsede = 3\nseed = 4\n[store]\npaht = \"x.db\"\n");
  const CommandLine cl = parse({"--store", storeFile(), "--set", "nosuch.key=1", "--set", "run.sede=5", "--frame-time",
                                "1", "--set", "ads.primary.fill_rat=1"});
  ASSERT_FALSE(cl.exitNow) << err.str();
  // The warnings are sorted by key, not by where the keys were given. run.sede is wrong in both
  // the file and a --set but is reported once, and nosuch.key gets a suggestion although no known
  // key is close to it.
  EXPECT_EQ(err.str(),
            "warning: unknown settings key 'ads.primary.fill_rat' (did you mean 'ads.primary.fill_rate'?)\n"
            "warning: unknown settings key 'nosuch.key' (did you mean 'run.seed'?)\n"
            "warning: unknown settings key 'run.sede' (did you mean 'run.seed'?)\n"
            "warning: unknown settings key 'store.paht' (did you mean 'store.path'?)\n");
  // Neither value given for run.sede, 3 or 5, reaches run.seed.
  EXPECT_EQ(settings.getInt("run.seed", 0), 4);
  EXPECT_DOUBLE_EQ(settings.getDouble("run.frame_time", 0), 1.0) << "one second is the longest frame allowed";
}

// Reads the README in the source tree, so a row added there for a key the program does not know
// fails here. Known keys that the README leaves out are not noticed.
TEST_F(CommandLineTest, EveryKeyTheReadmeListsIsKnown) {
  std::ifstream readme(std::string(TIDEWRACK_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  const std::vector<std::string> known = knownSettingKeys();
  std::string line;
  int listed = 0;
  bool inTable = false;
  while (std::getline(readme, line)) {
    if (line.starts_with("| key |")) inTable = true;
    else if (inTable && !line.starts_with("|")) break;
    if (!inTable) continue;
    // The first cell's `a.b` keys; wildcards and bare suffixes are covered by their full names.
    const std::string cell = line.substr(0, line.find('|', 1));
    // Backticks are taken in pairs: `at` moves on to the closing one, and the loop's step finds
    // the next opening one. A cell with two quoted keys therefore gives both.
    for (std::size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at + 1)) {
      const std::size_t end = cell.find('`', at + 1);
      const std::string key = cell.substr(at + 1, end - at - 1);
      at = end;
      if (key.find('.') == std::string::npos || key.find('*') != std::string::npos) continue;
      ++listed;
      EXPECT_NE(std::find(known.begin(), known.end(), key), known.end()) << key;
    }
  }
  // Without this, a changed table header would leave nothing to check and the test would pass.
  EXPECT_GT(listed, 10) << "the settings table was not found";
}

// A store is named along with --help so that the last check can show that asking for help does not
// create it.
TEST_F(CommandLineTest, HelpListsEveryFlagAndExitsCleanly) {
  const CommandLine cl = parse({"--store", storeFile(), "--help"});
  EXPECT_TRUE(cl.exitNow);
  EXPECT_TRUE(cl.showHelp);
  EXPECT_EQ(cl.exitCode, 0);
  for (const char* flag : {"--headless", "--autoplay", "--frames", "--seconds", "--scenario", "--settings", "--set", "--store", "--frame-time", "--seed",
                           "--network", "--platform", "--memory", "--help"})
    EXPECT_NE(out.str().find(flag), std::string::npos) << flag;
  EXPECT_NE(out.str().find(defaultSettingsPath()), std::string::npos);
  EXPECT_TRUE(err.str().empty());
  EXPECT_FALSE(fs::exists(storeFile()));
}

TEST_F(CommandLineTest, ValidatedSettingsStartTheEngine) {
  ASSERT_FALSE(parse({"--store", storeFile(), "--frame-time", "0.05", "--seed", "3", "--network", "offline",
                      "--platform", "android", "--memory", "900"})
                   .exitNow)
      << err.str();
  EXPECT_DOUBLE_EQ(engineConfig(settings).frameTime, 0.05);
  // Empty settings must leave the engine's own default frame time in place.
  EXPECT_DOUBLE_EQ(engineConfig(Settings{}).frameTime, EngineConfig{}.frameTime);

  Engine game(engineConfig(settings));
  applySettings(settings, game);
  // Drawn straight after applySettings, so it is the first number of the seeded sequence. Seeding
  // with 3 again below must give the same one; a draw in between would break the comparison.
  const float first = Random::value();
  ASSERT_NE(PreferenceStore::current(), nullptr);
  EXPECT_EQ(PreferenceStore::current()->path(), storeFile());
  EXPECT_TRUE(PreferenceStore::current()->persistent());
  const Device& device = Device::current();
  EXPECT_FALSE(device.internetReachable());
  EXPECT_EQ(device.platform(), PlatformKind::Android);
  EXPECT_EQ(device.systemMemoryMB(), 900);

  Random::seed(3);
  EXPECT_EQ(Random::value(), first) << "the run is seeded from run.seed";
}

}  // namespace
}  // namespace tw::test
