#pragma once
// Records the run it is added to, as it goes: the header when it starts,
// then every input PlayerInput applies, and at the end of every frame the
// frame's time, with a digest of the game's state every few seconds of the
// run's clock and when the run ends (see replay_file.h).
//
// While it records, the device's automatic network answer is looked at once
// a frame, between frames, and pinned for the next one; a change is
// recorded like an input.

#include <memory>
#include <string>

#include "app/play/player_input.h"
#include "app/play/replay_file.h"
#include "platform/core/engine.h"

namespace tw {

class Settings;

// Seconds of the run's clock (unscaled, so a paused game is checked too) between two digests.
inline constexpr double kDigestSeconds = 5.0;

class ReplayRecorder : public FrameSystem, public InputListener {
 public:
  // Record `engine`'s run to `path`. Call once the platform is installed and
  // before the first frame: the header takes the settings, the store as it is
  // and `startScene`, and the random source is seeded from run.seed (or its
  // default) so the start is the same in a fresh process and in playback.
  // Null with one line in `error` when the file cannot be written or the run
  // cannot be replayed (ads.pacing = realtime).
  static ReplayRecorder* start(Engine& engine, const Settings& settings, int startScene, const std::string& path,
                               std::string& error);
  // The recorder of this engine, or nullptr.
  static ReplayRecorder* of(Engine& engine) { return engine.service<ReplayRecorder>(); }

  explicit ReplayRecorder(Engine& engine) : engine_(engine) {}

  void handed(const InputEvent& e) override;
  void endOfFrame() override;
  // The last digest and the end mark; later frames are not recorded, and
  // PlayerInput no longer tells the recorder anything (the engine shuts down
  // before it destroys its services).
  void finish();
  void shutdown() override { finish(); }

  const std::string& path() const { return writer_.path(); }
  std::uint64_t bytes() const { return writer_.size(); }

 private:
  void lookAtNetwork();

  Engine& engine_;
  ReplayWriter writer_;
  double nextDigest_ = 0.0;
  bool hasCanvas_ = false;
  float canvasX_ = 0.0f, canvasY_ = 0.0f;
  std::optional<bool> network_;
  bool finished_ = false;
  bool lastFrameChecked_ = false;
};

// The settings a playback leaves out: where the player's store is, how long
// the run was asked to be, what to write at its end, and the recording's own.
bool settingLeftOutOfPlayback(const std::string& key);

}  // namespace tw
