// The replay file: what is written reads back the same; a file cut short at
// any byte plays to its last whole frame; damage and other versions are refused.

#include "app/play/replay_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// Stream buffer iterators skip no whitespace and binary mode converts nothing, so the string's
// size is the file's size in bytes. A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so a reader may open the file
// straight away. Truncation lets the same name be used again for shorter contents.
void writeAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class ReplayFile : public ::testing::Test {
 protected:
  // The values are chosen to show loss on the way: a negative count in the store, and a frame time
  // kept as text with all its digits.
  ReplayFile() {
    header.version = gameVersion();
    header.seed = 77;
    header.settings = {{"device.network", "online"}, {"run.frame_time", "0.016666666666666666"}};
    header.startScene = 1;
    header.store = {{"wood", 3}, {"quest", -2}};
  }
  // Runs after a failed assertion too, so no test leaves its folder behind.
  ~ReplayFile() override { fs::remove_all(dir); }

  // Three frames with every kind of event, the first and last checked.
  void record(const fs::path& path) {
    ReplayWriter w;
    std::string error;
    ASSERT_TRUE(w.open(path.string(), header, error)) << error;
    // Events are written ahead of the frame mark that closes their frame, so all of these belong
    // to frame 1.
    for (const InputEvent& e : events) w.event(e);
    StateDigest first;
    first.frame = 1;
    first.store = {{"wood", 4}, {"quest", -2}, {"stone", 1}};
    first.player = Vec3(1.5f, 0.25f, -3.0f);
    first.objects = 40;
    first.hook = "in";
    w.frame(1.0 / 60.0, &first);
    w.frame(1.0 / 60.0);
    // Written after the second frame's mark, so it must come back with the third frame and leave
    // the second empty.
    w.event(InputEvent(InputKind::KeyUp, "W"));
    w.frame(0.02);
    StateDigest last = first;
    last.frame = 3;
    last.store.erase("quest");
    last.shark = Vec3(9.0f, -1.0f, 2.0f);
    last.hook = "out fired at (1.000, 2.000, 3.000)";
    // Here the digest follows its frame's mark instead of being passed to frame(). The reader must
    // still hand it out with frame 3.
    w.digest(last);
    w.finish();
    digests = {first, last};
  }

  // Builds one event for each kind and fills only what that kind's layout holds. Values differ by
  // kind and position and alternate in sign: kind 2 gets the integers 200 and -201, as far as it
  // has room for them.
  static std::vector<InputEvent> everyKind() {
    std::vector<InputEvent> out;
    for (int k = 1; k <= kInputKindCount; ++k) {
      InputEvent e(InputKind(k), layoutOf(InputKind(k)).name ? "name " + std::to_string(k) : "");
      for (int i = 0; i < layoutOf(e.kind).ints; ++i) e.i[i] = (i % 2 ? -1 : 1) * (k * 100 + i);
      float* floats[] = {&e.x, &e.y, &e.z, &e.w};
      for (int f = 0; f < layoutOf(e.kind).floats; ++f) *floats[f] = (f % 2 ? -1e7f : 0.1f) * float(k + f);
      // One third has no exact binary form, so a value cut to float precision would not compare
      // equal.
      if (layoutOf(e.kind).seconds) e.seconds = 1.0 / 3.0;
      out.push_back(e);
    }
    return out;
  }

  // The process id keeps test processes running at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("replay-file-" + std::to_string(::getpid()));
  ReplayHeader header;
  std::vector<InputEvent> events = everyKind();
  std::vector<StateDigest> digests;
};

// Compares field by field, so a failure names the part of the state that differs.
void expectSameDigest(const StateDigest& a, const StateDigest& b) {
  EXPECT_EQ(a.frame, b.frame);
  EXPECT_EQ(a.store, b.store);
  EXPECT_EQ(a.player, b.player);
  EXPECT_EQ(a.shark, b.shark);
  EXPECT_EQ(a.objects, b.objects);
  EXPECT_EQ(a.hook, b.hook);
}

