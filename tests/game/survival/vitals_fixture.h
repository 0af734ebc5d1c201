#pragma once
// A small vitals scene: the player (tag "Player", capsule collider), a gun
// plane it must never collide with, the vitals panel with the PlayerHealth on
// the player, and two HUD objects hidden on failure.

#include "game/survival/playerhealth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "scenes/content/vitals.h"

namespace tw::test {

inline PlayerHealth& buildVitals(Scene& scene, float startingHealth = 100.0f) {
  GameObject& plane = scene.create("gun plane");
  plane.add<Collider>();
  GameObject& player = scene.create("player", "Player");
  player.add<Collider>([](Collider& c) { c.shape = ColliderShape::Capsule; });
  const VitalsPanel vitals =
      addVitals(scene, {.player = player.ref(),
                        .gunPlane = plane.ref(),
                        .startingHealth = startingHealth,
                        .whenFailed = {scene.create("throw button").ref(), scene.create("inventory button").ref()}});
  return *vitals.health;
}

// Whether the object a reference names is active.
template <class R>
bool shown(const R& ref) {
  if constexpr (requires { ref.object(); }) {
    GameObject* o = ref.object().get();
    return o && o->activeInHierarchy();
  } else {
    GameObject* o = ref.get();
    return o && o->activeInHierarchy();
  }
}

}  // namespace tw::test
