#include "platform/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace tw {
namespace {

// A manifold point this close counts as touching: resting spheres and
// capsules hover around distance 0 and would flicker with a strict test.
constexpr btScalar kTouching = 1e-3f;

BodyState* stateOf(const btCollisionObject* o) { return static_cast<BodyState*>(o->getUserPointer()); }
BodyState* stateOf(const btBroadphaseProxy* p) {
  return stateOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

std::uint64_t pairKey(const BodyState& a, const BodyState& b) {
  return (std::uint64_t(std::min(a.id, b.id)) << 32) | std::max(a.id, b.id);
}

const btDbvtVolume& leafVolume(const btBroadphaseProxy* p) { return static_cast<const btDbvtProxy*>(p)->leaf->volume; }

// The one place that decides which new broadphase pairs exist.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const BodyState* a = stateOf(p0);
    const BodyState* b = stateOf(p1);
    return a && b && a->world->mayCollide(*a, *b);
  }
};

// Whether two boxes overlap or lie within `slack` of each other: the
// separating-axis test over their 15 axes (three faces each, nine edge pairs).
bool boxesOverlap(const btBoxShape& boxA, const btTransform& ta, const btBoxShape& boxB, const btTransform& tb,
                  btScalar slack) {
  const btVector3 ea = boxA.getHalfExtentsWithMargin(), eb = boxB.getHalfExtentsWithMargin();
  const btMatrix3x3& ra = ta.getBasis();
  const btMatrix3x3& rb = tb.getBasis();
  // B's axes in A's frame, and the centre offset in A's frame.
  btScalar r[3][3], ar[3][3];
  const btVector3 d = tb.getOrigin() - ta.getOrigin();
  btScalar t[3];
  for (int i = 0; i < 3; ++i) {
    const btVector3 ai = ra.getColumn(i);
    t[i] = ai.dot(d);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ai.dot(rb.getColumn(j));
      ar[i][j] = btFabs(r[i][j]) + btScalar(1e-6);
    }
  }
  for (int i = 0; i < 3; ++i)
    if (btFabs(t[i]) > ea[i] + eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2] + slack) return false;
  for (int j = 0; j < 3; ++j)
    if (btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
        ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j] + eb[j] + slack)
      return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra_ = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
      const btScalar rb_ = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      // The cross of two nearly parallel edges is no axis; its length scales the slack.
      const btScalar length = btSqrt(btMax(btScalar(0), 1 - r[i][j] * r[i][j]));
      if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra_ + rb_ + slack * length) return false;
    }
  return true;
}

// Pairs in which a box trigger meets a box need only whether they touch: the
// test above stands in for Bullet's box-box contact generation, whose points
// no trigger uses (the debris in the sea's volumes made it a large part of a
// step). The touch is kept in the world's trigger list, read with the
// manifolds; a pair Bullet does not test this step (both bodies asleep)
// keeps the touch it had.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* oa = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* ob = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  BodyState* a = stateOf(oa);
  BodyState* b = stateOf(ob);
  const bool boxes = oa->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                     ob->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
  if (!a || !b || !boxes || !(a->trigger || b->trigger)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // A pair that was solid until now drops its contact points.
  if (pair.m_algorithm) {
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
  PhysicsWorld::Impl& world = *a->world;
  bool touches;
  if (dispatcher.needsCollision(oa, ob)) {
    // Most pairs are a piece well inside a volume of the sea: its bounds (which
    // hold it with room to spare) inside an unturned trigger box settle it.
    const btCollisionObject* volume = a->trigger ? oa : ob;
    const btCollisionObject* other = volume == oa ? ob : oa;
    const btTransform& tv = volume->getWorldTransform();
    if (tv.getBasis() == btMatrix3x3::getIdentity()) {
      const btVector3 half = static_cast<const btBoxShape*>(volume->getCollisionShape())->getHalfExtentsWithMargin();
      const btVector3 low = tv.getOrigin() - half, high = tv.getOrigin() + half;
      const btBroadphaseProxy* p = other->getBroadphaseHandle();
      if (p && low.x() <= p->m_aabbMin.x() && low.y() <= p->m_aabbMin.y() && low.z() <= p->m_aabbMin.z() &&
          p->m_aabbMax.x() <= high.x() && p->m_aabbMax.y() <= high.y() && p->m_aabbMax.z() <= high.z()) {
        world.triggerTouches.emplace_back(a, b);
        return;
      }
    }
    touches = boxesOverlap(*static_cast<const btBoxShape*>(oa->getCollisionShape()), oa->getWorldTransform(),
                           *static_cast<const btBoxShape*>(ob->getCollisionShape()), ob->getWorldTransform(),
                           kTouching);
  } else {
    const std::uint64_t key = pairKey(*a, *b);
    const auto it = std::lower_bound(world.touching.begin(), world.touching.end(), key,
                                     [](const Touch& t, std::uint64_t k) { return t.key < k; });
    touches = it != world.touching.end() && it->key == key && it->trigger;
  }
  if (touches) world.triggerTouches.emplace_back(a, b);
}

// Drag as a fraction of velocity lost per second, turned into Bullet's
// damping so that one step of dt keeps (1 - drag x dt) of the velocity.
btScalar damping(float drag, float dt) {
  if (!(drag > 0.0f)) return 0.0f;
  const float kept = std::max(0.0f, 1.0f - drag * dt);
  return 1.0f - std::pow(kept, 1.0f / dt);
}

}  // namespace

