#pragma once
// The replay file: what a run began from and everything it took from outside,
// frame by frame, so that playing it back reaches the same end.
//
// Binary, little-endian; "n" is an unsigned LEB128 number, "z" a signed one
// (zigzag), "s" n bytes of text after their count n:
//   "TWREPLAY" u8 format version
//   header   s game version, n seed, n settings (s key, s value)..., z start
//            scene (-1: none, a scenario loads its own), n store entries
//            (s key, z value)..., u32 CRC-32 of the header from the version on
//   records  an event (its InputKind as the tag, then its fields),
//            'F' a frame at the last frame time, 'T' f64 a frame at a new one,
//            'D' a digest of the frame before it, 'Z' u32 the file's size: the run
//            ended here.
// A frame's events come before its 'F' or 'T'. A digest holds n frame, n
// store changes since the last digest (s key, u8 1 set z value | 0 removed),
// u8 which positions follow (1 player, 2 shark) and their f32 x y z, n object
// count, s hook, and the CRC-32 of every byte since the previous digest (or
// the header), so damage is found where it is, not taken for a different game.
//
// The writer sends each frame to the file when the frame ends: a run killed
// at any moment leaves every frame it finished. A reader plays a file that
// stops early up to its last whole frame and says so; in a file that has its
// end mark, anything that does not read is damage.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/play/input_event.h"
#include "app/play/state_digest.h"

namespace tw {

inline constexpr std::uint8_t kReplayFormat = 1;

struct ReplayHeader {
  std::string version;  // the game's version that recorded it
  std::uint64_t seed = 0;
  std::vector<std::pair<std::string, std::string>> settings;  // key, value as text
  int startScene = -1;
  std::vector<std::pair<std::string, std::int32_t>> store;  // what the store held at the start
};

// The version a replay must come from to play here.
const char* gameVersion();

class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // Create (or replace) the file and write the header; false with one line in `error`.
  bool open(const std::string& path, const ReplayHeader& header, std::string& error);
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  void event(const InputEvent& e);
  // The frame ends: its time, then its digest when given; all of it goes to the file now.
  void frame(double seconds, const StateDigest* digest = nullptr);
  // A digest of the frame just written (the last one's, when the run ends without one).
  void digest(const StateDigest& d);
  // The run ended; the file is closed.
  void finish();
  // Input handed over since the last frame (it is dropped if no frame follows).
  bool hasPendingInput() const { return !pending_.empty(); }
  // Bytes written so far.
  std::uint64_t size() const { return written_; }

 private:
  void send();

  int fd_ = -1;
  std::string path_;
  std::string buffer_;
  std::string pending_;  // the next frame's input
  std::uint32_t crc_ = 0;  // over the bytes since the last digest
  double lastSeconds_ = -1.0;
  std::map<std::string, std::int32_t, std::less<>> lastStore_;
  std::uint64_t written_ = 0;
  bool failed_ = false;
};

// One recorded frame: the input handed before it, its frame time, and the
// digest taken after it (when the recording took one).
struct ReplayFrame {
  std::vector<InputEvent> events;
  double seconds = 0.0;
  std::optional<StateDigest> digest;
};

class ReplayReader {
 public:
  enum class Status { Reading, Ended, Truncated, Damaged };

  // Read the whole file and its header; false with one line in `error`
  // (unreadable, not a replay, another format or game version, damaged header).
  bool open(const std::string& path, std::string& error);
  const ReplayHeader& header() const { return header_; }

  // The next whole frame; false at the end of the recording (see status()).
  bool next(ReplayFrame& frame);
  Status status() const { return status_; }
  // What is wrong, once Damaged.
  const std::string& problem() const { return problem_; }
  // Frames read so far.
  long frames() const { return frames_; }

 private:
  bool damaged(std::string what);
  // The data ran out inside a record: cut short, or damaged when the file is whole.
  bool cut();

  std::string data_;
  std::size_t at_ = 0;
  std::size_t crcFrom_ = 0;
  ReplayHeader header_;
  Status status_ = Status::Reading;
  std::string problem_;
  double seconds_ = 0.0;
  long frames_ = 0;
  bool whole_ = false;  // the file ends with its end mark
  std::map<std::string, std::int32_t, std::less<>> store_;
};

}  // namespace tw
