#include "platform/ui/pointer_hit.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tw {
namespace {

bool takesPointerHits(const GameObject& object) {
  if (const Image* image = object.get<Image>(); image && image->enabled()) return image->raycastTarget;
  const Button* button = object.get<Button>();
  return button && button->enabled();
}

}  // namespace

GameObject* topmostPointerHit(const Scene& scene, const Vec2& screen, const Vec2& point) {
  const std::vector<GameObject*> objects = scene.allObjects();
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    GameObject* object = *it;
    if (!object->activeInHierarchy()) continue;
    const RectTransform* rect = object->get<RectTransform>();
    if (!rect || !rect->enabled() || !takesPointerHits(*object)) continue;
    if (rect->rectOn(screen).contains(point)) return object;
  }
  return nullptr;
}

Button* buttonAtPointer(const Scene& scene, const Vec2& screen, const Vec2& point) {
  GameObject* hit = topmostPointerHit(scene, screen, point);
  return hit ? hit->getInParents<Button>() : nullptr;
}

}  // namespace tw
