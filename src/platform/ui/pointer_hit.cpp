/*
 * Finds the UI object under a point by walking the rectangles from the last drawn to the first and
 * stopping at the first that takes hits. The button search starts from that one object, so a panel
 * drawn over a button hides it.
 */
#include "platform/ui/pointer_hit.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tw {

std::vector<RectTransform*> inDrawingOrder(std::vector<RectTransform*> elements) {
  // The sort must be stable to keep creation order within a layer: A, B, C on layers 1, 0, 1
  // become B, A, C.
  std::stable_sort(elements.begin(), elements.end(),
                   [](const RectTransform* a, const RectTransform* b) { return a->drawLayer() < b->drawLayer(); });
  return elements;
}

bool takesPointerHits(const GameObject& object) {
  // An enabled image decides alone: with raycastTarget off, even a button on the same object takes
  // no hits here.
  if (const Image* image = object.get<Image>(); image && image->enabled()) return image->raycastTarget;
  const Button* button = object.get<Button>();
  return button && button->enabled();
}

GameObject* topmostPointerHit(const Scene& scene, const Vec2& screen, const Vec2& point) {
  // UI elements in drawing order (layer, then creation); the last is on top.
  const std::vector<RectTransform*> elements = inDrawingOrder(scene.findComponents<RectTransform>());
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const RectTransform* rect = *it;
    GameObject* object = &rect->gameObject();
    if (!rect->enabled() || object->get<RectTransform>() != rect || !takesPointerHits(*object)) continue;
    if (rect->rectOn(screen).contains(point)) return object;
  }
  return nullptr;
}

Button* buttonAtPointer(const Scene& scene, const Vec2& screen, const Vec2& point) {
  GameObject* hit = topmostPointerHit(scene, screen, point);
  return hit ? hit->getInParents<Button>() : nullptr;
}

}  // namespace tw
