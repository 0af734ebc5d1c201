#pragma once
// The vitals panel: the health, thirst and hunger gauges with their warning
// labels, and the failure panel with its restart and back-to-menu buttons,
// bound to the inventory panel's handlers. The PlayerHealth that drives them
// is attached to the player object passed in.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class Image;
class MenuInventory;
class PlayerHealth;
class Scene;

struct VitalsParams {
  ObjectRef player{};                   // carries the vitals: tagged "Player", with a collider
  ObjectRef gunPlane{};                 // never collides with the player; none is fine
  float startingHealth = 100.0f;        // what a full health gauge stands for
  std::vector<ObjectRef> whenFailed{};  // HUD objects hidden on failure
  Ref<MenuInventory> controls{};        // restart and back to menu; the buttons do nothing without it
  Vec2 canvas{1280.0f, 720.0f};
};

struct VitalsPanel {
  Ref<PlayerHealth> health;
  ObjectRef panel;
  Ref<Image> healthGauge, thirstGauge, hungerGauge;
  ObjectRef failedPanel;
  Ref<Button> restartButton, menuButton;  // on the failure panel
};

// A scene without a player to carry the vitals is refused.
VitalsPanel addVitals(Scene& scene, const VitalsParams& params);

}  // namespace tw
