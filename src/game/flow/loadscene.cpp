/*
 * Advances to the scene whose index follows the active one, asking the engine first whether that
 * index exists so that no load past the end is requested.
 */
#include "game/flow/loadscene.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tw {

void LoadScene::describe(ClassBuilder<LoadScene>& b) { b.method("Nextbutton", &LoadScene::Nextbutton); }

void LoadScene::Nextbutton() {
  Engine& engine = Engine::current();
  const int next = engine.activeSceneIndex() + 1;
  if (!engine.hasScene(next)) {
    Log::warning("next scene: scene " + std::to_string(engine.activeSceneIndex()) +
                 " is the last one; staying");
    return;
  }
  engine.loadScene(next);
}

}  // namespace tw
