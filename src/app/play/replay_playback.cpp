/*
 * Drives an engine through a recording and judges whether it went the same way. The calls run in
 * order: open(), settingsInto() before the engine is made, begin(), then beforeFrame(), the
 * engine's frame and afterFrame() in turn until one returns false. The first reason to stop is
 * kept in end_, from which report() and exitCode() draw their answers.
 */
#include "app/play/replay_playback.h"

#include <ostream>

#include "app/play/player_input.h"
#include "app/play/replay_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"

namespace tw {

bool ReplayPlayback::open(const std::string& path, std::string& error) {
  path_ = path;
  if (!reader_.open(path, error)) return false;
  return true;
}

void ReplayPlayback::settingsInto(Settings& settings) const {
  for (const auto& [key, value] : header().settings)
    if (!settingLeftOutOfPlayback(key)) settings.set(key, value);
  // Set after the recorded values, so it wins over a store.path among them.
  settings.set("store.path", ":memory:");
}

// Keeps a pointer to the engine, which must outlive the playback. The store and the seed are set
// before the scene loads, so whatever loading reads or draws starts from the recorded state.
bool ReplayPlayback::begin(Engine& engine, std::string& error) {
  engine_ = &engine;
  const int scene = header().startScene;
  if (scene >= 0 && !engine.hasScene(scene)) {
    error = path_ + " starts in scene " + std::to_string(scene) + ", which this game no longer has";
    return false;
  }
  if (PreferenceStore* store = engine.service<PreferenceStore>())
    for (const auto& [key, value] : header().store) store->setInt(key, value);
  Random::seed(header().seed);
  ClassInfo::resetAllClassWide();
  if (scene >= 0) engine.loadScene(scene);
  PlayerInput::of(engine).setLive(false);
  return true;
}

bool ReplayPlayback::beforeFrame(double& seconds) {
  if (end_ != End::Playing) return false;
  // Tested before reading on: with until_ at 3, frames 1 to 3 play and the fourth call stops.
  if (until_ >= 0 && played_ >= until_) {
    end_ = End::Until;
    return false;
  }
  if (!reader_.next(frame_)) {
    // A recording cut short also counts as Recorded; report() tells the two apart by the reader's
    // status.
    end_ = reader_.status() == ReplayReader::Status::Damaged ? End::Damaged : End::Recorded;
    return false;
  }
  PlayerInput& input = PlayerInput::of(*engine_);
  for (const InputEvent& e : frame_.events) {
    std::string problem;
    if (!input.apply(e, problem)) {
      difference_ = problem;
      end_ = End::Differs;
      ++played_;  // the frame the input was meant for
      return false;
    }
  }
  seconds = frame_.seconds;
  return true;
}

bool ReplayPlayback::afterFrame() {
  // Counted before the comparison, so a difference is reported under this frame's number, the
  // first being 1.
  ++played_;
  if (!frame_.digest) return true;
  ++checks_;
  const std::string difference = differenceOf(*frame_.digest, digestOf(*engine_));
  if (difference.empty()) return true;
  difference_ = difference;
  end_ = End::Differs;
  return false;
}

std::string ReplayPlayback::report() const {
  const std::string name = "replay " + path_ + ": ";
  const std::string checked = std::to_string(checks_) + (checks_ == 1 ? " check" : " checks") + " matched";
  switch (end_) {
    case End::Differs: return name + "frame " + std::to_string(played_) + ": " + difference_;
    case End::Damaged: return name + "damaged: " + reader_.problem();
    case End::Until: return name + "stopped at frame " + std::to_string(played_) + " as asked; " + checked;
    case End::Recorded:
    case End::Playing: break;
  }
  // Reached only when the recording ran out or playback has not stopped.
  if (reader_.status() == ReplayReader::Status::Truncated)
    return name + "the recording stops after frame " + std::to_string(played_) +
           " (cut short); played to there, " + checked;
  return name + std::to_string(played_) + " frames played, " + checked;
}

// A recording cut short gives 0, like one that ended, if its checks matched.
int ReplayPlayback::exitCode() const {
  switch (end_) {
    case End::Differs: return 1;
    case End::Damaged: return 2;
    default: return 0;
  }
}

// begin() must have succeeded first, as both frame calls use the engine it stored.
int playHeadless(ReplayPlayback& playback, Engine& engine, std::ostream& out) {
  double seconds = 0.0;
  while (playback.beforeFrame(seconds)) {
    engine.frame(seconds);
    if (!playback.afterFrame()) break;
  }
  out << playback.report() << '\n';
  return playback.exitCode();
}

}  // namespace tw
