#pragma once
// A component with no behaviour, kept so that scenes which carry it load.

#include "platform/core/component.h"

namespace tw::probes {

class Tutorial : public Behaviour<Tutorial> {
 public:
  static constexpr const char* kClassName = "Tutorial";
  static void describe(ClassBuilder<Tutorial>& b);
};

}  // namespace tw::probes