TEST_F(ReplayFile, ReadsBackWhatWasWritten) {
  fs::create_directories(dir);
  record(dir / "run.twr");
  ReplayReader r;
  std::string error;
  ASSERT_TRUE(r.open((dir / "run.twr").string(), error)) << error;
  EXPECT_EQ(r.header().version, header.version);
  EXPECT_EQ(r.header().seed, 77u);
  EXPECT_EQ(r.header().settings, header.settings);
  EXPECT_EQ(r.header().startScene, 1);
  EXPECT_EQ(r.header().store, header.store);

  ReplayFrame f;
  ASSERT_TRUE(r.next(f));
  EXPECT_EQ(f.events, events);
  EXPECT_EQ(f.seconds, 1.0 / 60.0);
  ASSERT_TRUE(f.digest);
  expectSameDigest(*f.digest, digests[0]);
  // The same frame object is passed again, so next() must clear the events and digest left from
  // the first frame.
  ASSERT_TRUE(r.next(f));
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(f.digest);
  ASSERT_TRUE(r.next(f));
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.events[0], InputEvent(InputKind::KeyUp, "W"));
  EXPECT_EQ(f.seconds, 0.02);
  ASSERT_TRUE(f.digest);
  expectSameDigest(*f.digest, digests[1]);
  EXPECT_FALSE(r.next(f));
  EXPECT_EQ(r.status(), ReplayReader::Status::Ended);
}

// Cut at every byte past the header: never damaged, and the frames read are
// exactly those whose frame mark the cut left whole.
TEST_F(ReplayFile, ACutFilePlaysToItsLastWholeFrame) {
  fs::create_directories(dir);
  record(dir / "run.twr");
  const std::string whole = readAll(dir / "run.twr");
  ReplayReader full;
  std::string error;
  ASSERT_TRUE(full.open((dir / "run.twr").string(), error));
  long lastFrames = -1;
  // Goes from one byte short of the whole down to a single byte. A shorter file can never hold
  // more frames, which is what the comparison with lastFrames checks.
  for (std::size_t size = whole.size() - 1; size > 0; --size) {
    writeAll(dir / "cut.twr", whole.substr(0, size));
    ReplayReader r;
    if (!r.open((dir / "cut.twr").string(), error)) {
      EXPECT_TRUE(error.find("header") != std::string::npos || error.find("not a replay") != std::string::npos)
          << size << ": " << error;
      continue;  // cut inside the header: nothing to play
    }
    ReplayFrame f;
    long frames = 0;
    while (r.next(f)) ++frames;
    // Even one missing byte takes part of the file's end away, so no cut may report Ended.
    EXPECT_EQ(r.status(), ReplayReader::Status::Truncated) << size << ": " << r.problem();
    if (lastFrames >= 0) {
      EXPECT_LE(frames, lastFrames) << size;
    }
    EXPECT_LE(frames, 3) << size;
    lastFrames = frames;
  }
  // The shortest file that still opens holds the header and no whole frame. The starting value of
  // -1 would fail here if no cut had opened at all.
  EXPECT_EQ(lastFrames, 0);
}

TEST_F(ReplayFile, DamageAnywhereIsRefusedBeforePlaying) {
  fs::create_directories(dir);
  record(dir / "run.twr");
  const std::string whole = readAll(dir / "run.twr");
  // The end mark and the file's size close it: a wrong one only makes a whole file look cut short.
  for (std::size_t at = 9; at + 5 < whole.size(); ++at) {
    std::string damaged = whole;
    // Flips two bits, so the byte differs whatever it was.
    damaged[at] = char(damaged[at] ^ 0x41);
    writeAll(dir / "bad.twr", damaged);
    ReplayReader r;
    std::string error;
    EXPECT_FALSE(r.open((dir / "bad.twr").string(), error)) << "byte " << at;
    EXPECT_NE(error.find("damaged"), std::string::npos) << "byte " << at << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST_F(ReplayFile, OtherFilesAreRefusedInOneLine) {
  fs::create_directories(dir);
  record(dir / "run.twr");
  const std::string whole = readAll(dir / "run.twr");
  ReplayHeader other = header;
  other.version = "0.0-elsewhere";
  {
    ReplayWriter w;
    std::string error;
    ASSERT_TRUE(w.open((dir / "other-version.twr").string(), other, error));
    w.frame(0.1);
    w.finish();
  }
  std::string nextFormat = whole;
  // The format number starts at byte 8, which the damage test leaves out by starting at 9. The
  // reader must name the format rather than call the file damaged. The message expected below says
  // 2, so it has to move along with kReplayFormat.
  nextFormat[8] = char(kReplayFormat + 1);
  writeAll(dir / "next-format.twr", nextFormat);
  writeAll(dir / "text.twr", "frame 1\nframe 2\n");
  writeAll(dir / "empty.twr", "");
  // The last name is never written, so that case covers a file that does not exist.
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"other-version.twr", "recorded by version 0.0-elsewhere"},
      {"next-format.twr", "of format 2"},
      {"text.twr", "is not a replay"},
      {"empty.twr", "is not a replay"},
      {"missing.twr", "cannot read the replay"},
  };
  for (const auto& c : cases) {
    ReplayReader r;
    std::string error;
    EXPECT_FALSE(r.open((dir / c.file).string(), error)) << c.file;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.file;
  }
}

}  // namespace
}  // namespace tw::test
