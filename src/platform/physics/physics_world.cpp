#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/round_box_contact.h"
#include "platform/physics/physics_world_impl.h"

namespace tw {
namespace {

// Drag as a fraction of velocity lost per second, turned into Bullet's
// damping so that one step of dt keeps (1 - drag x dt) of the velocity.
btScalar damping(float drag, float dt) {
  if (!(drag > 0.0f)) return 0.0f;
  const float kept = std::max(0.0f, 1.0f - drag * dt);
  return 1.0f - std::pow(kept, 1.0f / dt);
}

}  // namespace

// ---- the world ----
PhysicsWorld::Impl::Impl() : filter(makePairFilter()) {
  world.getPairCache()->setOverlapFilterCallback(filter.get());
  dispatcher.setNearCallback(pairNearCallback);
  useRoundBoxContacts(dispatcher);
  world.setGravity(toBt(gravity));
  // Static colliders keep their bounds until they are moved (we update those ourselves).
  world.setForceUpdateAllAabbs(false);
  // Seven solver sweeps instead of Bullet's ten, and a sweep that changes the
  // impulses by next to nothing ends the solve early: the contacts here (drifting
  // debris pushing each other, the player on the raft) settle well within that,
  // and a box meeting a box face on still takes no spin from an unfinished solve.
  btContactSolverInfo& solverInfo = world.getSolverInfo();
  solverInfo.m_numIterations = 7;
  solverInfo.m_leastSquaresResidualThreshold = 1e-6f;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& s : states) {
    world.removeRigidBody(s->rb.get());
    s->collider->state_ = nullptr;
    if (s->body) s->body->state_ = nullptr;
  }
  states.clear();
  world.getPairCache()->setOverlapFilterCallback(nullptr);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current() { return Engine::current().installed<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(const Vec3& g) { impl_->setGravity(g); }
void PhysicsWorld::fixedStep(float dt) { impl_->step(dt); }
void PhysicsWorld::afterFixedStep() { impl_->dispatchEvents(); }

// ---- membership ----

void PhysicsWorld::Impl::addCollider(Collider& c) {
  assert(!c.state_ && "collider added twice");
  GameObject& o = c.gameObject();
  auto owned = std::make_unique<BodyState>();
  BodyState& s = *owned;
  ++colliderChanges;
  s.world = this;
  s.collider = &c;
  s.object = &o;
  s.id = ++nextId;
  s.index = states.size();
  s.objectScale = o.lossyScale();
  buildShape(s);
  s.rb = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, s.shape.get()));
  s.rb->setUserPointer(&s);
  s.revision = o.poseRevision();
  s.position = o.position();
  s.rotation = o.rotation();
  const btTransform pose(toBt(s.rotation), toBt(s.position));
  s.rb->setWorldTransform(pose);
  s.rb->setInterpolationWorldTransform(pose);
  s.tag = o.tag();
  s.tagBit = tagBitOf(s.tag);
  s.ignoredTags = c.ignoredTags_;
  s.ignoreMask = maskOf(s.ignoredTags);
  s.carrier = findCarrier(o);
  if (Rigidbody* b = o.get<Rigidbody>(); b && b->isActiveAndEnabled()) {
    s.body = b;
    b->state_ = &s;
  }
  c.state_ = &s;
  states.push_back(std::move(owned));
  configure(s);
}

void PhysicsWorld::Impl::removeCollider(BodyState& s, bool reportLeaves) {
  std::vector<PhysicsEvent> leaves;
  for (const Touch& t : touching) {
    if (t.a != &s && t.b != &s) continue;
    // Bodies resting on this one must not hang in the air asleep.
    (t.a == &s ? t.b : t.a)->rb->activate(true);
    if (t.trigger && reportLeaves) leaves.push_back(PhysicsEvent{EventKind::TriggerLeave, t.a->collider, t.b->collider});
  }
  ++colliderChanges;
  std::erase_if(touching, [&](const Touch& t) { return t.a == &s || t.b == &s; });
  lastFoundKept = false;
  for (auto& other : states)
    if (other->carrier == s.object) other->carrier = nullptr;
  world.removeRigidBody(s.rb.get());
  s.collider->state_ = nullptr;
  if (s.body) s.body->state_ = nullptr;
  const std::size_t index = s.index;
  states[index] = std::move(states.back());
  states[index]->index = index;
  states.pop_back();
  // Events of this step not yet handed out come first, so a leave never overtakes its enter.
  if (inDispatch) dispatching.insert(dispatching.end(), leaves.begin(), leaves.end());
  else if (!events.empty()) events.insert(events.end(), leaves.begin(), leaves.end());
  else
    for (const PhysicsEvent& e : leaves) deliverBoth(e);
}

