#include "app/play/replay_recorder.h"

#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"

namespace tw {

bool settingLeftOutOfPlayback(const std::string& key) {
  return key == "store.path" || key == "run.frames" || key == "run.seconds" || key == "run.screenshot" ||
         key == "run.scene" || key.rfind("replay.", 0) == 0 || key.rfind("autoplay.", 0) == 0;
}

ReplayRecorder* ReplayRecorder::start(Engine& engine, const Settings& settings, int startScene,
                                      const std::string& path, std::string& error) {
  if (settings.getString("ads.pacing", "frame") == "realtime") {
    error = "cannot record with ads.pacing = realtime: the ad networks then run on the machine's clock";
    return nullptr;
  }
  ReplayHeader header;
  header.version = gameVersion();
  header.seed = settings.has("run.seed") ? std::uint64_t(settings.getInt64("run.seed", 0)) : Random::kDefaultSeed;
  for (const std::string& key : settings.keys()) header.settings.emplace_back(key, settings.textOf(key));
  // The machine's memory is read by the game: a replay on another machine must see the same.
  if (!settings.has("device.memory_mb"))
    header.settings.emplace_back("device.memory_mb", std::to_string(Device::of(engine).systemMemoryMB()));
  header.startScene = startScene;
  if (const PreferenceStore* store = engine.service<PreferenceStore>()) header.store = store->entries();

  auto recorder = std::make_unique<ReplayRecorder>(engine);
  if (!recorder->writer_.open(path, header, error)) return nullptr;
  Random::seed(header.seed);
  ClassInfo::resetAllClassWide();
  ReplayRecorder& r = engine.add(std::move(recorder));
  PlayerInput::of(engine).setListener(&r);
  r.lookAtNetwork();
  return &r;
}

void ReplayRecorder::handed(const InputEvent& e) {
  if (finished_) return;
  // The window reports the canvas every turn; setting it again changes nothing.
  if (e.kind == InputKind::Canvas) {
    if (hasCanvas_ && e.x == canvasX_ && e.y == canvasY_) return;
    hasCanvas_ = true;
    canvasX_ = e.x;
    canvasY_ = e.y;
  }
  if (e.kind == InputKind::Network) network_ = e.i[0] != 0;
  writer_.event(e);
}

// Between frames, so every read of the next frame agrees; a change is recorded
// (and applied, through PlayerInput, as a replay will apply it).
void ReplayRecorder::lookAtNetwork() {
  Device& device = Device::of(engine_);
  if (device.networkMode() != NetworkMode::Auto) return;
  const bool reachable = device.lookAtInterfaces();
  if (network_ && *network_ == reachable && device.pinnedNetworkAnswer()) return;
  InputEvent e{InputKind::Network};
  e.i[0] = reachable ? 1 : 0;
  std::string problem;
  PlayerInput::of(engine_).apply(e, problem);
}

void ReplayRecorder::endOfFrame() {
  if (finished_) return;
  if (engine_.unscaledTime() + 1e-9 >= nextDigest_) {
    const StateDigest d = digestOf(engine_);
    writer_.frame(engine_.frameSeconds(), &d);
    nextDigest_ = engine_.unscaledTime() + kDigestSeconds;
    lastFrameChecked_ = true;
  } else {
    writer_.frame(engine_.frameSeconds());
    lastFrameChecked_ = false;
  }
  lookAtNetwork();
}

void ReplayRecorder::finish() {
  if (finished_) return;
  finished_ = true;
  // Where the run ended is checked too, unless input came after its last
  // frame (a scenario's last line): the state then holds what no frame played.
  if (!lastFrameChecked_ && engine_.frameCount() > 0 && !writer_.hasPendingInput()) writer_.digest(digestOf(engine_));
  writer_.finish();
  if (PlayerInput* input = engine_.service<PlayerInput>()) input->setListener(nullptr);
  Device::of(engine_).pinNetworkAnswer(std::nullopt);
}

}  // namespace tw
