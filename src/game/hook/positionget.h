#pragma once
// Carried by every catchable object, disabled. The hook enables it on
// capture; from then on it holds the object at the hook's item point.

#include "platform/core/component.h"

namespace tw {

class positionget : public Behaviour<positionget> {
 public:
  static constexpr const char* kClassName = "positionget";
  static void describe(ClassBuilder<positionget>&) {}

  void update() override;
};

}  // namespace tw
