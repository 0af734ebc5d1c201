#pragma once
// The player standing on the raft: an object tagged "Player" with a capsule
// collider, and optionally the player's view (the scene's camera).

#include "platform/core/math.h"

namespace tw {
class GameObject;
class Scene;

struct PlayerParams {
  Vec3 position{0.0f, 1.3f, -1.0f};
  // The view: a camera child of the player at `eyes` (world), looking at `lookAt`.
  bool view = false;
  Vec3 eyes{1.6f, 3.2f, -4.0f};
  Vec3 lookAt{0.0f, 0.0f, 8.0f};
};

GameObject& addPlayer(Scene& scene, const PlayerParams& params);

}  // namespace tw
