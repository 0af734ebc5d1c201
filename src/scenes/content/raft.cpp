/*
 * Creates a root object and hangs the pieces under it, each a tagged box with a look and a rim.
 */
#include "scenes/content/raft.h"

#include "game/hook/collisionignore.h"
#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "scenes/content/content.h"

namespace tw {

GameObject& addRaft(Scene& scene, const RaftParams& params) {
  GameObject& raft = scene.create("raft");
  raft.add<CollisionIgnore>();
  if (params.pieces.empty()) scene.refuse(raft, "pieces", "a raft needs at least one piece");
  // Each point is a centre: with y 0.1 and a height of 0.4 the top is at 0.1 + 0.2 = 0.3.
  for (const Vec3& at : params.pieces) {
    GameObject& piece = addBox(scene, "raft piece", tags::kRaft, at, params.pieceSize, false);
    addLook(piece, ShapeKind::Box, Vec3(0.55f, 0.38f, 0.22f));
    addRim(piece, params.pieceSize);
    piece.setParent(&raft);
  }
  return raft;
}

}  // namespace tw
