#include "scenes/scene_registry.h"

#include "platform/core/engine.h"
#include "scenes/content/flow.h"
#include "scenes/fishing_scene.h"
#include "scenes/menu_scene.h"

namespace tw {
namespace {

// Until the game's own scenes exist, both play the fishing scene.
void buildGameScene(Scene& scene) {
  buildFishingScene(scene);
  addDeviceTuning(scene, {});
}

}  // namespace

void registerScenes(Engine& engine) {
  engine.registerScene(kMenuScene, "menu", buildMenuScene);
  engine.registerScene(kNewGameScene, "new game", buildGameScene);
  engine.registerScene(kContinueScene, "continue", buildGameScene);
}

}  // namespace tw
