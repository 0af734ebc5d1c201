// The fixed step: poses in, one Bullet step, dynamic poses out.

#include <cstdint>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world_impl.h"

namespace tw {

// ---- poses ----

void PhysicsWorld::Impl::syncPoses() {
  for (std::size_t i = 0; i < states.size(); ++i) syncPose(*states[i]);
}

// A body whose object game code moved (its revision changed), or whose
// parent moved it, is put where the object is. Our own write-back does not
// count as a revision, so the two never fight.
void PhysicsWorld::Impl::syncPose(BodyState& s) {
  if (!objectMayHaveMoved(s)) return;
  const GameObject& o = *s.object;
  if (GameObject* carrier = o.parent() ? findCarrier(o) : nullptr; carrier != s.carrier) {
    s.carrier = carrier;
    refreshPairs(s);
  }
  if (o.parent()) {
    s.chainWrites = o.poseWritesInChain();
    s.parentChanges = GameObject::parentChanges();
    s.colliderChanges = colliderChanges;
  }
  s.revision = o.poseRevision();
  s.objectScale = o.lossyScale();
  const Vec3 p = o.position();
  const Quat q = o.rotation();
  if (p == s.position && q == s.rotation) return;
  s.position = p;
  s.rotation = q;
  if (!s.toBodyKept || std::memcmp(&q, &s.toBodyRotation, sizeof(Quat)) != 0) {
    s.toBodyKept = true;
    s.toBodyRotation = q;
    s.toBodyBasis.setRotation(toBt(q));
  }
  const btTransform pose(s.toBodyBasis, toBt(p));
  btRigidBody& rb = *s.rb;
  switch (s.kind) {
    case MotionKind::Dynamic:
      if (pose.getBasis() == rb.getWorldTransform().getBasis()) {
        // Moved, not turned (drifting debris, every frame): what
        // setCenterOfMassTransform does, less working out again the world
        // inertia, which follows the basis alone.
        rb.setInterpolationWorldTransform(pose);
        rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
        rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
        rb.setWorldTransform(pose);
      } else {
        rb.setCenterOfMassTransform(pose);  // keeps the velocity
      }
      rb.activate(true);
      break;
    case MotionKind::Kinematic:
      rb.setWorldTransform(pose);  // its velocity comes from the move, at the next step
      break;
    case MotionKind::Static:
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      world.updateSingleAabb(&rb);
      s.staticUnturned = unturned(pose.getBasis());
      break;
  }
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& sp : states) {
    BodyState& s = *sp;
    if (s.kind != MotionKind::Dynamic || !s.rb->isActive()) continue;
    const btTransform& t = s.rb->getWorldTransform();
    if (!s.toObjectKept || std::memcmp(&t.getBasis(), &s.toObjectBasis, sizeof(btMatrix3x3)) != 0) {
      s.toObjectKept = true;
      s.toObjectBasis = t.getBasis();
      s.toObjectRotation = toQuat(t.getRotation());
    }
    s.object->setPoseFromSimulation(toVec(t.getOrigin()), s.toObjectRotation);
    // Read back: under a parent the world pose goes through the parent's transform.
    s.position = s.object->position();
    s.rotation = s.object->rotation();
  }
}
// ---- the step ----

// What btRigidBody::applyDamping does (no body here has Bullet's additional
// damping), with the same powers, so the velocities come out the same.
void DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& rb = *m_nonStaticRigidBodies[i];
    if (rb.isStaticOrKinematicObject()) continue;
    BodyState& s = *stateOf(&rb);
    const btScalar linear = rb.getLinearDamping(), angular = rb.getAngularDamping();
    if (linear != s.keptLinearDamping || angular != s.keptAngularDamping || dt != s.keptStep) {
      s.keepLinear = btPow(btScalar(1) - linear, dt);
      s.keepAngular = btPow(btScalar(1) - angular, dt);
      s.keptLinearDamping = linear;
      s.keptAngularDamping = angular;
      s.keptStep = dt;
    }
    rb.setLinearVelocity(rb.getLinearVelocity() * s.keepLinear);
    rb.setAngularVelocity(rb.getAngularVelocity() * s.keepAngular);
    integrate(rb, dt, rb.getInterpolationWorldTransform());
  }
}

