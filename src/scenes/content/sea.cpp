/*
 * Adds the water's trigger box and, on request, a separate drawn surface at the same height; only
 * the box is returned.
 */
#include "scenes/content/sea.h"

#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/sea.h"
#include "scenes/content/content.h"

namespace tw {

GameObject& addSea(Scene& scene, const SeaParams& params) {
  // Lowered by half its height to put the top at the surface: -0.2 - 30 = -30.2 by default.
  const Vec3 centre(params.centre.x, params.surface - params.size.y * 0.5f, params.centre.y);
  GameObject& water = addBox(scene, "sea", tags::kWater, centre, params.size, true);
  if (params.drawn) {
    GameObject& surface = scene.create("sea surface");
    surface.setPosition(Vec3(0.0f, params.surface, 0.0f));
    surface.add<Sea>([&](Sea& s) { s.waveHeight = params.waveHeight; });
  }
  return water;
}

}  // namespace tw
