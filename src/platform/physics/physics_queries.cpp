// Ray casts and overlap tests of the physics world.

#include <algorithm>
#include <utility>

#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/physics_world_impl.h"

namespace tw {
namespace {

// Longest ray we cast: far beyond any scene, short enough for Bullet's precision.
constexpr float kMaxRay = 1e5f;
// Room around each collider's bounds before its exact test, against rounding.
constexpr btScalar kRaySlack = 0.01f;
// How far clear of a box a ray must start, and how deep into it it must run,
// to count as meeting it without Bullet's cast. The cast stops within 0.01 of
// a surface, so a start or an end closer than that could go either way.
constexpr btScalar kSureMargin = 0.02f;

bool isTrigger(const btBroadphaseProxy* proxy) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestRayResultCallback::needsCollision(proxy) && (triggers || !isTrigger(proxy));
  }
  bool triggers;
};

// Any point at or inside the surface counts. It stands in for Bullet's
// manifold result, which would keep the points.
struct OverlapResult : btManifoldResult {
  OverlapResult(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* other)
      : btManifoldResult(probe, other) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    if (depth <= 0.0f) hit = true;
  }
  bool hit = false;
};

// The probe against each collider where its object is now, as Bullet's
// contact test would find it, without the broadphase: its bounds are the last
// step's, and bringing them up to date would change what the next step finds.
bool overlaps(PhysicsWorld::Impl& impl, btCollisionShape& shape, const btTransform& pose, bool triggers) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  struct : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      return 0;
    }
  } filter;  // the collision groups, as Bullet's contact test reads them
  btVector3 low, high;
  shape.getAabb(pose, low, high);
  const btVector3 slack(kRaySlack, kRaySlack, kRaySlack);
  low -= slack;
  high += slack;
  for (const auto& state : impl.states) {
    btRigidBody& rb = *state->rb;
    btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
    if (!proxy || !filter.needsCollision(proxy) || (!triggers && isTrigger(proxy))) continue;
    const btTransform at = impl.queryPose(*state);
    btVector3 otherLow, otherHigh;
    rb.getCollisionShape()->getAabb(at, otherLow, otherHigh);
    if (!TestAabbAgainstAabb2(low, high, otherLow, otherHigh)) continue;
    const btCollisionObjectWrapper a(nullptr, &shape, &probe, pose, -1, -1);
    const btCollisionObjectWrapper b(nullptr, rb.getCollisionShape(), &rb, at, -1, -1);
    btCollisionAlgorithm* algorithm = impl.dispatcher.findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) continue;
    OverlapResult result(&a, &b);
    algorithm->processCollision(&a, &b, impl.world.getDispatchInfo(), &result);
    algorithm->~btCollisionAlgorithm();
    impl.dispatcher.freeCollisionAlgorithm(algorithm);
    if (result.hit) return true;
  }
  return false;
}

}  // namespace

// Where the step would put the body, read without putting it there: what
// syncPose writes when it would write, else Bullet's own pose. A query that
// wrote it would leave traces the next step sees (the pose's basis as given
// rather than as integrated, the velocity taken for interpolation), and the
// game would play differently for having asked.
btTransform PhysicsWorld::Impl::queryPose(const BodyState& s) const {
  const btTransform& now = s.rb->getWorldTransform();
  if (!objectMayHaveMoved(s)) return now;
  const GameObject& o = *s.object;
  const Vec3 p = o.position();
  const Quat q = o.rotation();
  if (p == s.position && q == s.rotation) return now;
  return btTransform(toBt(q), toBt(p));
}

