/*
 * Keeps the stick within the unit disc on both sides: setValue() shortens a long vector before
 * storing it, and value() does so again because the public fields can be written directly.
 */
#include "platform/addons/joystick.h"

namespace tw {

void Joystick::describe(ClassBuilder<Joystick>& b) {
  b.field("horizontal", &Joystick::horizontal).field("vertical", &Joystick::vertical).method("release", &Joystick::release);
}

void Joystick::setValue(const Vec2& v) {
  const float length = glm::length(v);
  const Vec2 clamped = length > 1.0f ? v / length : v;
  horizontal = clamped.x;
  vertical = clamped.y;
}

Vec2 Joystick::value() const {
  if (!isActiveAndEnabled()) return Vec2(0.0f);
  const Vec2 v(horizontal, vertical);
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace tw
