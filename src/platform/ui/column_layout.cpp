/*
 * Stacks a UI element's children by rewriting their vertical anchors on each update.
 */
#include "platform/ui/column_layout.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace tw {

void ColumnLayout::describe(ClassBuilder<ColumnLayout>& b) {
  b.field("top", &ColumnLayout::top).field("step", &ColumnLayout::step);
}

void ColumnLayout::update() {
  float y = top;
  for (GameObject* child : gameObject().children()) {
    RectTransform* rect = child->get<RectTransform>();
    // Skipped children use up no step: with the defaults, a hidden second child puts the third at
    // 0.48.
    if (!rect || !child->activeSelf()) continue;
    rect->anchor.y = y;
    y -= step;
  }
}

}  // namespace tw
