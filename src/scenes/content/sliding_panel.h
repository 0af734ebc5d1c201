#pragma once
// A panel that slides in from one side of the screen whenever it is enabled
// (UI_SlideIn), with an optional tab bar along its top: a button per tab and
// a highlight per tab, of which InventoryPressed shows the selected one. The
// inventory panel's contents go under `panel`.

#include <string>
#include <vector>

#include "game/presentation/ui_slidein.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class InventoryPressed;
class Scene;

struct SlidingPanelParams {
  std::string name = "inventory panel";
  ObjectRef parent;  // none: a top-level element
  SlideType from = SlideType::FromBottom;
  float smooth = 0.2f;  // the share of the smooth step closed every frame
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};  // where the panel rests (anchored position)
  Vec2 size{900.0f, 520.0f};
  std::vector<std::string> tabs;  // tab labels, left to right; none: no tab bar
  int selectedTab = 0;
};

struct SlidingPanel {
  ObjectRef panel;
  Ref<UI_SlideIn> slideIn;
  Ref<InventoryPressed> tabBar;  // none without tabs
  std::vector<Ref<Button>> tabButtons;
};

SlidingPanel addSlidingPanel(Scene& scene, const SlidingPanelParams& params);

}  // namespace tw
