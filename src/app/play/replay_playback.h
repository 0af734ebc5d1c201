#pragma once
// Plays a replay back on an engine of its own: the recorded settings (less
// the player's store, which it never touches: the recorded contents go into a
// store in memory), the recorded seed and start scene, then frame by frame the
// recorded input and frame time, comparing the game's state with every
// recorded digest. It stops at the first difference, at frame `until` when
// asked, or where the recording ends.
//
// Exit codes: 0 played to the end (or to `until`, or to the last whole frame
// of a file cut short) with every digest matching; 1 the game went another
// way, with one line naming the frame and what differs; 2 a file that cannot
// be played (not a replay, another version, damaged, a scene that no longer
// exists), one line.

#include <iosfwd>
#include <string>

#include "app/play/frame_source.h"
#include "app/play/replay_file.h"

namespace tw {

class Engine;
class Settings;

class ReplayPlayback : public FrameSource {
 public:
  // Read and check the whole file; false with one line in `error` (exit 2).
  bool open(const std::string& path, std::string& error);
  const ReplayHeader& header() const { return reader_.header(); }
  // The settings the playback runs with: the recorded ones less what is left
  // out, and a store in memory.
  void settingsInto(Settings& settings) const;

  // After the engine is made from those settings and its scenes registered:
  // fill the store, seed the random source, load the start scene and take the
  // live front ends off the game. False with one line in `error` (exit 2).
  bool begin(Engine& engine, std::string& error);
  // Stop after this frame (--until); -1 for the whole recording.
  void stopAt(long frame) { until_ = frame; }

  // Before a frame: apply its input and give its frame time; false when
  // nothing more is to be played (the end, `until`, or a fault).
  bool beforeFrame(double& seconds) override;
  // After it: compare its digest, if it has one; false at a difference.
  bool afterFrame() override;

  // The closing line ("replay FILE: ...") and the exit code.
  std::string report() const;
  int exitCode() const;
  long framesPlayed() const { return played_; }

 private:
  enum class End { Playing, Recorded, Until, Differs, Damaged };

  std::string path_;
  ReplayReader reader_;
  ReplayFrame frame_;
  Engine* engine_ = nullptr;
  long until_ = -1;
  long played_ = 0;
  long checks_ = 0;
  End end_ = End::Playing;
  std::string difference_;
};

// Play to the end with no window, as fast as frames run; prints the report to `out`. Returns the exit code.
int playHeadless(ReplayPlayback& playback, Engine& engine, std::ostream& out);

}  // namespace tw