namespace {

// One ray against the colliders one at a time. The broadphase's bounds are
// not brought up to date for a ray: a scene holds few colliders, and testing
// each one's own bounds costs less than refreshing the broadphase before every ray.
struct Ray {
  Ray(const Vec3& origin, const Vec3& direction, float length, bool hitTriggers)
      : from(toBt(origin)),
        to(toBt(origin + glm::normalize(direction) * length)),
        callback(from, to, hitTriggers),
        fromPose(btQuaternion::getIdentity(), from),
        toPose(btQuaternion::getIdentity(), to) {}
  // Test one body; true when it is met closer than anything before. A ray that
  // needs only whether it meets something (`any`) may skip Bullet's cast.
  bool test(const btRigidBody& rb, const btTransform& pose, bool any = false) {
    const btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
    if (!proxy || !callback.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return false;
    const btVector3 slack(kRaySlack, kRaySlack, kRaySlack);
    btVector3 low, high, normal;
    rb.getCollisionShape()->getAabb(pose, low, high);
    btScalar reach = callback.m_closestHitFraction;
    if (!btRayAabb(from, to, low - slack, high + slack, reach, normal)) return false;
    if (any && surelyMeets(rb, pose)) return true;
    // A hit is taken only when it is closer, so the closest fraction moves exactly when one is.
    const btScalar closest = callback.m_closestHitFraction;
    btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btRigidBody*>(&rb), rb.getCollisionShape(),
                                    pose, callback);
    return callback.m_closestHitFraction != closest;
  }
  // Whether the ray surely meets the body, as Bullet's cast would find: it
  // starts well outside a box and runs well into it. (A ray meets a box's
  // sharp corners, margin included; only contacts round them.) Other shapes
  // and near cases are left to the cast.
  bool surelyMeets(const btRigidBody& rb, const btTransform& pose) const {
    const btCollisionShape* shape = rb.getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto& box = *static_cast<const btBoxShape*>(shape);
    const btVector3 a = pose.invXform(from), d = pose.invXform(to) - a;
    const btVector3 outer = box.getHalfExtentsWithMargin();
    if (btFabs(a.x()) <= outer.x() + kSureMargin && btFabs(a.y()) <= outer.y() + kSureMargin &&
        btFabs(a.z()) <= outer.z() + kSureMargin)
      return false;
    const btVector3 inner = outer - btVector3(kSureMargin, kSureMargin, kSureMargin);
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
      if (!(inner[i] > 0)) return false;
      if (d[i] == 0) {
        if (btFabs(a[i]) >= inner[i]) return false;
        continue;
      }
      btScalar t0 = (-inner[i] - a[i]) / d[i], t1 = (inner[i] - a[i]) / d[i];
      if (t0 > t1) std::swap(t0, t1);
      enter = btMax(enter, t0);
      leave = btMin(leave, t1);
    }
    return enter < leave;
  }
  btVector3 from, to;
  RayCallback callback;
  btTransform fromPose, toPose;
};

float rayLength(const Vec3& direction, float maxDistance) {
  const float length = std::min(maxDistance, kMaxRay);
  return length > 0.0f && glm::length(direction) >= 1e-6f ? length : 0.0f;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit,
                           bool hitTriggers) const {
  const float length = rayLength(direction, maxDistance);
  if (length == 0.0f) return false;
  Ray ray(origin, direction, length, hitTriggers);
  for (const auto& state : impl_->states) ray.test(*state->rb, impl_->queryPose(*state));
  const RayCallback& callback = ray.callback;
  if (!callback.hasHit()) return false;
  hit.collider = static_cast<BodyState*>(callback.m_collisionObject->getUserPointer())->collider;
  hit.point = toVec(callback.m_hitPointWorld);
  hit.normal = toVec(callback.m_hitNormalWorld.normalized());
  hit.distance = callback.m_closestHitFraction * length;
  return true;
}

// Whether any collider is met does not hang on the order they are tested in:
// the one the last ray met is likely met again, so it goes first.
// Each collider's pose is read just before it is tested: the ray often ends at the first.
bool PhysicsWorld::raycastAny(const Vec3& origin, const Vec3& direction, float maxDistance, bool hitTriggers) const {
  const float length = rayLength(direction, maxDistance);
  if (length == 0.0f) return false;
  Ray ray(origin, direction, length, hitTriggers);
  Impl& impl = *impl_;
  const auto& states = impl.states;
  auto test = [&](std::size_t i) { return ray.test(*states[i]->rb, impl.queryPose(*states[i]), true); };
  std::size_t& first = impl.anyRayFirst;
  if (first < states.size() && test(first)) return true;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (i == first || !test(i)) continue;
    first = i;
    return true;
  }
  return false;
}

bool PhysicsWorld::checkSphere(const Vec3& centre, float radius, bool hitTriggers) const {
  btSphereShape sphere(std::max(radius, 1e-4f));
  return overlaps(*impl_, sphere, btTransform(btQuaternion::getIdentity(), toBt(centre)), hitTriggers);
}

bool PhysicsWorld::checkCapsule(const Vec3& a, const Vec3& b, float radius, bool hitTriggers) const {
  const Vec3 axis = b - a;
  const float length = glm::length(axis);
  // Bullet's capsule lies along Y: turn Y onto the segment.
  const btQuaternion turn =
      length > 1e-6f ? shortestArcQuat(btVector3(0, 1, 0), toBt(axis / length)) : btQuaternion::getIdentity();
  btCapsuleShape capsule(std::max(radius, 1e-4f), length);
  return overlaps(*impl_, capsule, btTransform(turn, toBt((a + b) * 0.5f)), hitTriggers);
}

}  // namespace tw
