/*
 * Passes settings, velocities and forces on to the Bullet body behind state_, which is null while
 * the component has no body in the simulation. Setters store the field first and then call
 * dynamicState(), which has the world apply the settings and returns the body only if it is
 * dynamic. Velocity and force calls go through the same gate, so kinematic or absent bodies ignore
 * them.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world_impl.h"

namespace tw {

void Rigidbody::describe(ClassBuilder<Rigidbody>& b) {
  // addForce and addImpulse are bound to one-argument wrappers, because a member pointer to
  // addForce would not carry its default mode.
  b.field("mass", &Rigidbody::mass)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .method("setMass", &Rigidbody::setMass)
      .method("setUseGravity", &Rigidbody::setUseGravity)
      .method("setKinematic", &Rigidbody::setKinematic)
      .method("setConstraints", &Rigidbody::setConstraints)
      .method("setVelocity", &Rigidbody::setVelocity)
      .method("setAngularVelocity", &Rigidbody::setAngularVelocity)
      .method("addForce", &Rigidbody::addForceByName)
      .method("addImpulse", &Rigidbody::addImpulseByName);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // A component destroyed while still bound has the world put null in its place, as onEnable()
  // gave the world a pointer to this.
  if (state_) state_->world->attachRigidbody(*state_, nullptr);
}

void Rigidbody::onEnable() {
  // Goes through the collider's state, as this component's own may still be null; with no collider
  // or no simulated body, nothing happens.
  if (Collider* c = gameObject().get<Collider>(); c && c->state_) c->state_->world->attachRigidbody(*c->state_, this);
}

void Rigidbody::onDisable() {
  if (!state_) return;
  // The object is going away or inactive: its collider leaves too, so skip turning it static first.
  if (gameObject().destroying() || !gameObject().activeInHierarchy()) {
    state_->world->removeCollider(*state_);
  } else {
    state_->world->attachRigidbody(*state_, nullptr);
  }
}

void Rigidbody::onDestroy() {}

BodyState* Rigidbody::dynamicState() const {
  if (!state_) return nullptr;
  // Applied before kind is read, so that a direct write to isKinematic counts in the test below.
  state_->world->applySettings(*state_);
  return state_->kind == MotionKind::Dynamic ? state_ : nullptr;
}

void Rigidbody::setMass(float m) {
  mass = m;
  // Called for its side effect, applying the new value now; the result is not needed.
  dynamicState();
}

void Rigidbody::setUseGravity(bool on) {
  useGravity = on;
  dynamicState();
}

void Rigidbody::setKinematic(bool on) {
  isKinematic = on;
  dynamicState();
}

void Rigidbody::setConstraints(int flags) {
  constraints = flags;
  dynamicState();
}

Vec3 Rigidbody::velocity() const { return state_ ? toVec(state_->rb->getLinearVelocity()) : Vec3(0.0f); }

Vec3 Rigidbody::angularVelocity() const { return state_ ? toVec(state_->rb->getAngularVelocity()) : Vec3(0.0f); }

// Bullet does not filter a velocity set directly: the locked axes are taken out here.
void Rigidbody::setVelocity(const Vec3& v) {
  if (BodyState* s = dynamicState()) {
    // The factor works per axis: (1, 0, 1) turns a velocity of (3, 5, 2) into (3, 0, 2).
    s->rb->setLinearVelocity(toBt(v) * s->rb->getLinearFactor());
    s->rb->activate(true);
  }
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (BodyState* s = dynamicState()) {
    s->rb->setAngularVelocity(toBt(w) * s->rb->getAngularFactor());
    s->rb->activate(true);
  }
}

// A force lands in Bullet's accumulator, which the next step uses and clears.
// Sleeping bodies ignore forces, hence the wake-up.
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (BodyState* s = dynamicState()) {
    s->rb->activate(true);
    // With mass 2 and a step of 0.02, a force of 10 adds 0.1 to the speed, an impulse of 10 adds
    // 5.
    if (mode == ForceMode::Force) s->rb->applyCentralForce(toBt(force));
    else s->rb->applyCentralImpulse(toBt(force));
  }
}

// Bullet takes the point relative to the centre of mass.
void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (BodyState* s = dynamicState()) {
    // The offset stays in world axes; a point at the centre of mass gives zero and so no torque.
    const btVector3 offset = toBt(worldPoint) - s->rb->getCenterOfMassPosition();
    s->rb->activate(true);
    if (mode == ForceMode::Force) s->rb->applyForce(toBt(force), offset);
    else s->rb->applyImpulse(toBt(force), offset);
  }
}

}  // namespace tw
