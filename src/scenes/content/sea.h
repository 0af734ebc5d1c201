#pragma once
// The sea: its water volume (a trigger tagged "Water" whose top is the
// surface) and, when drawn, the waving surface the front end shows.

#include "platform/core/math.h"

namespace tw {
class GameObject;
class Scene;

struct SeaParams {
  float surface = -0.2f;  // the height of the water's surface
  // The water volume's horizontal centre (x, z) and its size; its top is at `surface`.
  Vec2 centre{0.0f, 20.0f};
  Vec3 size{80.0f, 60.0f, 80.0f};
  // Draw the surface, with waves of this height.
  bool drawn = false;
  float waveHeight = 0.08f;
};

// The water volume.
GameObject& addSea(Scene& scene, const SeaParams& params);

}  // namespace tw
