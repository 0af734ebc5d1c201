/*
 * Assembles raft, player, HUD, launcher, sea, inventory, immersion and vitals into one scene.
 * Handles returned by the HUD and inventory builders feed the later ones, so those two must
 * precede their users.
 */
#include "support/scenes/survival_fixture_scene.h"

#include <vector>

#include "game/inventory/menuinventory.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "scenes/content/hook_hud.h"
#include "scenes/content/inventory.h"
#include "scenes/content/launcher.h"
#include "scenes/content/player.h"
#include "scenes/content/raft.h"
#include "scenes/content/sea.h"
#include "scenes/content/vitals.h"
#include "scenes/content/water.h"

namespace tw {

using namespace survivalfixture;

void buildSurvivalFixtureScene(Scene& scene) {
  GameObject& raft = addRaft(scene, {});
  GameObject& player = addPlayer(scene, {.position = kOnRaft});
  player.add<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
  const HookHud hud = addHookHud(scene, {});
  addLauncher(scene, {.raft = raft.ref(), .forceBar = hud.forceBar, .throwButton = hud.throwButton});
  // The sea and the immersion below share one surface height; kInWater lies 2.8 units under it,
  // kOnRaft 1.5 above.
  addSea(scene, {.surface = kSeaSurface});
  const InventoryPanel inventory = addInventory(scene, {});
  addWaterImmersion(scene, {.surface = kSeaSurface, .weapons = {inventory.hammerButton, inventory.spearButton}});
  // A copy, so adding the HUD panel leaves the inventory's own list unchanged.
  std::vector<ObjectRef> hidden = inventory.controls;
  hidden.push_back(hud.panel);
  addVitals(scene, {.player = player.ref(), .whenFailed = hidden, .controls = inventory.inventory});
}

}  // namespace tw
