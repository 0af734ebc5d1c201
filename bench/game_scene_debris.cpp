// The game scene with N more pieces of debris afloat in front of the raft
// (BM_GameSceneFrame/N) beside the bare physics step of the same scene
// (BM_GameScenePhysicsStep/N), at 0.02 s frames so that each frame runs
// exactly one physics step: the engine's and game's share of a frame is the
// frame minus the step, and the cost must grow linearly with N. The scene as
// the bot plays it is bench/real_game.cpp.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/hook/collisionobjectignore.h"
#include "game/state/tags.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/install/install_platform.h"
#include "platform/physics/physics_world.h"
#include "scenes/content/debris.h"
#include "scenes/scene_registry.h"

namespace {

using namespace tw;

// A new game's scene, as the menu's start button opens it, with the store in memory.
std::unique_ptr<Engine> newGame(double frameTime) {
  Log::setEcho(false);
  Random::seed(7);
  auto engine = std::make_unique<Engine>(EngineConfig{frameTime, 8});
  installPlatform(*engine);
  engine->add(std::make_unique<PreferenceStore>(":memory:"));
  Device::of(*engine).setNetworkMode(NetworkMode::Online);
  registerScenes(*engine);
  engine->loadScene(kNewGameScene);
  engine->runFrames(2);
  return engine;
}

// `count` pieces on a grid upstream of the raft; at 0.2 units a second they stay in play throughout.
std::unique_ptr<Engine> gameWithDebris(int count) {
  auto engine = newGame(0.02);
  Scene& scene = engine->scene();
  const int columns = 40;
  for (int i = 0; i < count; ++i) {
    const Template& t = *debrisTemplate(tags::kCatchable[i % tags::kCatchable.size()]);
    scene.instantiate(t, Vec3(-35.0f + 1.75f * (i % columns), 0.5f, 14.0f + 1.75f * (i / columns)), t.rotation);
  }
  engine->runFrames(100);  // settled on the water
  return engine;
}

void BM_GameSceneFrame(benchmark::State& state) {
  auto engine = gameWithDebris(static_cast<int>(state.range(0)));
  for (auto _ : state) engine->runFrames(1);
  state.counters["debris"] = static_cast<double>(engine->scene().findComponents<collisionobjectignore>().size());
}

void BM_GameScenePhysicsStep(benchmark::State& state) {
  auto engine = gameWithDebris(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = PhysicsWorld::current();
  for (auto _ : state) {
    physics.fixedStep(0.02f);
    physics.afterFixedStep();
  }
}

// A fixed number of frames (10 s of game time) for every count, so each sees the same stretch of play.
BENCHMARK(BM_GameSceneFrame)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Arg(2000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScenePhysicsStep)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Arg(2000)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
