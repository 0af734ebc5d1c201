#pragma once
// Highlights the selected tab of a tab bar: of the highlights, only the one
// at the selected index is active (none when the index is outside the list).
// Selecting a tab takes effect in the next frame.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace tw {

class InventoryPressed : public Behaviour<InventoryPressed> {
 public:
  static constexpr const char* kClassName = "InventoryPressed";
  static void describe(ClassBuilder<InventoryPressed>& b);

  void awake() override;
  void update() override;
  // Bound to tab `value`'s button.
  void pressget(int value);

  std::vector<ObjectRef> pressed;
  int pressvalue = 0;
};

}  // namespace tw