void PhysicsWorld::Impl::attachRigidbody(BodyState& s, Rigidbody* body) {
  if (s.body == body) return;
  if (s.body) s.body->state_ = nullptr;
  s.body = body;
  if (body) body->state_ = &s;
  configure(s);
}

GameObject* PhysicsWorld::Impl::findCarrier(const GameObject& o) const {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (const Collider* c = p->get<Collider>(); c && c->state_) return p;
  return nullptr;
}

// ---- applying the components' settings ----

void PhysicsWorld::Impl::buildShape(BodyState& s) {
  const Collider& c = *s.collider;
  s.shapeKind = c.shape;
  s.size = c.size;
  s.scale = s.objectScale;
  s.boundsKept = false;
  s.reachKept = false;
  const Vec3 d = glm::max(glm::abs(c.size * s.scale), Vec3(1e-3f));
  switch (c.shape) {
    case ColliderShape::Box: {
      const Vec3 half = d * 0.5f;
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // Bullet's margin sits inside the box; keep it small against thin boxes.
      box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
      const btScalar margin = box->getMargin();
      s.boxHalf = box->getHalfExtentsWithoutMargin() + btVector3(margin, margin, margin);
      s.boxInner = btScalar(0.99) * btMin(s.boxHalf.x(), btMin(s.boxHalf.y(), s.boxHalf.z()));
      s.shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere:
      s.shape = std::make_unique<btSphereShape>(0.5f * std::max({d.x, d.y, d.z}));
      break;
    case ColliderShape::Capsule: {
      const float radius = 0.5f * std::max(d.x, d.z);
      s.shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, 2.0f * d.y - 2.0f * radius));
      break;
    }
  }
  if (s.rb) s.rb->setCollisionShape(s.shape.get());
}

// (Re)insert the body with its current motion kind; Bullet wants a body out
// of the world while it changes between static, kinematic and dynamic.
void PhysicsWorld::Impl::configure(BodyState& s) {
  btRigidBody& rb = *s.rb;
  if (rb.isInWorld()) world.removeRigidBody(&rb);
  s.kind = !s.body ? MotionKind::Static : s.body->isKinematic ? MotionKind::Kinematic : MotionKind::Dynamic;
  s.trigger = s.collider->isTrigger;
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.clearForces();
  switch (s.kind) {
    case MotionKind::Static:
      rb.setMassProps(0.0f, btVector3(0, 0, 0));
      rb.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
      rb.forceActivationState(ISLAND_SLEEPING);
      break;
    case MotionKind::Kinematic:
      // No mass: with it the solver would let dynamic bodies push the kinematic one.
      rb.setMassProps(0.0f, btVector3(0, 0, 0));
      rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb.forceActivationState(DISABLE_DEACTIVATION);
      break;
    case MotionKind::Dynamic:
      rb.setCollisionFlags(flags);
      applyDynamics(s);
      rb.forceActivationState(ACTIVE_TAG);
      rb.setDeactivationTime(0.0f);
      break;
  }
  rb.updateInertiaTensor();
  world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (s.kind == MotionKind::Dynamic) {
    applyGravity(s);
    applyConstraints(s);
    applyDamping(s);
  }
  world.updateSingleAabb(&rb);
  s.staticUnturned = unturned(rb.getWorldTransform().getBasis());
}

