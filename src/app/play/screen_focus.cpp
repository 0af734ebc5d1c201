#include "app/play/screen_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace tw {
namespace {

Vec2 centreOf(const Button& b, const Vec2& canvas) {
  return b.gameObject().get<RectTransform>()->rectOn(canvas).centre();
}

}  // namespace

std::vector<Button*> ScreenFocus::reachable(const Scene& scene, const Vec2& canvas) {
  std::vector<Button*> out;
  for (Button* b : scene.findComponents<Button>()) {
    const RectTransform* rect = b->gameObject().get<RectTransform>();
    if (!b->usable() || !rect || !rect->enabled()) continue;
    if (buttonAtPointer(scene, canvas, rect->rectOn(canvas).centre()) == b) out.push_back(b);
  }
  // A panel over the HUD (pause, the inventory window, a dialog) holds the
  // focus: only the buttons of the topmost panel count, not those of the HUD
  // still showing beside it. A button's panel is its outermost ancestor that
  // takes pointer hits; topmost is drawn last.
  std::map<const GameObject*, std::size_t> drawn;
  for (const RectTransform* rect : scene.findComponents<RectTransform>()) drawn.emplace(&rect->gameObject(), drawn.size());
  const auto panelOf = [](const Button* b) {
    const GameObject* panel = nullptr;
    for (const GameObject* o = b->gameObject().parent(); o; o = o->parent())
      if (o->get<RectTransform>() && takesPointerHits(*o)) panel = o;
    return panel;
  };
  const GameObject* top = nullptr;
  for (const Button* b : out)
    if (const GameObject* panel = panelOf(b); panel && (!top || drawn[panel] > drawn[top])) top = panel;
  if (top) std::erase_if(out, [&](const Button* b) { return panelOf(b) != top; });
  // Reading order: top row first, then left to right.
  std::stable_sort(out.begin(), out.end(), [&](Button* a, Button* b) {
    const Vec2 ca = centreOf(*a, canvas), cb = centreOf(*b, canvas);
    if (std::abs(ca.y - cb.y) > 1.0f) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return out;
}

Button* ScreenFocus::focused(const Scene& scene, const Vec2& canvas) {
  const std::vector<Button*> buttons = reachable(scene, canvas);
  Button* now = focus_.get();
  if (!now || std::find(buttons.begin(), buttons.end(), now) == buttons.end())
    focus_ = now = buttons.empty() ? nullptr : buttons.front();
  return now;
}

void ScreenFocus::move(const Scene& scene, const Vec2& canvas, const Vec2& direction) {
  Button* from = focused(scene, canvas);
  if (!from) return;
  const Vec2 at = centreOf(*from, canvas);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : reachable(scene, canvas)) {
    if (b == from) continue;
    const Vec2 d = centreOf(*b, canvas) - at;
    const float along = glm::dot(d, direction);
    if (along <= 1.0f) continue;
    // Nearer along the way counts most; off to the side counts double.
    const float aside = std::abs(d.x * direction.y - d.y * direction.x);
    const float score = along + 2.0f * aside;
    if (score < bestScore) bestScore = score, best = b;
  }
  if (best) focus_ = best;
}

bool ScreenFocus::confirm(const Scene& scene, const Vec2& canvas) {
  Button* b = focused(scene, canvas);
  if (!b) return false;
  UiInput::current().queue(*b, PointerAction::Press);
  UiInput::current().queue(*b, PointerAction::Release);
  return true;
}

}  // namespace tw
