#pragma once
// A column of UI elements that closes ranks: every frame the element's active
// children (those with a rectangle, in child order) are stood one under the
// other from `top` down, `step` apart (fractions of the element's height), so
// a control that is hidden leaves no gap.

#include "platform/core/component.h"

namespace tw {

class ColumnLayout : public Behaviour<ColumnLayout> {
 public:
  static constexpr const char* kClassName = "ColumnLayout";
  static void describe(ClassBuilder<ColumnLayout>& b);

  float top = 0.6f;
  float step = 0.12f;

  void update() override;
};

}  // namespace tw
