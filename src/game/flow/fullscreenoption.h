#pragma once
// F5 switches between full screen at the display's own resolution and a
// 1280 by 720 window. A held key counts once (the engine reports a key as
// down only in the frame it goes down).

#include "platform/core/component.h"

namespace tw {

class FullScreenOption : public Behaviour<FullScreenOption> {
 public:
  static constexpr const char* kClassName = "FullScreenOption";
  static void describe(ClassBuilder<FullScreenOption>&) {}

  static constexpr int kWindowWidth = 1280;
  static constexpr int kWindowHeight = 720;

  void update() override;
};

}  // namespace tw
