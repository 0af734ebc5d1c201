#pragma once
// A UI element's rectangle. The element's centre sits at `anchor` (0..1 each
// way) of its parent element's rectangle, or of the screen for a top-level
// element, moved by `anchoredPosition` in canvas units; `size` is its extent.
// Canvas units run right and up from the bottom-left corner. Behaviours move
// elements through anchoredPosition; the front end lays them out with rectOn.
// Within a layer, elements are drawn in their objects' creation order.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 centre() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  bool contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Behaviour<RectTransform> {
 public:
  static constexpr const char* kClassName = "RectTransform";
  static void describe(ClassBuilder<RectTransform>& b);

  Vec2 anchor{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 size{100.0f, 30.0f};
  // Elements of a higher layer are drawn, and take the pointer, over those of
  // a lower one whatever their creation order; 0 takes the parent's layer.
  int layer = 0;

  // The layer this element is drawn on: its own, else its nearest ancestor's.
  int drawLayer() const;

  // The element's rectangle on a screen of this size, through its ancestors' rectangles.
  Rect rectOn(const Vec2& screen) const;
};

}  // namespace tw
