#pragma once
// The raft: a root object the hook never collides with, and its pieces,
// tagged "Raft", each a box collider drawn as planks.

#include <vector>

#include "platform/core/math.h"

namespace tw {
class GameObject;
class Scene;

struct RaftParams {
  // The centre of each piece; the deck of the default raft is at height 0.3.
  std::vector<Vec3> pieces = {{0.0f, 0.1f, 0.0f}, {0.0f, 0.1f, -4.0f}};
  Vec3 pieceSize{4.0f, 0.4f, 4.0f};
};

// The raft's root object. A raft without pieces is refused.
GameObject& addRaft(Scene& scene, const RaftParams& params);

}  // namespace tw
