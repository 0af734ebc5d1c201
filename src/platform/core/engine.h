#pragma once
// The engine: one scene, game time, the scheduler, input, registered scenes
// and the systems (physics, UI, device services, SDK queues) that take part
// in the frame. Engine::frame is the one place the frame order is written.
//
// One engine is current at a time (the newest alive); the static facades
// (Time, handles, Scene::current) read it. Tests create one per test.

#include <atomic>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"

namespace tw {

// A system taking part in the frame. Each phase runs every system in the
// order they were added.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Step 1: carry events raised on other threads over to the main thread.
  virtual void carryEvents() {}
  // Step 2: input (UI presses, releases and clicks).
  virtual void readInput(Input&) {}
  // Step 3: one physics step of dt seconds, after the components' physics ticks.
  virtual void fixedStep(float) {}
  // Step 3: callbacks of that step.
  virtual void afterFixedStep() {}
  // Step 6: after destructions and the scene load (the store flushes here).
  virtual void endOfFrame() {}
  // Step 7: draw (window mode only).
  virtual void draw() {}
  // The application is quitting.
  virtual void shutdown() {}
};

struct EngineConfig {
  double frameTime = 1.0 / 60.0;  // the fixed frame time of headless runs
  int maxFixedStepsPerFrame = 8;  // a long frame never runs more physics steps than this
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine made last and not yet gone. Inline: components ask on every
  // frame (handles, time, services).
  static Engine& current() {
    assert(current_ && "no engine is running");
    return *current_;
  }
  static bool hasCurrent() { return current_ != nullptr; }

  Scene& scene() { return *scene_; }
  Scheduler& scheduler() { return scheduler_; }
  Input& input() { return input_; }
  const EngineConfig& config() const { return config_; }

  // ---- systems and services ----
  // Add a system/service; owned by the engine, reachable by its type.
  template <class T>
  T& add(std::unique_ptr<T> service);
  // The service of this type, or nullptr.
  template <class T>
  T* service() const;
  // Every frame system, in the order each phase runs them.
  std::vector<const FrameSystem*> systems() const;
  // The service of this type, which must have been added (installPlatform adds the platform's).
  template <class T>
  T& installed() const;

  // ---- scenes ----
  void registerScene(int index, std::string name, std::function<void(Scene&)> build);
  // Load at the end of this frame; an unknown index or name logs one error and changes nothing.
  void loadScene(int index);
  void loadScene(std::string_view name);
  bool hasScene(int index) const { return scenes_.count(index) != 0; }
  int activeSceneIndex() const { return activeScene_; }
  // Every registered index, lowest first.
  std::vector<int> sceneIndices() const;
  bool sceneLoadPending() const { return pendingScene_ >= 0; }

  // ---- time ----
  void setTimeScale(float scale);
  float timeScale() const { return timeScale_; }
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  // The real seconds this frame was given, exactly (a replay keeps them).
  double frameSeconds() const { return frameSeconds_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  long frameCount() const { return frame_; }

  // ---- running ----
  // One frame of `realSeconds` of real time. While the scene is refused
  // (Scene::refused) nothing runs on it: only a pending scene load happens.
  void frame(double realSeconds);
  // Frames at the configured frame time.
  void runFrames(int count);
  // Frames at the configured frame time until `seconds` of real time have passed.
  void runSeconds(double seconds);
  // Quitting: every system's shutdown (the store writes out).
  void shutdown();
  // Ask the front end to quit (application quit).
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  template <class F>
  void forEachSystem(F&& f);
  void loadPendingScene();

  EngineConfig config_;
  std::unique_ptr<Scene> scene_;
  Scheduler scheduler_;
  Input input_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  std::vector<std::shared_ptr<void>> otherServices_;
  std::unordered_map<std::type_index, void*> services_;
  // Changes with every service added, and differs between engines, so that a
  // lookup remembered for one version is never taken for another engine's.
  static inline std::atomic<std::uint64_t> versions_{0};
  std::uint64_t servicesVersion_ = ++versions_;
  struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
  };
  std::map<int, SceneEntry> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  float timeScale_ = 1.0f;
  float deltaTime_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  double frameSeconds_ = 0.0;
  float fixedDeltaTime_ = 0.02f;
  double fixedAccumulator_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  long frame_ = 0;
  bool inFixedStep_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  Engine* previous_ = nullptr;
  static inline Engine* current_ = nullptr;
};

template <class T>
T& Engine::add(std::unique_ptr<T> service) {
  T& ref = *service;
  services_[std::type_index(typeid(T))] = &ref;
  servicesVersion_ = ++versions_;
  if constexpr (std::is_base_of_v<FrameSystem, T>) {
    systems_.push_back(std::move(service));
  } else {
    otherServices_.push_back(std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); }));
  }
  return ref;
}

template <class T>
T* Engine::service() const {
  // Looked up often (the store on every read): the last answer per type and thread is kept.
  struct Last {
    std::uint64_t version = 0;
    T* service = nullptr;
  };
  static thread_local Last last;
  if (last.version == servicesVersion_) return last.service;
  auto it = services_.find(std::type_index(typeid(T)));
  last = {servicesVersion_, it == services_.end() ? nullptr : static_cast<T*>(it->second)};
  return last.service;
}

template <class T>
T& Engine::installed() const {
  T* s = service<T>();
  assert(s && "a platform system is missing: was installPlatform called on this engine?");
  return *s;
}

}  // namespace tw
