#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace tw {
Engine::Engine(EngineConfig config) : config_(config), scene_(std::make_unique<Scene>()), previous_(current_) {
  current_ = this;
  ObjectRef::slots_ = &scene_->handleSlots();
}

Engine::~Engine() {
  shutdown();
  scene_->clear();
  scheduler_.clear();
  otherServices_.clear();
  while (!systems_.empty()) systems_.pop_back();
  current_ = previous_;
  ObjectRef::slots_ = previous_ ? &previous_->scene_->handleSlots() : nullptr;
}

// By index: a handler may add a system (physics on first use), which then takes part from the next phase on.
template <class F>
void Engine::forEachSystem(F&& f) {
  for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}

std::vector<const FrameSystem*> Engine::systems() const {
  std::vector<const FrameSystem*> out;
  for (const auto& s : systems_) out.push_back(s.get());
  return out;
}

void Engine::registerScene(int index, std::string name, std::function<void(Scene&)> build) {
  scenes_[index] = SceneEntry{std::move(name), std::move(build)};
}

std::vector<int> Engine::sceneIndices() const {
  std::vector<int> out;
  for (const auto& [index, entry] : scenes_) out.push_back(index);
  return out;
}

void Engine::loadScene(int index) {
  if (!scenes_.count(index)) {
    std::string known;
    for (int i : sceneIndices()) known += (known.empty() ? "" : ", ") + std::to_string(i);
    Log::error("cannot load scene " + std::to_string(index) + ": no scene has that index (scenes: " +
               (known.empty() ? "none" : known) + ")");
    return;
  }
  pendingScene_ = index;
}

void Engine::loadScene(std::string_view name) {
  for (auto& [index, entry] : scenes_)
    if (entry.name == name) {
      pendingScene_ = index;
      return;
    }
  Log::error("cannot load scene \"" + std::string(name) + "\": no scene has that name");
}

void Engine::setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

// One frame, in this order:
//   1. carry SDK events over to the main thread and run their handlers
//   2. input: keys down this frame, pointer, UI presses, releases and clicks
//   3. fixed steps of 0.02 s of game time: physics ticks, physics step, contact and trigger callbacks
//   4. creation steps not yet run, then the frame tick of every enabled component on an active object
//   5. delayed and repeating calls that are due, then timed tasks that are due
//   6. end of frame: deferred destructions, scene load, store flush
//   7. draw (window mode only)
// The time scale is applied here and only here. A refused scene is never
// started: its frames do nothing but carry out a scene load asked for meanwhile.
void Engine::frame(double realSeconds) {
  if (scene_->refused()) {
    loadPendingScene();
    return;
  }
  ++frame_;
  unscaledDelta_ = static_cast<float>(realSeconds);
  frameSeconds_ = realSeconds;
  unscaledTime_ += realSeconds;
  const double scaled = realSeconds * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;

  // 1.
  forEachSystem([&](FrameSystem& s) { s.carryEvents(); });

  // 2.
  input_.beginFrame();
  forEachSystem([&](FrameSystem& s) { s.readInput(input_); });

  // 3. A small tolerance keeps 0.02 s frames from losing a step to rounding.
  fixedAccumulator_ += scaled;
  int steps = 0;
  while (fixedAccumulator_ >= fixedDeltaTime_ - 1e-9 && steps < config_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
    inFixedStep_ = true;
    scene_->runFixedUpdates();
    forEachSystem([&](FrameSystem& s) { s.fixedStep(fixedDeltaTime_); });
    inFixedStep_ = false;
    forEachSystem([&](FrameSystem& s) { s.afterFixedStep(); });
  }
  // Time the cap could not catch up on is dropped rather than piling up.
  if (steps == config_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, double(fixedDeltaTime_));

  // 4.
  scene_->runStarts();
  scene_->runUpdates();

  // 5.
  scheduler_.runDue(time_, frame_);

  // 6. Destruction comes before the load so that onDestroy sees the old scene whole.
  scene_->flushDestroyed(time_);
  loadPendingScene();
  forEachSystem([&](FrameSystem& s) { s.endOfFrame(); });

  // 7.
  if (!scene_->refused()) forEachSystem([&](FrameSystem& s) { s.draw(); });
}

void Engine::loadPendingScene() {
  if (pendingScene_ < 0) return;
  const int index = pendingScene_;
  pendingScene_ = -1;
  activeScene_ = index;
  const SceneEntry& entry = scenes_[index];
  scene_->replaceContent(entry.name, entry.build);
}

void Engine::runFrames(int count) {
  for (int i = 0; i < count; ++i) frame(config_.frameTime);
}

void Engine::runSeconds(double seconds) {
  const double end = unscaledTime_ + seconds - 1e-9;
  // A refused scene's frames take no time; stop rather than wait for it forever.
  while (unscaledTime_ < end && !(scene_->refused() && pendingScene_ < 0)) frame(config_.frameTime);
}

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  forEachSystem([&](FrameSystem& s) { s.shutdown(); });
}

}  // namespace tw
