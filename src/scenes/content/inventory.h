#pragma once
// The inventory panel of the game screen: the inventory button (which the
// hammer hint animates) opening the inventory window (sliding in, with a tab
// for the items and one for the free resources), the window's entries
// (thirteen counters, the hammer and spear recipes, the two conversions, the
// three consumables, each with its button bound), the busy, done and message
// indicators, the hammer hint and the spear hint with the recipe each shows
// alone, the hammer and spear tool buttons, and the pause button with its
// pause panel (resume, settings, restart, menu).
//
// Opening the window holds the thirst and hunger drain and closing it lets it
// run again; closing also puts the hints away and brings back the full
// inventory after a hint.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class MenuInventory;
class Scene;

struct InventoryParams {
  // The tool buttons; made here (on the HUD) when none are given.
  Ref<Button> hammerButton{}, spearButton{};
  // Other panels' controls bound to the panel's restart, back-to-menu and next handlers.
  std::vector<Ref<Button>> restartButtons{}, menuButtons{}, nextButtons{};
  Vec2 canvas{1280.0f, 720.0f};
};

struct InventoryPanel {
  Ref<MenuInventory> inventory;
  ObjectRef panel;
  Ref<Button> openButton;  // the inventory button
  ObjectRef window;
  Ref<Button> closeButton;
  // The window's tabs: items, then free resources (the page the reward buttons go on).
  std::vector<Ref<Button>> tabButtons;
  ObjectRef freeResources;
  Ref<Button> hammerButton, spearButton;
  Ref<Button> pauseButton;
  ObjectRef pausePanel;
  Ref<Button> settingsButton;  // on the pause panel: the player's settings screen
  Ref<Button> resumeButton;
  // The hints, the recipes each shows alone, and the entries a hint hides.
  ObjectRef hammerHint, spearHint, hintedHammer, hintedSpear;
  std::vector<ObjectRef> entries;
  // The controls on the game screen (inventory, pause and tool buttons), for hiding on failure.
  std::vector<ObjectRef> controls;
};

InventoryPanel addInventory(Scene& scene, const InventoryParams& params);

}  // namespace tw
