/*
 * Drives the turn through a repeating call made by name rather than an update method: enabling or
 * clickOn schedules it, and disabling or clickOff cancels it.
 */
#include "game/presentation/rotation.h"

#include "platform/core/game_object.h"

namespace tw {

void rotation::describe(ClassBuilder<rotation>& b) {
  b.field("xRotation", &rotation::xRotation)
      .field("yRotation", &rotation::yRotation)
      .field("zRotation", &rotation::zRotation)
      .method("clickOn", &rotation::clickOn)
      .method("clickOff", &rotation::clickOff)
      .method("rotate", &rotation::rotate);
}

void rotation::onEnable() { invokeRepeating("rotate", 0.0f, kPeriod); }

void rotation::onDisable() { cancelInvoke(); }

void rotation::clickOn() { invokeRepeating("rotate", 0.0f, kPeriod); }

void rotation::clickOff() { cancelInvoke(); }

void rotation::rotate() {
  GameObject& self = gameObject();
  // The step is added to the Euler angles and converted back to a quaternion, so it is not a turn
  // composed about the object's current axes.
  self.setLocalRotation(fromEuler(toEuler(self.localRotation()) + Vec3(xRotation, yRotation, zRotation)));
}

}  // namespace tw
