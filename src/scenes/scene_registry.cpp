#include "scenes/scene_registry.h"

#include "platform/core/engine.h"
#include "scenes/game_scene.h"
#include "scenes/menu_scene.h"

namespace tw {

void registerScenes(Engine& engine) {
  engine.registerScene(kMenuScene, "menu", buildMenuScene);
  // A new game and a continued one are the same scene; the store makes the difference.
  engine.registerScene(kNewGameScene, "new game", buildGameScene);
  engine.registerScene(kContinueScene, "continue", buildGameScene);
}

}  // namespace tw
