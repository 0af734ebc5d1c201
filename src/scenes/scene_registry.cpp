#include "scenes/scene_registry.h"

#include "platform/core/engine.h"
#include "scenes/runner_test_scene.h"

namespace tw {

void registerScenes(Engine& engine) {
  engine.registerScene(kRunnerTestScene, "runner-test", buildRunnerTestScene);
}

}  // namespace tw
