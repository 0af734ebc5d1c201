// Replays of the game's own program: a ten-minute autoplay game recorded and
// played back to the same state at every check; the same recording with one
// press taken out fails at the check after it; a run killed mid-game plays to
// its last whole frame; files that cannot be played are one line each.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "app/play/replay_file.h"
#include "platform/ui/ui_input.h"
#include "support/child_process.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// Ten minutes of game time: the bot reaches the game, throws and catches.
const std::vector<std::string> kGame = {"--headless", "--autoplay", "--network", "online",
                                        "--store",    ":memory:",   "--seed",    "3", "--seconds", "600"};

struct Recording {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  bool ended = false;
};

Recording readRecording(const fs::path& file) {
  Recording r;
  ReplayReader reader;
  std::string error;
  EXPECT_TRUE(reader.open(file.string(), error)) << error;
  r.header = reader.header();
  ReplayFrame f;
  while (reader.next(f)) r.frames.push_back(f);
  r.ended = reader.status() == ReplayReader::Status::Ended;
  return r;
}

void writeRecording(const fs::path& file, const Recording& r) {
  ReplayWriter w;
  std::string error;
  ASSERT_TRUE(w.open(file.string(), r.header, error)) << error;
  for (const ReplayFrame& f : r.frames) {
    for (const InputEvent& e : f.events) w.event(e);
    w.frame(f.seconds, f.digest ? &*f.digest : nullptr);
  }
  if (r.ended) w.finish();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Each test runs in a program of its own: a recording is made when a test first asks for it.
class Replays : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { fs::remove_all(dir()); }
  static fs::path dir() {
    const fs::path d = fs::temp_directory_path() / ("tw-replays-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }
  // The bot's game of `seconds` of game time, recorded.
  static fs::path recorded(const std::string& seconds) {
    const fs::path file = dir() / ("game-" + seconds + ".twr");
    if (fs::exists(file)) return file;
    std::vector<std::string> args = kGame;
    args.back() = seconds;
    args.insert(args.end(), {"--record", file.string()});
    const ProgramRun run = runProgram(TIDEWRACK_BINARY, args, dir());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return file;
  }
  static fs::path game() { return recorded("600"); }

  ProgramRun replay(const fs::path& file, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--replay", file.string()};
    args.insert(args.end(), more.begin(), more.end());
    return runProgram(TIDEWRACK_BINARY, args, dir());
  }
};

TEST_F(Replays, ATenMinuteGameReplaysToTheSameStateAtEveryCheck) {
  const Recording r = readRecording(game());
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.frames.size(), 36000u);
  long checks = 0, presses = 0;
  for (const ReplayFrame& f : r.frames) {
    checks += f.digest ? 1 : 0;
    for (const InputEvent& e : f.events) presses += e.kind == InputKind::Button;
  }
  EXPECT_GT(presses, 20) << "the bot played through the recorded door";
  EXPECT_GE(r.frames.back().digest->store.size(), 3u) << "a game was saved";

  const ProgramRun run = replay(game());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("36000 frames played, " + std::to_string(checks) + " checks matched"), std::string::npos)
      << run.out;
  // It played on a store of its own: --store was never given to it.
  EXPECT_FALSE(fs::exists(dir() / "prefs.db"));
}

// Without one throw's press the throw goes otherwise: the first check after
// the press, which recorded the hook out, names its frame.
TEST_F(Replays, ARecordingWithOnePressTakenOutFailsAtTheNextCheck) {
  Recording r = readRecording(game());
  long dropped = -1, expectedFrame = -1;
  for (std::size_t i = 0; i < r.frames.size() && expectedFrame < 0; ++i) {
    auto& events = r.frames[i].events;
    for (std::size_t k = 0; k < events.size() && dropped < 0; ++k)
      if (events[k].kind == InputKind::Button && events[k].i[0] == int(PointerAction::Press)) {
        // A press whose next check finds the hook out.
        std::size_t next = i;
        while (next < r.frames.size() && !r.frames[next].digest) ++next;
        if (next == r.frames.size() || r.frames[next].digest->hook == "in") continue;
        events.erase(events.begin() + long(k));
        dropped = long(i) + 1;
        expectedFrame = r.frames[next].digest->frame;
      }
  }
  ASSERT_GT(dropped, 0) << "no throw in the recording";
  writeRecording(dir() / "edited.twr", r);

  const ProgramRun run = replay(dir() / "edited.twr");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  const std::string line = "replay " + (dir() / "edited.twr").string() + ": frame " + std::to_string(expectedFrame) + ": hook ";
  EXPECT_NE(run.out.find(line), std::string::npos) << "press dropped before frame " << dropped << "\n" << run.out;
}

