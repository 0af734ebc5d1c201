#include "scenes/scene_registry.h"

#include "platform/core/engine.h"
#include "scenes/fishing_scene.h"

namespace tw {

void registerScenes(Engine& engine) { engine.registerScene(kFishingScene, "fishing", buildFishingScene); }

}  // namespace tw
