/*
 * Moves its object around the target by advancing an angle each frame and recomputing the position
 * from it, leaving the object where it is while there is no target.
 */
#include "platform/addons/orbit_camera.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace tw {

void OrbitCamera::describe(ClassBuilder<OrbitCamera>& b) {
  b.field("target", &OrbitCamera::target)
      .field("distance", &OrbitCamera::distance)
      .field("height", &OrbitCamera::height)
      .field("degreesPerSecond", &OrbitCamera::degreesPerSecond)
      .field("angle", &OrbitCamera::angle);
}

// Placed at once, so the first frame drawn through it already looks at the target.
void OrbitCamera::onEnable() { place(); }

void OrbitCamera::update() {
  angle = std::fmod(angle + degreesPerSecond * Time::unscaledDeltaTime(), 360.0f);
  place();
}

void OrbitCamera::place() {
  GameObject* t = target.get();
  if (!t) return;
  const float a = glm::radians(angle);
  const Vec3 centre = t->position();
  // With the defaults, angle 0 gives an offset of (0, 6, -12) and angle 90 gives (-12, 6, 0).
  gameObject().setPosition(centre + Vec3(-std::sin(a) * distance, height, -std::cos(a) * distance));
  gameObject().lookAt(centre);
}

}  // namespace tw
