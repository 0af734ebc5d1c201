#pragma once
// An on-screen joystick of the touch controls: where the stick is, within the
// unit disc, x to the right and y forward. Whoever handles the touches (the
// window front end, a bot, a scenario) sets it; controllers read it.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

class Joystick : public Behaviour<Joystick> {
 public:
  static constexpr const char* kClassName = "Joystick";
  static void describe(ClassBuilder<Joystick>& b);

  // The stick, as set; value() clamps it to the unit disc.
  float horizontal = 0.0f;
  float vertical = 0.0f;

  // Move the stick (a longer vector is clamped to length 1).
  void setValue(const Vec2& v);
  // Let go: the stick springs back to the centre.
  void release() { horizontal = vertical = 0.0f; }
  // Where the stick is, length at most 1; the centre while the joystick is not active and enabled.
  Vec2 value() const;
};

}  // namespace tw
