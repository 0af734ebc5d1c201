/*
 * Builds the panel with its slide-in and, if there are tab labels, a bar of tab buttons above it.
 * The buttons, the highlights and the indices passed to InventoryPressed all follow the order of
 * params.tabs, so one number means the same tab throughout. A click goes from the button's
 * listener to pressget on the bar.
 */
#include "scenes/content/sliding_panel.h"

#include "game/presentation/inventorypressed.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tw {
namespace {
constexpr float kTabHeight = 48.0f;
}

SlidingPanel addSlidingPanel(Scene& scene, const SlidingPanelParams& params) {
  SlidingPanel out;
  GameObject* parent = params.parent.get();
  GameObject& panel = parent ? parent->addChild(params.name) : scene.create(params.name);
  out.panel = panel.ref();
  panel.add<RectTransform>([&](RectTransform& r) {
    r.anchor = params.anchor;
    r.anchoredPosition = params.position;
    r.size = params.size;
  });
  panel.add<Image>([](Image& i) { i.sprite = "panel"; });
  out.slideIn = &panel.add<UI_SlideIn>([&](UI_SlideIn& s) {
    s.slideType = params.from;
    s.smooth = params.smooth;
  });
  // Leaves tabBar and tabButtons empty, and also keeps the division by the number of tabs below
  // from dividing by zero.
  if (params.tabs.empty()) return out;

  GameObject& bar = panel.addChild("tabs");
  const float width = params.size.x / static_cast<float>(params.tabs.size());
  std::vector<ObjectRef> highlights;
  for (std::size_t i = 0; i < params.tabs.size(); ++i) {
    GameObject& tab = bar.addChild("tab " + params.tabs[i]);
    tab.add<RectTransform>([&](RectTransform& r) {
      // The middle of the tab's equal share of the bar: for three tabs, 1/6, 1/2 and 5/6.
      r.anchor = Vec2((static_cast<float>(i) + 0.5f) / static_cast<float>(params.tabs.size()), 1.0f);
      r.anchoredPosition = Vec2(0.0f, kTabHeight * 0.5f);
      // The 8 taken off is the gap between neighbours: three tabs on a 900 wide panel get 300 each
      // and are 292 wide.
      r.size = Vec2(width - 8.0f, kTabHeight);
    });
    tab.add<Image>([](Image& im) { im.sprite = "tab"; });
    tab.add<Text>([&](Text& t) { t.show(params.tabs[i]); });
    out.tabButtons.push_back(&tab.add<Button>());
    GameObject& highlight = tab.addChild("highlight");
    highlight.add<RectTransform>([&](RectTransform& r) {
      r.anchor = Vec2(0.5f, 0.0f);
      r.size = Vec2(width - 8.0f, 6.0f);
    });
    highlight.add<Image>([](Image& im) {
      im.sprite = "tab-highlight";
      im.raycastTarget = false;
    });
    highlights.push_back(highlight.ref());
  }
  InventoryPressed& tabBar = bar.add<InventoryPressed>([&](InventoryPressed& p) {
    p.pressed = highlights;
    p.pressvalue = params.selectedTab;
  });
  out.tabBar = &tabBar;
  // Each tab button selects its own index, as the scene author binds pressget(i).
  for (std::size_t i = 0; i < out.tabButtons.size(); ++i)
    out.tabButtons[i]->onClick.addListener([bar = out.tabBar, i] {
      // Uses its own copies of the handle and the index, since out and i are gone by the time of a
      // click.
      if (bar) bar->pressget(static_cast<int>(i));
    });
  return out;
}

}  // namespace tw
