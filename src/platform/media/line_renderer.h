#pragma once
// A two-point line renderer: the window front end draws a line between its
// two points (world positions), such as a fishing line from rod tip to hook.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

class LineRenderer : public Behaviour<LineRenderer> {
 public:
  static constexpr const char* kClassName = "LineRenderer";
  static void describe(ClassBuilder<LineRenderer>& b);
  static constexpr int kPositionCount = 2;

  // Point 0 or 1 (any other index is a programmer error).
  void setPosition(int index, const Vec3& world);
  const Vec3& position(int index) const;

 private:
  Vec3 start_{0.0f};
  Vec3 end_{0.0f};
};

}  // namespace tw
