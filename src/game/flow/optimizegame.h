#pragma once
// Adapts the rendering to the device's memory once, as the scene starts: a
// quality level, shadows, a particle budget for every active particle system
// and a view distance for every active camera. Systems and cameras that come
// later keep their own settings; the quality level and shadows are global and
// stay in force across scene loads.
//
// Memory tiers, in MB: below 1000, 1000 to 1999, 2000 to 2999, 3000 and up.

#include "platform/core/component.h"

namespace tw {

class OptimizeGame : public Behaviour<OptimizeGame> {
 public:
  static constexpr const char* kClassName = "OptimizeGame";
  static void describe(ClassBuilder<OptimizeGame>&) {}

  void start() override;
};

}  // namespace tw