// ---- the world ----

PhysicsWorld::Impl::Impl() : filter(std::make_unique<PairFilter>()) {
  world.getPairCache()->setOverlapFilterCallback(filter.get());
  dispatcher.setNearCallback(nearCallback);
  world.setGravity(toBt(gravity));
  // Static colliders keep their bounds until they are moved (we update those ourselves).
  world.setForceUpdateAllAabbs(false);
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
  std::erase_if(touching, [&](const Touch& t) { return t.a == &s || t.b == &s; });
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
  const Vec3 d = glm::max(glm::abs(c.size * s.scale), Vec3(1e-3f));
  switch (c.shape) {
    case ColliderShape::Box: {
      const Vec3 half = d * 0.5f;
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // Bullet's margin sits inside the box; keep it small against thin boxes.
      box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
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

// ---- poses ----

void PhysicsWorld::Impl::syncPoses() {
  for (std::size_t i = 0; i < states.size(); ++i) syncPose(*states[i]);
}

// A body whose object game code moved (its revision changed), or whose
// parent moved it, is put where the object is. Our own write-back does not
// count as a revision, so the two never fight.
void PhysicsWorld::Impl::syncPose(BodyState& s) {
  const GameObject& o = *s.object;
  const bool parented = o.parent() != nullptr;
  if (!parented && !s.carrier && o.poseRevision() == s.revision) return;
  if (GameObject* carrier = parented ? findCarrier(o) : nullptr; carrier != s.carrier) {
    s.carrier = carrier;
    refreshPairs(s);
  }
  s.revision = o.poseRevision();
  s.objectScale = o.lossyScale();
  const Vec3 p = o.position();
  const Quat q = o.rotation();
  if (p == s.position && q == s.rotation) return;
  s.position = p;
  s.rotation = q;
  const btTransform pose(toBt(q), toBt(p));
  btRigidBody& rb = *s.rb;
  switch (s.kind) {
    case MotionKind::Dynamic:
      rb.setCenterOfMassTransform(pose);  // keeps the velocity
      rb.activate(true);
      boundsStale = true;  // the step updates the bounds of moving bodies
      break;
    case MotionKind::Kinematic:
      rb.setWorldTransform(pose);  // its velocity comes from the move, at the next step
      boundsStale = true;
      break;
    case MotionKind::Static:
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      world.updateSingleAabb(&rb);
      break;
  }
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& sp : states) {
    BodyState& s = *sp;
    if (s.kind != MotionKind::Dynamic || !s.rb->isActive()) continue;
    const btTransform& t = s.rb->getWorldTransform();
    s.object->setPoseFromSimulation(toVec(t.getOrigin()), toQuat(t.getRotation()));
    // Read back: under a parent the world pose goes through the parent's transform.
    s.position = s.object->position();
    s.rotation = s.object->rotation();
  }
}

// ---- pair rules ----

bool PhysicsWorld::Impl::mayCollide(const BodyState& a, const BodyState& b) const {
  if (a.kind != MotionKind::Dynamic && b.kind != MotionKind::Dynamic) {
    if (a.kind == MotionKind::Static && b.kind == MotionKind::Static) return false;
    if (!a.trigger && !b.trigger) return false;
  }
  if ((a.ignoreMask & b.tagBit) || (b.ignoreMask & a.tagBit)) return false;
  if (a.carrier == b.object || b.carrier == a.object) return false;
  const auto& excluded = a.collider->excluded_;
  return excluded.empty() || !excluded.count(b.collider);
}

void PhysicsWorld::Impl::excludePair(BodyState& a, BodyState& b) {
  // Removing the pair drops its manifold, so a pair already touching separates at once.
  world.getPairCache()->removeOverlappingPair(a.rb->getBroadphaseHandle(), b.rb->getBroadphaseHandle(), &dispatcher);
  a.rb->activate(true);
  b.rb->activate(true);
}

void PhysicsWorld::Impl::restorePair(BodyState& a, BodyState& b) {
  // The broadphase finds pairs only when a proxy leaves its enlarged bounds;
  // a pair whose bounds already overlap must be put back by hand.
  btBroadphaseProxy* pa = a.rb->getBroadphaseHandle();
  btBroadphaseProxy* pb = b.rb->getBroadphaseHandle();
  if (Intersect(leafVolume(pa), leafVolume(pb))) world.getPairCache()->addOverlappingPair(pa, pb);
  a.rb->activate(true);
  b.rb->activate(true);
}

void PhysicsWorld::Impl::refreshPairs(BodyState& s) {
  btBroadphaseProxy* self = s.rb->getBroadphaseHandle();
  if (!self) return;
  btOverlappingPairCache* cache = world.getPairCache();

  struct Dropper : btOverlapCallback {
    const Impl* impl;
    const btBroadphaseProxy* self;
    bool processOverlap(btBroadphasePair& p) override {
      if (p.m_pProxy0 != self && p.m_pProxy1 != self) return false;
      return !impl->mayCollide(*stateOf(p.m_pProxy0), *stateOf(p.m_pProxy1));
    }
  } dropper;
  dropper.impl = this;
  dropper.self = self;
  cache->processAllOverlappingPairs(&dropper, &dispatcher);

  // addOverlappingPair runs the filter and returns a pair that already exists.
  struct Adder : btBroadphaseAabbCallback {
    btOverlappingPairCache* cache;
    btBroadphaseProxy* self;
    bool process(const btBroadphaseProxy* p) override {
      if (p != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(p));
      return true;
    }
  } adder;
  adder.cache = cache;
  adder.self = self;
  const btDbvtVolume& bounds = leafVolume(self);
  broadphase.aabbTest(bounds.Mins(), bounds.Maxs(), adder);
  s.rb->activate(true);
}

std::uint64_t PhysicsWorld::Impl::tagBitOf(const std::string& tag) const {
  auto it = tagBits.find(tag);
  return it == tagBits.end() ? 0 : it->second;
}

// One bit per tag that some rule names; an object's tag bit is tested against the rule masks.
std::uint64_t PhysicsWorld::Impl::maskOf(const std::vector<std::string>& tags) {
  std::uint64_t mask = 0;
  for (const std::string& tag : tags) {
    auto it = tagBits.find(tag);
    if (it == tagBits.end()) {
      if (tagBits.size() == 64) {
        if (!tagBitsFullReported)
          Log::error("physics: more than 64 tags named by collision tag rules; \"" + tag + "\" is not excluded");
        tagBitsFullReported = true;
        continue;
      }
      it = tagBits.emplace(tag, std::uint64_t(1) << tagBits.size()).first;
      for (auto& s : states)
        if (s->tag == tag) s->tagBit = it->second;
    }
    mask |= it->second;
  }
  return mask;
}

// ---- the step ----

void PhysicsWorld::Impl::step(float dt) {
  fixedDt = dt;
  for (std::size_t i = 0; i < states.size(); ++i) {
    syncPose(*states[i]);
    applySettings(*states[i]);
    applyPairRules(*states[i]);
  }
  // maxSubSteps 0: exactly one step of dt, after which Bullet clears the forces.
  triggerTouches.clear();
  world.stepSimulation(dt, 0);
  boundsStale = true;  // Bullet computes them before it moves the bodies
  writeBack();
  gatherEvents();
}

// Begin, persist and end come from comparing this step's touching pairs with the last step's.
void PhysicsWorld::Impl::gatherEvents() {
  scratch.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    bool touches = false;
    for (int j = 0; j < m->getNumContacts() && !touches; ++j) touches = m->getContactPoint(j).getDistance() <= kTouching;
    if (!touches) continue;
    BodyState* a = stateOf(m->getBody0());
    BodyState* b = stateOf(m->getBody1());
    if (a->id > b->id) std::swap(a, b);
    scratch.push_back(Touch{pairKey(*a, *b), a->trigger || b->trigger, a, b});
  }
  for (auto [a, b] : triggerTouches) {
    if (a->id > b->id) std::swap(a, b);
    scratch.push_back(Touch{pairKey(*a, *b), true, a, b});
  }
  auto before = [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.trigger < y.trigger; };
  auto same = [](const Touch& x, const Touch& y) { return x.key == y.key && x.trigger == y.trigger; };
  std::sort(scratch.begin(), scratch.end(), before);
  scratch.erase(std::unique(scratch.begin(), scratch.end(), same), scratch.end());

  auto add = [&](EventKind kind, const Touch& t) { events.push_back(PhysicsEvent{kind, t.a->collider, t.b->collider}); };
  std::size_t i = 0, j = 0;
  while (i < touching.size() || j < scratch.size()) {
    if (j == scratch.size() || (i < touching.size() && before(touching[i], scratch[j]))) {
      add(touching[i].trigger ? EventKind::TriggerLeave : EventKind::ContactEnd, touching[i]);
      ++i;
    } else if (i == touching.size() || before(scratch[j], touching[i])) {
      add(scratch[j].trigger ? EventKind::TriggerEnter : EventKind::ContactBegin, scratch[j]);
      ++j;
    } else {
      if (!scratch[j].trigger) add(EventKind::ContactPersist, scratch[j]);
      ++i;
      ++j;
    }
  }
  touching.swap(scratch);
}

namespace {
void deliver(EventKind kind, Collider& self, Collider& other) {
  // An object on its way out hears nothing more (a scene being replaced, a destroyed object).
  if (self.gameObject().destroying()) return;
  const Contact contact{&other, &other.gameObject()};
  const auto& components = self.gameObject().components();
  // Components a handler adds do not hear this event.
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *components[i];
    if (!c.isActiveAndEnabled()) continue;
    switch (kind) {
      case EventKind::ContactBegin: c.onContactBegin(contact); break;
      case EventKind::ContactPersist: c.onContactPersist(contact); break;
      case EventKind::ContactEnd: c.onContactEnd(contact); break;
      case EventKind::TriggerEnter: c.onTriggerEnter(contact); break;
      case EventKind::TriggerLeave: c.onTriggerLeave(contact); break;
    }
  }
}
}  // namespace

void PhysicsWorld::Impl::deliverBoth(const PhysicsEvent& e) {
  deliver(e.kind, *e.a, *e.b);
  deliver(e.kind, *e.b, *e.a);
}

void PhysicsWorld::Impl::dispatchEvents() {
  // Handlers may change the world (triggers, exclusions, new bodies); they act
  // from the next step. Leaves of colliders they take out join the end of the list.
  dispatching.swap(events);
  inDispatch = true;
  for (std::size_t i = 0; i < dispatching.size(); ++i) deliverBoth(PhysicsEvent(dispatching[i]));
  inDispatch = false;
  dispatching.clear();
}

}  // namespace tw
