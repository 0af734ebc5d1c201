#include "platform/physics/round_box_contact.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include <utility>

namespace tw {
namespace {

// How far a point sticks out of a box of half extents h, per axis (0 inside).
btVector3 outside(const btVector3& p, const btVector3& h) {
  btVector3 q = p;
  q.setMax(-h);
  q.setMin(h);
  return p - q;
}

// The parameter t in [0, 1] of the point of segment a + t d nearest to the box
// of half extents h (centred, unturned). The squared distance is convex in t
// and quadratic between the places where a coordinate crosses a face, so each
// of those pieces is minimised in closed form.
btScalar nearestOnSegment(const btVector3& a, const btVector3& d, const btVector3& h) {
  btScalar cuts[8];
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const btScalar face : {-h[i], h[i]}) {
      const btScalar t = (face - a[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  for (int k = 1; k < n; ++k)  // at most eight: an insertion sort
    for (int j = k; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  btScalar best = 0, bestDistance = BT_LARGE_FLOAT;
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar t0 = cuts[k], t1 = cuts[k + 1];
    if (t1 <= t0) continue;
    // Which faces the piece lies beyond, from its middle.
    const btScalar mid = btScalar(0.5) * (t0 + t1);
    btScalar qa = 0, qb = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar x = a[i] + mid * d[i];
      const btScalar face = x > h[i] ? h[i] : x < -h[i] ? -h[i] : x;
      if (face == x) continue;
      qa += d[i] * d[i];
      qb += d[i] * (a[i] - face);
    }
    // Flat (the segment parallel to the faces it lies beyond): its middle.
    const btScalar t = qa > 0 ? btMin(t1, btMax(t0, -qb / qa)) : mid;
    const btScalar distance = outside(a + t * d, h).length2();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = t;
    }
  }
  return best;
}

struct RoundBoxResult {
  btVector3 normal;  // from the box towards the round shape, world
  btVector3 onBox;   // world
  btScalar distance;  // below 0: how deep they overlap
};

// A sphere is a capsule whose segment is a point.
RoundBoxResult roundBox(const btConvexShape& round, const btTransform& tc, const btBoxShape& box, const btTransform& tb) {
  const btVector3 core = box.getHalfExtentsWithoutMargin();
  const btScalar margin = box.getMargin();
  btScalar radius;
  btVector3 axis(0, 0, 0);
  if (round.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(round);
    radius = capsule.getRadius();
    axis = tc.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  } else {
    radius = static_cast<const btSphereShape&>(round).getRadius();
  }
  // The segment in the box's frame.
  const btVector3 a = tb.invXform(tc.getOrigin() - axis);
  const btVector3 b = tb.invXform(tc.getOrigin() + axis);
  const btVector3 d = b - a;

  const btScalar t = nearestOnSegment(a, d, core);
  const btVector3 p = a + t * d;
  const btVector3 gap = outside(p, core);
  const btScalar length = gap.length();
  btVector3 normal, onBox;
  btScalar distance;
  if (length > SIMD_EPSILON) {
    normal = gap / length;
    onBox = p - gap + normal * margin;
    distance = length - radius - margin;
  } else {
    // The segment reaches into the core: out through the face that needs the
    // least travel, from the segment's end deepest below it.
    distance = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i)
      for (const btScalar side : {btScalar(-1), btScalar(1)}) {
        const btScalar ea = side * a[i], eb = side * b[i];
        const btScalar depth = core[i] + margin + radius - btMin(ea, eb);
        if (depth >= distance) continue;
        distance = depth;
        normal.setZero();
        normal[i] = side;
        onBox = ea < eb ? a : eb < ea ? b : btScalar(0.5) * (a + b);
        const btVector3 rim = core + btVector3(margin, margin, margin);
        onBox.setMax(-rim);
        onBox.setMin(rim);
        onBox[i] = side * rim[i];
      }
    distance = -distance;
  }
  return RoundBoxResult{tb.getBasis() * normal, tb * onBox, distance};
}

class RoundBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  RoundBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                      const btCollisionObjectWrapper* w1)
      : btActivatingCollisionAlgorithm(ci, w0, w1) {}

  ~RoundBoxAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo&,
                        btManifoldResult* result) override {
    // Made on first use and in the pair's order, as the general test does.
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    result->setPersistentManifold(manifold_);
    const bool roundFirst = w1->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* rw = roundFirst ? w0 : w1;
    const btCollisionObjectWrapper* bw = roundFirst ? w1 : w0;
    const RoundBoxResult r =
        roundBox(*static_cast<const btConvexShape*>(rw->getCollisionShape()), rw->getWorldTransform(),
                 *static_cast<const btBoxShape*>(bw->getCollisionShape()), bw->getWorldTransform());
    // The point and normal belong to the manifold's second body.
    if (manifold_->getBody1() == bw->getCollisionObject())
      result->addContactPoint(r.normal, r.onBox, r.distance);
    else
      result->addContactPoint(-r.normal, r.onBox + r.normal * r.distance, r.distance);
    result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};

struct RoundBoxCreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* w0,
                                                 const btCollisionObjectWrapper* w1) override {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RoundBoxAlgorithm));
    return new (memory) RoundBoxAlgorithm(ci, w0, w1);
  }
};

// Holds nothing: one serves every dispatcher.
RoundBoxCreateFunc createRoundBox;

}  // namespace

void useRoundBoxContacts(btCollisionDispatcher& dispatcher) {
  for (const int round : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
    dispatcher.registerCollisionCreateFunc(round, BOX_SHAPE_PROXYTYPE, &createRoundBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, round, &createRoundBox);
  }
}

}  // namespace tw
