// Which pairs may collide, and the cheap touch test for box triggers.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace tw {
namespace {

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
// (Out of line: the near callback's common path stays short.)
[[gnu::noinline]] bool boxesOverlap(const btBoxShape& boxA, const btTransform& ta, const btBoxShape& boxB,
                                    const btTransform& tb, btScalar slack) {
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

// What btCollisionDispatcher::needsCollision answers, without the call into the
// library: a pair is tested while either body is awake and neither has the
// other on its list of bodies not to collide with.
bool eitherAwake(const btCollisionObject& a, const btCollisionObject& b) {
  return (a.isActive() || b.isActive()) && a.checkCollideWith(&b) && b.checkCollideWith(&a);
}

// A pair Bullet does not test this step keeps the touch it had.
[[gnu::noinline]] bool touchedBefore(const BodyState& a, const BodyState& b) {
  const PhysicsWorld::Impl& world = *a.world;
  const std::uint64_t key = pairKey(a, b);
  const auto it = std::lower_bound(world.touching.begin(), world.touching.end(), key,
                                   [](const Touch& t, std::uint64_t k) { return t.key < k; });
  return it != world.touching.end() && it->key == key && it->trigger;
}

}  // namespace

// Pairs in which a box trigger meets a box need only whether they touch: the
// test above stands in for Bullet's box-box contact generation, whose points
// no trigger uses (the debris in the sea's volumes made it a large part of a
// step). The touch is kept in the world's trigger list, read with the
// manifolds; a pair Bullet does not test this step (both bodies asleep)
// keeps the touch it had.
void pairNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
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
  if (!eitherAwake(*oa, *ob)) {
    if (touchedBefore(*a, *b)) world.triggerTouches.emplace_back(a, b);
    return;
  }
  // Most pairs are a piece well inside a volume of the sea: its bounds (which
  // hold it with room to spare) inside an unturned trigger box settle it.
  // (The half extents with margin, and the inner ball, are kept with the shape.)
  const btCollisionObject* volume = a->trigger ? oa : ob;
  const btCollisionObject* other = volume == oa ? ob : oa;
  const BodyState& volumeState = volume == oa ? *a : *b;
  const BodyState& otherState = volume == oa ? *b : *a;
  const btTransform& tv = volume->getWorldTransform();
  if (volumeState.kind == MotionKind::Static ? volumeState.staticUnturned : unturned(tv.getBasis())) {
    const btVector3& half = volumeState.boxHalf;
    const btVector3 low = tv.getOrigin() - half, high = tv.getOrigin() + half;
    const btBroadphaseProxy* p = other->getBroadphaseHandle();
    if (p && low.x() <= p->m_aabbMin.x() && low.y() <= p->m_aabbMin.y() && low.z() <= p->m_aabbMin.z() &&
        p->m_aabbMax.x() <= high.x() && p->m_aabbMax.y() <= high.y() && p->m_aabbMax.z() <= high.z()) {
      world.triggerTouches.emplace_back(a, b);
      return;
    }
    // A piece at the surface pokes out of the volume. The ball inside it
    // (as wide as its thinnest side) meeting the box is a point both hold,
    // so they touch; a little off that ball's edge leaves rounding out of it.
    const btVector3& centre = other->getWorldTransform().getOrigin();
    btVector3 nearest = centre;
    nearest.setMax(low);
    nearest.setMin(high);
    const btScalar inner = otherState.boxInner;
    if ((centre - nearest).length2() < inner * inner) {
      world.triggerTouches.emplace_back(a, b);
      return;
    }
  }
  if (boxesOverlap(*static_cast<const btBoxShape*>(oa->getCollisionShape()), oa->getWorldTransform(),
                   *static_cast<const btBoxShape*>(ob->getCollisionShape()), ob->getWorldTransform(), kTouching))
    world.triggerTouches.emplace_back(a, b);
}

std::unique_ptr<btOverlapFilterCallback> makePairFilter() { return std::make_unique<PairFilter>(); }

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
}  // namespace tw
