#include "platform/device/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/device/settings.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    dir = fs::temp_directory_path() / ("tw-settings-file-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    path = (dir / "tidewrack" / "settings.toml").string();
  }
  ~SettingsFileTest() override {
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, ignored);
    fs::remove_all(dir, ignored);
  }
  void write(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
  }
  Settings read() {
    Settings s;
    EXPECT_TRUE(s.loadFile(path, false)) << (s.errors().empty() ? "" : s.errors().back());
    return s;
  }

  fs::path dir;
  std::string path;
};

TEST_F(SettingsFileTest, AChangeIsWrittenAndEveryOtherKeyAndValueSurvives) {
  write("# my own notes\n[store]\npath = \"/tmp/x.db\"\n[audio]\nmaster = 40\nmusic = 70\n"
        "[ads]\ntest_Ad = true\nweights = [1, 2, 3]\n[window]\nwidth = 1600\n");
  ASSERT_FALSE(writeSettings(path, {{"audio.master", std::int64_t(65)},
                                    {"look.invert_y", true},
                                    {"look.mouse_sensitivity", 1.5},
                                    {"controls.key.throw", std::string("F")}}));
  const Settings s = read();
  EXPECT_EQ(s.getInt("audio.master", 0), 65);
  EXPECT_TRUE(s.getBool("look.invert_y", false));
  EXPECT_DOUBLE_EQ(s.getDouble("look.mouse_sensitivity", 0), 1.5);
  EXPECT_EQ(s.getString("controls.key.throw", ""), "F");
  // What the file held besides.
  EXPECT_EQ(s.getInt("audio.music", 0), 70);
  EXPECT_EQ(s.getString("store.path", ""), "/tmp/x.db");
  EXPECT_TRUE(s.getBool("ads.test_Ad", false));
  EXPECT_EQ(s.getInt("window.width", 0), 1600);
  EXPECT_TRUE(s.has("ads.weights"));
  // Nothing is left beside the file.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(fs::path(path).parent_path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsFileTest, AMissingFileAndItsFolderAreMade) {
  ASSERT_FALSE(writeSettings(path, {{"display.quality", std::string("high")}}));
  EXPECT_EQ(read().getString("display.quality", ""), "high");
}

// Even root cannot write under a folder that is a plain file.
TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsOneLineNamingIt) {
  fs::create_directories(dir);
  std::ofstream(dir / "tidewrack") << "not a folder";
  const auto fault = writeSettings(path, {{"audio.master", std::int64_t(10)}});
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find(path), std::string::npos) << *fault;
  EXPECT_EQ(fault->find('\n'), std::string::npos) << *fault;
}

TEST_F(SettingsFileTest, AKeyUnderAValueThatIsNoTableIsRefused) {
  write("audio = 3\n");
  const auto fault = writeSettings(path, {{"audio.master", std::int64_t(10)}});
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("audio.master"), std::string::npos) << *fault;
  EXPECT_EQ(read().getInt("audio", 0), 3);
}

TEST_F(SettingsFileTest, APathThatIsAFolderIsRefused) {
  fs::create_directories(path);
  EXPECT_TRUE(writeSettings(path, {{"audio.master", std::int64_t(10)}}));
}


// Letters such as "é" or "Ϻ" send the TOML parser down a path it marks
// unreachable; the writer reads the file as the loader does: it keeps them in
// strings and keys, and refuses a file they make invalid, leaving it as it was.
TEST_F(SettingsFileTest, LettersBeyondAsciiAreKeptOrRefusedAsTheLoaderDoes) {
  write("[store]\npath = \"/tmp/caf\u00e9/\u0436.db\"\n[names]\n\"k\u00e9y\" = \"\u00a1s\u00ed!\"\n");
  const auto fault = writeSettings(path, {{"audio.master", std::int64_t(20)}});
  ASSERT_FALSE(fault) << *fault;
  const Settings s = read();
  EXPECT_EQ(s.getString("store.path", ""), "/tmp/caf\u00e9/\u0436.db");
  EXPECT_EQ(s.getString("names.k\u00e9y", ""), "\u00a1s\u00ed!");
  EXPECT_EQ(s.getInt("audio.master", 0), 20);

  const std::string invalid = "[ru\u03fa\n";
  write(invalid);
  const auto refused = writeSettings(path, {{"audio.master", std::int64_t(30)}});
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("no longer valid TOML"), std::string::npos) << *refused;
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), invalid);
}

// A hand-written file with an emoji or a dash in a comment or a string (letters
// the parser takes as they are, of three and four bytes) loads, and the writer
// keeps them in the values it carries over; "テ" goes through a stand-in and
// back, as the letters above do.
TEST_F(SettingsFileTest, EmojiAndOtherLongLettersInCommentsAndStringsAreKept) {
  const char* const values[] = {"\U0001F41F raft", "calm \u2014 then storm", "\u30C6\U0001F30A", "\U0010FFFD"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    write(std::string("# my settings \U0001F41F \u2014 \u30C6\n[names]\nboat = \"") + value + "\" # \U0001F30A\n");
    EXPECT_EQ(read().getString("names.boat", ""), value);
    const auto fault = writeSettings(path, {{"audio.master", std::int64_t(20)}});
    ASSERT_FALSE(fault) << *fault;
    const Settings s = read();
    EXPECT_EQ(s.getString("names.boat", ""), value);
    EXPECT_EQ(s.getInt("audio.master", 0), 20);
    std::ifstream in(path);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find(value), std::string::npos)
        << "written as the letters themselves, not escapes";
  }
}

}  // namespace
}  // namespace tw::test
