#include "scenes/scene_registry.h"

#include "platform/core/engine.h"
#include "scenes/fishing_scene.h"
#include "scenes/frontend_demo_scene.h"
#include "scenes/hook_fixture_scene.h"
#include "scenes/runner_test_scene.h"

namespace tw {

void registerScenes(Engine& engine) {
  engine.registerScene(kRunnerTestScene, "runner-test", buildRunnerTestScene);
  engine.registerScene(kHookFixtureScene, "hook-fixture", buildHookFixtureScene);
  engine.registerScene(kFrontendDemoScene, "frontend-demo", buildFrontendDemoScene);
  engine.registerScene(kFishingScene, "fishing", buildFishingScene);
}

}  // namespace tw
