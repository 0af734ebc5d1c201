/*
 * Creates the tagged capsule object and, when a view is asked for, hangs a camera under it.
 */
#include "scenes/content/player.h"

#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/physics/collider.h"

namespace tw {

GameObject& addPlayer(Scene& scene, const PlayerParams& params) {
  GameObject& player = scene.create("player", tags::kPlayer);
  player.setPosition(params.position);
  player.add<Collider>([](Collider& c) { c.shape = ColliderShape::Capsule; });
  if (params.view) {
    GameObject& eyes = player.addChild("player view");
    eyes.setPosition(params.eyes);
    // Aimed after being placed, since the direction to lookAt depends on where the eyes are.
    eyes.lookAt(params.lookAt);
    eyes.add<Camera>();
  }
  return player;
}

}  // namespace tw
