/*
 * Checks the float settings once in awake, then works out a lift factor from the object's height
 * in each physics step and turns it into a force on the Rigidbody.
 */
#include "game/hook/floatobject.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace tw {

void FloatObject::describe(ClassBuilder<FloatObject>& b) {
  b.field("waterlevel", &FloatObject::waterlevel)
      .field("threshold", &FloatObject::threshold)
      .field("Density", &FloatObject::Density)
      .field("downforce", &FloatObject::downforce)
      .field("forcevector", &FloatObject::forcevector)
      .field("force", &FloatObject::force);
}

void FloatObject::awake() {
  if (threshold == 0.0f)
    Log::error("FloatObject on \"" + gameObject().name() + "\": threshold is 0, which leaves no float line; it will not float");
}

void FloatObject::fixedUpdate() {
  if (threshold == 0.0f) return;
  GameObject& self = gameObject();
  const float y = self.position().y;
  // With waterlevel 4 and threshold 2 the quotient is 2: at height 2.5 the factor is 0.5, and from
  // height 3 upwards it is 0 or less, so no force is applied.
  forcevector = 1.0f - (y - waterlevel / threshold);
  if (!(forcevector > 0.0f)) return;
  Rigidbody* body = self.get<Rigidbody>();
  if (!body) return;
  // Mass reduces the lift: factor 1, mass 2 and Density 0.125 leave 0.75 of gravity's reverse,
  // from which downforce is then taken.
  force = -PhysicsWorld::current().gravity() * (forcevector - body->mass * Density) + Vec3(0.0f, -downforce, 0.0f);
  body->addForceAtPosition(force, self.position(), ForceMode::Force);
}

}  // namespace tw