// A step integrates every body twice, before the solve and after it, and most
// bodies here cannot turn (their rotation is locked) or keep their spin: the
// same basis turned by the same angular velocity over the same step. Bullet's
// integration works the new origin out from the old one and the velocity
// alone, and the new basis from the old one, the spin and the step alone (an
// exponential map through a quaternion and back, a few hundred instructions),
// so a turn that matches the last one bit for bit is taken as it came out then.
void DynamicsWorld::integrate(btRigidBody& rb, btScalar dt, btTransform& out) {
  BodyState& s = *stateOf(&rb);
  const btTransform& from = rb.getWorldTransform();
  const btVector3& spin = rb.getAngularVelocity();
  if (s.turnKept && dt == s.turnStep && std::memcmp(&from.getBasis(), &s.turnFrom, sizeof(btMatrix3x3)) == 0 &&
      std::memcmp(&spin, &s.turnSpin, sizeof(btVector3)) == 0) {
    out.setOrigin(from.getOrigin() + rb.getLinearVelocity() * dt);
    out.setBasis(s.turnTo);
    return;
  }
  rb.predictIntegratedTransform(dt, out);
  s.turnKept = true;
  s.turnStep = dt;
  s.turnFrom = from.getBasis();
  s.turnSpin = spin;
  s.turnTo = out.getBasis();
}

// What btDiscreteDynamicsWorld::integrateTransforms does for bodies without
// continuous collision (none here has a motion threshold) and without
// speculative restitution (off). The world inertia follows the basis and the
// local inertia alone: a body that comes out of the step with the basis it had
// when this loop last worked its inertia out, and the same local inertia,
// keeps it, and the rest of what proceedToTransform does is done here.
void DynamicsWorld::integrateTransforms(btScalar dt) {
  btTransform predicted;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& rb = *m_nonStaticRigidBodies[i];
    rb.setHitFraction(1.0f);
    if (!rb.isActive() || rb.isStaticOrKinematicObject()) continue;
    integrate(rb, dt, predicted);
    BodyState& s = *stateOf(&rb);
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    if (s.inertiaKept && std::memcmp(&predicted.getBasis(), &basis, sizeof(btMatrix3x3)) == 0 &&
        std::memcmp(&basis, &s.inertiaBasis, sizeof(btMatrix3x3)) == 0 &&
        std::memcmp(&rb.getInvInertiaDiagLocal(), &s.inertiaLocal, sizeof(btVector3)) == 0) {
      rb.setInterpolationWorldTransform(predicted);
      rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
      rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
      rb.setWorldTransform(predicted);
      continue;
    }
    rb.proceedToTransform(predicted);
    s.inertiaKept = true;
    s.inertiaBasis = predicted.getBasis();
    s.inertiaLocal = rb.getInvInertiaDiagLocal();
  }
}

namespace {

// Two bases bit for bit the same (as raw words: a few loads, no call).
bool sameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
  std::uint64_t x[sizeof(btMatrix3x3) / 8], y[sizeof(btMatrix3x3) / 8];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < sizeof x / 8; ++i) differ |= x[i] ^ y[i];
  return differ == 0;
}

// A shape's bounds at a pose, as its getAabb works them out. For a box that is
// btTransformAabb: the centre, less and plus a reach that follows the basis
// and the box alone. Most boxes here keep their basis from step to step, so
// the reach is kept per body and worked out again only for another basis.
void boundsAt(BodyState& s, const btCollisionShape& shape, const btTransform& pose, btVector3& low,
              btVector3& high) {
  if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) {
    shape.getAabb(pose, low, high);
    return;
  }
  if (!s.reachKept || !sameBits(pose.getBasis(), s.reachBasis)) {
    const auto& box = static_cast<const btBoxShape&>(shape);
    btVector3 unused;
    // At the origin, the upper corner is the reach itself (0 + x is x).
    btTransformAabb(box.getHalfExtentsWithoutMargin(), box.getMargin(), btTransform(pose.getBasis()), unused,
                    s.reach);
    s.reachKept = true;
    s.reachBasis = pose.getBasis();
  }
  low = pose.getOrigin() - s.reach;
  high = pose.getOrigin() + s.reach;
}

}  // namespace

