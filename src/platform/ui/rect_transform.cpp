#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/game_object.h"

namespace tw {

void RectTransform::describe(ClassBuilder<RectTransform>& b) {
  b.field("anchor", &RectTransform::anchor)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("size", &RectTransform::size);
}

Rect RectTransform::rectOn(const Vec2& screen) const {
  const GameObject* up = gameObject().parent();
  const RectTransform* parent = up ? up->getInParents<RectTransform>() : nullptr;
  const Rect outer = parent ? parent->rectOn(screen) : Rect{Vec2(0.0f), screen};
  const Vec2 centre = outer.min + anchor * outer.size() + anchoredPosition;
  return Rect{centre - size * 0.5f, centre + size * 0.5f};
}

FieldValue FieldTraits<Vec2>::read(const Vec2& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g %g", v.x, v.y);
  return FieldValue::ofText(buf);
}

bool FieldTraits<Vec2>::write(Vec2& v, std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), ',', ' ');
  float x, y;
  char extra;
  if (std::sscanf(s.c_str(), "%f %f %c", &x, &y, &extra) != 2) return false;
  v = Vec2(x, y);
  return true;
}

}  // namespace tw
