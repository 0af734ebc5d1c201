#pragma once
// A small vitals scene: the player (tag "Player", capsule collider) with its
// PlayerHealth, a gun plane it must never collide with, the three gauges and
// warning labels, two HUD objects hidden on failure and the failure panel.

#include <string>

#include "game/survival/playerhealth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tw::test {

inline PlayerHealth& buildVitals(Scene& scene, float startingHealth = 100.0f) {
  auto gauge = [&](const char* name) { return Ref<Image>(&scene.create(name).add<Image>()); };
  auto label = [&](const char* name, const char* text) {
    return Ref<Text>(&scene.create(name).add<Text>([&](Text& t) { t.text = text; }));
  };
  GameObject& plane = scene.create("gun plane");
  plane.add<Collider>();
  GameObject& failedPanel = scene.create("failed panel");
  GameObject& player = scene.create("player", "Player");
  player.add<Collider>([](Collider& c) { c.shape = ColliderShape::Capsule; });
  return player.add<PlayerHealth>([&](PlayerHealth& h) {
    h.startingHealth = startingHealth;
    h.healthSlider = gauge("health gauge");
    h.ThirstObject = gauge("thirst gauge");
    h.HungerObject = gauge("hunger gauge");
    h.Refillmsghealth = label("health warning", "Low health");
    h.refillmsghunger = label("hunger warning", "Eat something");
    h.refillmsgthirst = label("thirst warning", "Drink something");
    h.whenFailed = {scene.create("throw button").ref(), scene.create("inventory button").ref()};
    h.failedob = failedPanel.ref();
    h.ignoregunplane = plane.ref();
  });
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