// Bullet's bounds update (btCollisionWorld::updateSingleAabb for every awake
// body), with two shortcuts that leave the broadphase exactly as Bullet's own
// update would:
// - a static body's bounds follow from its pose and shape alone; while both
//   are as they were, they are not worked out again;
// - a box's reach from its centre is kept while its basis stays (boundsAt);
// - bounds still inside the proxy's enlarged volume in the moving set change
//   no tree: what btDbvtBroadphase::setAabb does then is done here, without the
//   call and the checks it makes on the way.
void DynamicsWorld::updateAabbs() {
  auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
  // The proxy kept in the moving set, at the head of this stage's list.
  auto keep = [&](btDbvtProxy& proxy) {
    ++broadphase.m_updates_call;
    btDbvtProxy*& list = broadphase.m_stageRoots[proxy.stage];
    if (proxy.links[0]) proxy.links[0]->links[1] = proxy.links[1];
    else list = proxy.links[1];
    if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
    btDbvtProxy*& current = broadphase.m_stageRoots[broadphase.m_stageCurrent];
    proxy.stage = broadphase.m_stageCurrent;
    proxy.links[0] = nullptr;
    proxy.links[1] = current;
    if (current) current->links[0] = &proxy;
    current = &proxy;
  };
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    auto& proxy = *static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    const bool moving = proxy.stage != btDbvtBroadphase::STAGECOUNT;
    if (o->isStaticObject()) {
      BodyState& s = *stateOf(o);
      if (s.boundsKept && moving && proxy.m_aabbMin == s.boundsMin && proxy.m_aabbMax == s.boundsMax &&
          o->getWorldTransform() == s.boundsPose &&
          proxy.leaf->volume.Contain(btDbvtVolume::FromMM(s.boundsMin, s.boundsMax))) {
        keep(proxy);
        continue;
      }
      updateSingleAabb(o);
      s.boundsKept = true;
      s.boundsPose = o->getWorldTransform();
      s.boundsMin = proxy.m_aabbMin;
      s.boundsMax = proxy.m_aabbMax;
      continue;
    }
    BodyState& s = *stateOf(o);
    const btCollisionShape& shape = *o->getCollisionShape();
    btVector3 low, high;
    boundsAt(s, shape, o->getWorldTransform(), low, high);
    low -= threshold;
    high += threshold;
    if (getDispatchInfo().m_useContinuous && o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o->isStaticOrKinematicObject()) {
      btVector3 low2, high2;
      boundsAt(s, shape, o->getInterpolationWorldTransform(), low2, high2);
      low2 -= threshold;
      high2 += threshold;
      low.setMin(low2);
      high.setMax(high2);
    }
    if (!((high - low).length2() < btScalar(1e12))) {
      updateSingleAabb(o);  // Bullet's own way with bounds out of all reason
    } else if (moving && proxy.leaf->volume.Contain(btDbvtVolume::FromMM(low, high))) {
      keep(proxy);
      proxy.m_aabbMin = low;
      proxy.m_aabbMax = high;
    } else {
      broadphase.setAabb(&proxy, low, high, m_dispatcher1);
    }
  }
}

void PhysicsWorld::Impl::step(float dt) {
  fixedDt = dt;
  // A tag or an ignore list changes only through setTag, setIgnoredTags (which
  // applies it at once) or a field written by name: while neither count moved,
  // no collider has a rule to compare again.
  const unsigned long ruleWrites = GameObject::tagChanges() + namedFieldWrites();
  const bool rulesMayDiffer = ruleWrites != seenRuleWrites;
  seenRuleWrites = ruleWrites;
  for (std::size_t i = 0; i < states.size(); ++i) {
    syncPose(*states[i]);
    applySettings(*states[i]);
    if (rulesMayDiffer) applyPairRules(*states[i]);
  }
  // maxSubSteps 0: exactly one step of dt, after which Bullet clears the forces.
  triggerTouches.clear();
  world.stepSimulation(dt, 0);
  writeBack();
  gatherEvents();
}

}  // namespace tw
