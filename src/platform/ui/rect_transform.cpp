/*
 * Lays out nested UI elements by walking up the object tree; nothing is cached, so a moved or
 * resized ancestor counts in the next call.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"

namespace tw {

void RectTransform::describe(ClassBuilder<RectTransform>& b) {
  b.field("anchor", &RectTransform::anchor)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("size", &RectTransform::size)
      .field("layer", &RectTransform::layer);
}

int RectTransform::drawLayer() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (const RectTransform* r = o->get<RectTransform>(); r && r->layer != 0) return r->layer;
  return 0;
}

Rect RectTransform::rectOn(const Vec2& screen) const {
  const GameObject* up = gameObject().parent();
  const RectTransform* parent = up ? up->getInParents<RectTransform>() : nullptr;
  const Rect outer = parent ? parent->rectOn(screen) : Rect{Vec2(0.0f), screen};
  // For a top-level element on an 800 x 600 screen, an anchor of (0.5, 0.5) gives (400, 300)
  // before the offset.
  const Vec2 centre = outer.min + anchor * outer.size() + anchoredPosition;
  return Rect{centre - size * 0.5f, centre + size * 0.5f};
}

}  // namespace tw
