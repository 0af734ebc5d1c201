#pragma once
// The fixture game scene of survival: the hook fixture's raft, player, sea,
// launcher and HUD, with the vitals on the player, the inventory panel and
// water immersion over the sea. The player is a kinematic body, so tests and
// scenarios move it into the water and out by setting its position.

#include "platform/core/math.h"

namespace tw {
class Scene;

void buildSurvivalFixtureScene(Scene& scene);

namespace survivalfixture {
inline constexpr Vec3 kOnRaft{0.0f, 1.3f, -1.0f};
inline constexpr Vec3 kInWater{0.0f, -3.0f, 8.0f};
inline constexpr float kSeaSurface = -0.2f;
}  // namespace survivalfixture

}  // namespace tw
