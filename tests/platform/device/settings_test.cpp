/*
 * Checks how Settings turns TOML text, files and command-line style overrides into typed values
 * read by dotted key, and where the default paths fall. loadFile or loadText fills a Settings, the
 * getters read it with a fallback, and faults collect in errors(). A fault in a file is left there
 * for the caller, while a value read as the wrong type is also logged. Files go into a folder the
 * fixture removes, and changes to the environment are undone by scoped guards.
 */
#include "platform/device/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/core/log.h"
#include "platform/device/preference_store.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets, for nullopt) an environment variable for the scope.
class ScopedEnv {
 public:
  // Keeps the name as a pointer, so it must outlive the object; string literals do.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied, because the pointer getenv returns may no longer be good once the variable is
    // changed.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  // A variable that was not set before is unset again, not left empty; old_ being nullopt is what
  // records that.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    Log::setEcho(false);
    dir = fs::temp_directory_path() /
          ("tw-settings-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  ~SettingsTest() override { fs::remove_all(dir); }

  // Returns the path, so that a call can stand directly inside loadFile. A second call with the
  // same name replaces the file.
  std::string write(const std::string& text, const char* name = "settings.toml") {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  fs::path dir;
  LogCapture log;
};

TEST_F(SettingsTest, NestedTablesReadAsDottedKeys) {
  Settings s;
  // "fullscreen" stands above the first header, so its key has no prefix, while [ads.android]
  // turns app_id into ads.android.app_id.
  ASSERT_TRUE(s.loadFile(write(R"(
fullscreen = true
[store]
path = "/tmp/p.db"
[run]
frame_time = 0.05
seed = 42
whole_seconds = 2
[ads.android]
app_id = "ca-app-1"
)"),
                         false));
  EXPECT_TRUE(s.getBool("fullscreen", false));
  EXPECT_EQ(s.getString("store.path", ""), "/tmp/p.db");
  EXPECT_DOUBLE_EQ(s.getDouble("run.frame_time", 0), 0.05);
  EXPECT_EQ(s.getInt("run.seed", 0), 42);
  EXPECT_EQ(s.getInt64("run.seed", 0), 42);
  EXPECT_DOUBLE_EQ(s.getDouble("run.whole_seconds", 0), 2.0) << "a whole number is a number too";
  EXPECT_EQ(s.getString("ads.android.app_id", ""), "ca-app-1");
  EXPECT_TRUE(s.has("run.seed"));
  // A table is not a value: only the keys inside it count as present.
  EXPECT_FALSE(s.has("run"));
  EXPECT_EQ(s.getInt("absent.key", 7), 7);
  EXPECT_TRUE(s.errors().empty());
}

TEST_F(SettingsTest, ValueOfTheWrongTypeIsOneErrorNamingTheKey) {
  Settings s;
  ASSERT_TRUE(s.loadFile(write(R"(
[run]
seed = "forty"
frame_time = "fast"
big = 5000000000
[ads]
test_Ad = 1
id = 12
ids = ["a", "b"]
)"),
                         false));
  // Each check reads its key with a given fallback and tells whether that fallback came back.
  const struct {
    const char* key;
    std::function<bool()> readsFallback;
  } cases[] = {
      {"run.seed", [&] { return s.getInt("run.seed", -1) == -1; }},
      {"run.frame_time", [&] { return s.getDouble("run.frame_time", 0.5) == 0.5; }},
      {"run.big", [&] { return s.getInt("run.big", 3) == 3; }},
      {"ads.test_Ad", [&] { return s.getBool("ads.test_Ad", true); }},
      {"ads.id", [&] { return s.getString("ads.id", "none") == "none"; }},
      {"ads.ids", [&] { return s.getString("ads.ids", "none") == "none"; }},
  };
  for (const auto& c : cases) {
    // The log is cleared for each key, but errors() keeps growing, hence the comparison with its
    // earlier size.
    log.clear();
    const std::size_t before = s.errors().size();
    EXPECT_TRUE(c.readsFallback()) << c.key;
    EXPECT_TRUE(c.readsFallback()) << c.key;  // a second read reports nothing new
    ASSERT_EQ(s.errors().size(), before + 1) << c.key;
    // rfind from position 0 can only match at the start, so this asks whether the message begins
    // with the key.
    EXPECT_EQ(s.errors().back().rfind(c.key, 0), 0u) << s.errors().back();
    ASSERT_EQ(log.lines().size(), 1u) << c.key;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  }
  // 5000000000 does not fit getInt, which gave the fallback, but the value itself is kept and
  // getInt64 returns it.
  EXPECT_EQ(s.getInt64("run.big", 0), 5000000000);
  EXPECT_EQ(s.typeProblem("run.seed", Settings::Type::Text), std::nullopt);
  EXPECT_NE(s.typeProblem("run.seed", Settings::Type::Integer), std::nullopt);
}

TEST_F(SettingsTest, OverridesTakeTheirTypeFromTheirText) {
  Settings s;
  ASSERT_TRUE(s.loadFile(write("[run]\nseed = 1\n[store]\npath = \"a.db\"\n"), false));
  s.set("run.seed", "99");
  // This text looks like a number, yet getString must return it as typed; a number taken from a
  // file is refused there, as ads.id is in the test above.
  s.set("store.path", "123");
  s.set("run.frame_time", "0.25");
  s.set("window.fullscreen", "true");
  s.set("device.network", "offline");
  EXPECT_EQ(s.getInt("run.seed", 0), 99);
  EXPECT_EQ(s.getString("store.path", ""), "123") << "text from the command line reads as a string";
  EXPECT_EQ(s.getString("run.seed", ""), "99");
  EXPECT_DOUBLE_EQ(s.getDouble("run.frame_time", 0), 0.25);
  EXPECT_TRUE(s.getBool("window.fullscreen", false));
  EXPECT_EQ(s.getString("device.network", ""), "offline");
  EXPECT_EQ(s.getInt("device.network", 5), 5);
  // The one error is from reading "offline" as an integer; the string reads of 123 and 99 added
  // none.
  EXPECT_EQ(s.errors().size(), 1u);
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST_F(SettingsTest, FileFaultsNameTheFile) {
  const std::string missing = (dir / "missing.toml").string();
  Settings s;
  EXPECT_TRUE(s.loadFile(missing, true)) << "an optional file may be absent";
  EXPECT_TRUE(s.errors().empty());

  // Each fault is a part of the message to expect. Some follow from the input: the size limit is
  // 1048576, so one byte more is reported as 1048577, and the 200-letter key under [run] counts as
  // 204 with its "run." prefix.
  const struct {
    std::string path;
    const char* fault;
  } cases[] = {
      {missing, "no such file"},
      {write("[run]\nseed = = 4\n", "bad-value.toml"), "line 2"},
      {write("[store]\npath = \"a\"\n[store]\n", "twice.toml"), "line 3"},
      {dir.string(), "not a regular file"},
      // Says it is a regular file of no bytes, then fails to read.
      {"/proc/self/mem", "cannot be read"},
      {write(std::string(Settings::kMaxFileBytes + 1, '#'), "large.toml"), "too large (1048577 bytes"},
      // Deep enough to overflow the parser's or the flattening's recursion if either saw it.
      {write("a = " + std::string(40000, '[') + "\n", "deep-list.toml"), "line 1: nested more than 32 levels deep"},
      {write("a = " + std::string(40000, '{') + "\n", "deep-inline.toml"), "nested more than 32"},
      {write("[run]\n" + repeat("k.", 20000) + "k = 1\n", "deep-key.toml"), "line 2: nested more than 32"},
      {write("[" + repeat("t.", 20000) + "t]\n", "deep-header.toml"), "line 1: nested more than 32"},
      {write("[run]\n" + std::string(200, 'k') + " = 1\n", "long-key.toml"), "is 204 characters long; a key has at most 128"},
  };
  // One Settings takes all the bad files in turn, so each must add exactly one error and leave no
  // value behind.
  for (const auto& c : cases) {
    EXPECT_FALSE(s.loadFile(c.path, false)) << c.path;
    ASSERT_FALSE(s.errors().empty());
    EXPECT_NE(s.errors().back().find(c.path), std::string::npos) << s.errors().back();
    EXPECT_NE(s.errors().back().find(c.fault), std::string::npos) << s.errors().back();
  }
  EXPECT_EQ(s.errors().size(), std::size(cases));
  EXPECT_FALSE(s.has("run.seed")) << "nothing is taken from a file that does not parse";
  EXPECT_TRUE(log.lines().empty()) << "file faults are left to the caller to report";
}

TEST_F(SettingsTest, NestingWithinTheBoundAndAByteOrderMarkRead) {
  Settings s;
  // Thirty levels of table header; brackets and dots in strings and comments nest nothing.
  const std::string header = repeat("t.", 29) + "t";
  // The header has 30 names and v makes 31, within the bound of 32. The runs of 100 brackets, dots
  // and braces would pass that bound if those in strings and comments were counted. The first
  // three bytes are the UTF-8 byte order mark.
  const std::string text = "\xEF\xBB\xBF[run]\nseed = 4\n[" + header + "]\nv = 1\n[x]\ns = \"" +
                           std::string(100, '[') + std::string(100, '.') + "\"\nm = '''\n" + std::string(100, '{') +
                           "\n'''\n# " + std::string(100, '[') + "\n";
  ASSERT_TRUE(s.loadText(text, "ok.toml")) << s.errors().back();
  EXPECT_EQ(s.getInt("run.seed", 0), 4);
  EXPECT_EQ(s.getInt(header + ".v", 0), 1);
  EXPECT_EQ(s.getString("x.s", "").size(), 200u);
}

// Letters beyond ASCII (é, κ, Arabic and CJK forms among them) read back as
// written in names, values and messages; the parser library reaches undefined
// behaviour on some of them (found by fuzzing; the address + undefined build
// stops on it), so these pin that it is never handed one.
TEST_F(SettingsTest, TextBeyondAsciiReadsBackAsWrittenAndFaultsStayOneLine) {
  using namespace std::string_literals;
  Settings s;
  ASSERT_TRUE(s.loadText("[store]\npath = \"/home/josé/κόσμος/ﻼ、prefs.db\" # comment é\n\"κey é\" = 1\n", "u.toml"))
      << s.errors().back();
  EXPECT_EQ(s.getString("store.path", ""), "/home/josé/κόσμος/ﻼ、prefs.db");
  EXPECT_EQ(s.getInt("store.κey é", 0), 1);

  // The text is a std::string built from ""s literals where it holds zero bytes, because a plain C
  // string would end at the first of them. The bytes C0 AF are never valid UTF-8, and the line
  // named is the one they stand on.
  const struct {
    std::string text;
    const char* fault;
  } cases[] = {
      {"[ru\u03ba\n\0``\0\0_Ad e 4[run\nseed e 4\n"s, "line 1, column 4: Error while parsing table header"},
      {"\xef\xbb\xbf\xbb\xaf\0\0"s, "line 1: not UTF-8 text"},
      {"é = 1\n", "saw 'é'"},
      {"a = 1 ﻼ\n", "saw 'ﻼ'"},
      {"a = \"\xf3\xb0\x82\xa1\"\n", "line 1: private-use characters from U+F00A1 on are not supported"},
      {"a = 1\nb = \"\xc0\xaf\"\n", "line 2: not UTF-8 text"},
  };
  for (const auto& c : cases) {
    // A fresh object for each text, so that exactly one error and no keys can be asked for.
    Settings bad;
    EXPECT_FALSE(bad.loadText(c.text, "u.toml")) << c.fault;
    ASSERT_EQ(bad.errors().size(), 1u) << c.fault;
    EXPECT_NE(bad.errors().back().find(c.fault), std::string::npos) << bad.errors().back();
    EXPECT_TRUE(bad.keys().empty());
  }
}

TEST_F(SettingsTest, DefaultLocationsFollowTheUserDirectories) {
  // The variables to set, where nullopt means unset, and the two paths that must follow. In the
  // last case an empty and a relative value both fall back to the folders under HOME.
  const struct {
    std::optional<std::string> xdgData, xdgConfig, home;
    std::string store, settings;
  } cases[] = {
      {"/xdg/data", "/xdg/config", "/home/p", "/xdg/data/tidewrack/prefs.db", "/xdg/config/tidewrack/settings.toml"},
      {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/tidewrack/prefs.db",
       "/home/p/.config/tidewrack/settings.toml"},
      // Empty and relative values are not valid base directories.
      {"", "relative/config", "/home/p", "/home/p/.local/share/tidewrack/prefs.db",
       "/home/p/.config/tidewrack/settings.toml"},
  };
  for (const auto& c : cases) {
    // The guards end with each pass, so no case sees the variables of the one before. The paths
    // must be worked out anew on each call, as one remembered from the first case would fail the
    // second.
    ScopedEnv data("XDG_DATA_HOME", c.xdgData), config("XDG_CONFIG_HOME", c.xdgConfig), home("HOME", c.home);
    EXPECT_EQ(defaultStorePath(), c.store);
    EXPECT_EQ(defaultSettingsPath(), c.settings);
  }
}

}  // namespace
}  // namespace tw::test
