/*
 * Puts the menu scene together from shared content, creating the ads object inactive and ahead of
 * the startup gate, because the gate is handed a reference to it.
 */
#include "scenes/menu_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "scenes/content/ads.h"
#include "scenes/content/flow.h"
#include "scenes/content/sea.h"

namespace tw {

void buildMenuScene(Scene& scene) {
  addSea(scene, {.drawn = true});
  GameObject& view = scene.create("menu camera");
  view.add<Camera>();
  view.setPosition(Vec3(0.0f, 3.0f, -6.0f));
  view.lookAt(Vec3(0.0f, 0.0f, 20.0f));
  GameObject& ads = addAds(scene, {.active = false});
  addMainMenu(scene, {});
  addStartupGate(scene, {.ads = ads.ref()});
  addDeviceTuning(scene, {});
}

}  // namespace tw
