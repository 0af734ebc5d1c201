#pragma once
// A component with no behaviour, kept so that scenes which carry it load.

#include "platform/core/component.h"

namespace tw::probes {

class fishmovement : public Behaviour<fishmovement> {
 public:
  static constexpr const char* kClassName = "fishmovement";
  static void describe(ClassBuilder<fishmovement>& b);
};

}  // namespace tw::probes