void PhysicsWorld::Impl::applyDynamics(BodyState& s) {
  Rigidbody& b = *s.body;
  if (!(b.mass > 0.0f) || !std::isfinite(b.mass)) {
    Log::error("Rigidbody of \"" + s.object->name() + "\": mass " + std::to_string(b.mass) +
               " is not above 0; keeping " + std::to_string(s.mass));
    b.mass = s.mass;
  }
  s.mass = b.mass;
  btVector3 inertia(0, 0, 0);
  s.shape->calculateLocalInertia(s.mass, inertia);
  s.rb->setMassProps(s.mass, inertia);
  s.rb->updateInertiaTensor();
  s.rb->activate(true);
}

// Per-body gravity needs Bullet's flag as well, or adding the body or a
// change of world gravity would overwrite it.
void PhysicsWorld::Impl::applyGravity(BodyState& s) {
  s.useGravity = s.body->useGravity;
  btRigidBody& rb = *s.rb;
  if (s.useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(toBt(gravity));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  rb.activate(true);
}

// Axis locks as Bullet's axis factors. Bullet does not filter a velocity
// that was already there, so the locked components are zeroed here.
void PhysicsWorld::Impl::applyConstraints(BodyState& s) {
  s.constraints = s.body->constraints;
  const int f = s.constraints & kFreezeAll;
  auto free = [f](int flag) { return (f & flag) ? 0.0f : 1.0f; };
  const btVector3 linear(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ));
  const btVector3 angular(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ));
  btRigidBody& rb = *s.rb;
  rb.setLinearFactor(linear);
  rb.setAngularFactor(angular);
  rb.setLinearVelocity(rb.getLinearVelocity() * linear);
  rb.setAngularVelocity(rb.getAngularVelocity() * angular);
  // A body that cannot turn has no gyroscopic force to work out (its spin stays 0).
  const bool turns = !angular.isZero();
  rb.setFlags(turns ? rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                    : rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  rb.activate(true);
}

void PhysicsWorld::Impl::applyDamping(BodyState& s) {
  s.drag = s.body->drag;
  s.angularDrag = s.body->angularDrag;
  s.rb->setDamping(damping(s.drag, fixedDt), damping(s.angularDrag, fixedDt));
}

void PhysicsWorld::Impl::applySettings(BodyState& s) {
  const Collider& c = *s.collider;
  btRigidBody& rb = *s.rb;
  const MotionKind kind = !s.body ? MotionKind::Static : s.body->isKinematic ? MotionKind::Kinematic : MotionKind::Dynamic;
  const bool reshape = c.shape != s.shapeKind || c.size != s.size || s.objectScale != s.scale;
  if (reshape || kind != s.kind) {
    if (reshape) {
      // Out of the world first: the pairs' algorithms belong to the old shape.
      if (rb.isInWorld()) world.removeRigidBody(&rb);
      buildShape(s);
    }
    configure(s);
  }
  if (c.isTrigger != s.trigger) {
    s.trigger = c.isTrigger;
    const int flags = rb.getCollisionFlags();
    rb.setCollisionFlags(s.trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                   : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Whether a static or kinematic collider meets others depends on the flag.
    if (s.kind != MotionKind::Dynamic) refreshPairs(s);
  }
  if (s.kind == MotionKind::Dynamic) {
    const Rigidbody& b = *s.body;
    if (b.mass != s.mass) applyDynamics(s);
    if (b.useGravity != s.useGravity) applyGravity(s);
    if (b.constraints != s.constraints) applyConstraints(s);
    if (b.drag != s.drag || b.angularDrag != s.angularDrag) applyDamping(s);
  }
}

void PhysicsWorld::Impl::applyPairRules(BodyState& s) {
  const Collider& c = *s.collider;
  if (s.object->tag() != s.tag) {
    s.tag = s.object->tag();
    s.tagBit = tagBitOf(s.tag);
    refreshPairs(s);
  }
  if (c.ignoredTags_ != s.ignoredTags) {
    s.ignoredTags = c.ignoredTags_;
    s.ignoreMask = maskOf(s.ignoredTags);
    refreshPairs(s);
  }
}

void PhysicsWorld::Impl::setGravity(const Vec3& g) {
  gravity = g;
  world.setGravity(toBt(g));
  // Bullet skips sleeping bodies here; every body that uses gravity gets it.
  for (auto& s : states)
    if (s->kind == MotionKind::Dynamic && s->useGravity) applyGravity(*s);
}
}  // namespace tw