// A scenario's lines that change the game are recorded at their frames and
// run again on playback; its expectations are the scenario's own business.
TEST_F(Replays, AScenarioRecordedHeadlessPlaysBack) {
  const fs::path file = dir() / "catch.twr";
  const ProgramRun run = runProgram(
      TIDEWRACK_BINARY,
      {"--headless", "--scenario", TIDEWRACK_SOURCE_DIR "/docs/screenshots/catch.scn", "--store", ":memory:", "--record",
       file.string()},
      dir());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const Recording r = readRecording(file);
  EXPECT_EQ(r.header.startScene, -1);
  long lines = 0;
  for (const ReplayFrame& f : r.frames)
    for (const InputEvent& e : f.events) lines += e.kind == InputKind::Script;
  EXPECT_GE(lines, 2);
  const ProgramRun played = replay(file);
  EXPECT_EQ(played.exitCode, 0) << played.out << played.err;
  EXPECT_NE(played.out.find("checks matched"), std::string::npos) << played.out;
}

TEST_F(Replays, FilesThatCannotBePlayedAreOneLine) {
  const fs::path game = recorded("60");
  const std::string whole = [&] {
    std::ifstream in(game, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  const auto write = [](const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; };
  std::string damaged = whole;
  damaged[whole.size() / 2] = char(damaged[whole.size() / 2] ^ 0x10);
  write(dir() / "damaged.twr", damaged);
  write(dir() / "cut.twr", whole.substr(0, whole.size() / 4));
  write(dir() / "notes.twr", "it crashed when I caught the barrel\n");
  Recording r = readRecording(game);
  r.frames.resize(10);
  r.header.version = "0.0-elsewhere";
  writeRecording(dir() / "other-version.twr", r);
  r.header.version = gameVersion();
  r.header.startScene = 999;
  writeRecording(dir() / "lost-scene.twr", r);

  const struct {
    const char* file;
    int exitCode;
    const char* says;
  } cases[] = {
      {"damaged.twr", 2, "is damaged"},
      {"other-version.twr", 2, "recorded by version 0.0-elsewhere"},
      {"lost-scene.twr", 2, "starts in scene 999, which this game no longer has"},
      {"notes.twr", 2, "is not a replay"},
      {"missing.twr", 2, "cannot read the replay"},
      {"cut.twr", 0, "(cut short); played to there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ProgramRun run = replay(dir() / c.file);
    EXPECT_EQ(run.exitCode, c.exitCode);
    const std::string& said = c.exitCode == 2 ? run.err : run.out;
    std::vector<std::string> lines = linesOf(said);
    if (c.exitCode == 0) std::erase_if(lines, [](const std::string& l) { return l.rfind("replay ", 0) != 0; });
    ASSERT_EQ(lines.size(), 1u) << said;
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
  }
}

TEST_F(Replays, ARunKilledMidGamePlaysToItsLastWholeFrame) {
  const fs::path file = dir() / "killed.twr";
  std::vector<std::string> args = kGame;
  args.back() = "3000";
  args.insert(args.end(), {"--record", file.string()});
  {
    ChildProcess game(TIDEWRACK_BINARY, args, dir() / "killed-out.txt", dir() / "killed-err.txt");
    // Well into the game: the menu, the scene load and some throws are in the file.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code ec;
    const auto size = [&] {
      const std::uintmax_t n = fs::file_size(file, ec);
      return ec ? 0 : n;
    };
    while (size() < 4000 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    game.kill();
    EXPECT_EQ(game.wait(), 128 + SIGKILL);
  }
  const ProgramRun run = replay(file);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("(cut short); played to there"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tw::test
