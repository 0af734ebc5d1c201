// One frame of the hook fixture scene with 10, 100 and 1,000 drifting debris
// objects (each searching its ignored tags and drifting every frame, each
// floating every physics step) and a hook in flight, next to the bare physics
// step of the same scene. Frames are 0.02 s, so each runs exactly one physics
// step: the engine and game cost of a frame is BM_HookFrame minus BM_PhysicsStep.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/hook/collideandgetobjectback.h"
#include "game/hook/collisionobjectignore.h"
#include "game/hook/instantiatehook.h"
#include "game/hook/objectspawn.h"
#include "game/state/tags.h"
#include "platform/install/install_platform.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/preference_store.h"
#include "platform/physics/physics_world.h"
#include "support/scenes/hook_fixture_scene.h"
#include "support/scenes/fixture_scenes.h"

namespace {

using namespace tw;

// The fixture scene without its spawner, with `count` pieces of debris spread over
// the sea in front of the raft, held long enough to settle on the water.
std::unique_ptr<Engine> sceneWithDebris(int count) {
  Log::setEcho(false);
  auto engine = std::make_unique<Engine>(EngineConfig{0.02, 8});
  installPlatform(*engine);
  engine->add(std::make_unique<PreferenceStore>(":memory:"));
  registerFixtureScenes(*engine);
  engine->loadScene(kHookFixtureScene);
  engine->runFrames(1);
  Scene& scene = engine->scene();
  scene.destroy(scene.findComponent<objectspawn>()->gameObject());
  const int columns = 40;
  for (int i = 0; i < count; ++i) {
    const Template& t = *debrisTemplate(tags::kCatchable[i % tags::kCatchable.size()]);
    const Vec3 at(-35.0f + 1.75f * (i % columns), -0.5f, 20.0f + 1.75f * (i / columns));
    scene.instantiate(t, at, t.rotation);
  }
  engine->runFrames(100);
  return engine;
}

// Keeps a hook in the air: a full-force throw whenever none is out.
void keepHookOut(Scene& scene) {
  if (scene.anyComponent<Collideandgetobjectback>()) return;
  InstantiateHook& launcher = *scene.findComponent<InstantiateHook>();
  launcher.ForceBar->fillAmount = 1.0f;
  launcher.UpForceApply();
}

void BM_HookFrame(benchmark::State& state) {
  auto engine = sceneWithDebris(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    keepHookOut(engine->scene());
    engine->runFrames(1);
  }
  state.counters["debris"] = static_cast<double>(engine->scene().findComponents<collisionobjectignore>().size());
}

void BM_PhysicsStep(benchmark::State& state) {
  auto engine = sceneWithDebris(static_cast<int>(state.range(0)));
  keepHookOut(engine->scene());
  engine->runFrames(1);
  PhysicsWorld& physics = PhysicsWorld::current();
  for (auto _ : state) {
    physics.fixedStep(0.02f);
    physics.afterFixedStep();
  }
}

// A fixed number of frames (20 s of game time), so the debris stays in play throughout.
BENCHMARK(BM_HookFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
