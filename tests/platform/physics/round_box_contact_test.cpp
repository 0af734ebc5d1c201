// The sphere-box and capsule-box contact against Bullet's general convex test for the same poses.

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/physics/round_box_contact.h"

namespace tw::test {
namespace {

// Puts a round shape and a box through two Bullet dispatchers, one with its stock algorithms and
// one altered by useRoundBoxContacts, and requires the same contact from both. contact() finds the
// pair's algorithm, runs it once and copies the manifold's point into a Point, or returns nothing
// when there is none. The stock answer is the expected value, so the table holds poses and no
// computed contacts. Each pose runs with the round shape first and then second, because normal and
// point are given on the second body and change with the order.
struct Point {
  btVector3 normal;  // on the manifold's second body
  btVector3 onB;
  btScalar distance;
};

// One pass of the dispatcher's algorithm for the pair (first, second): the
// manifold's point, if any, and whether the general convex test made it.
std::optional<Point> contact(btCollisionDispatcher& dispatcher, btCollisionObject& first, btCollisionObject& second,
                             bool* general = nullptr) {
  const btCollisionObjectWrapper w0(nullptr, first.getCollisionShape(), &first, first.getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper w1(nullptr, second.getCollisionShape(), &second, second.getWorldTransform(), -1, -1);
  // With no manifold passed in, the algorithm makes its own when it runs, which is why the result
  // is collected from the algorithm afterwards.
  btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  // Tells the caller which path was taken; equal numbers would prove nothing if both dispatchers
  // had picked the same algorithm.
  if (general) *general = dynamic_cast<btConvexConvexAlgorithm*>(algorithm) != nullptr;
  btManifoldResult result(&w0, &w1);
  btDispatcherInfo info;
  algorithm->processCollision(&w0, &w1, info, &result);
  btManifoldArray manifolds;
  algorithm->getAllContactManifolds(manifolds);
  std::optional<Point> out;
  // A manifold can exist and hold no points, so a pair out of reach also comes back as an empty
  // optional.
  if (manifolds.size() == 1 && manifolds[0]->getNumContacts() > 0) {
    const btManifoldPoint& p = manifolds[0]->getContactPoint(0);
    EXPECT_EQ(manifolds[0]->getNumContacts(), 1);
    // The body order must be the caller's, or the normals of the two dispatchers could not be
    // compared.
    EXPECT_EQ(manifolds[0]->getBody0(), &first);
    out = Point{p.m_normalWorldOnB, p.m_positionWorldOnB, p.getDistance()};
  }
  // The algorithm sits in memory from the dispatcher, so it is destroyed by hand and its memory
  // handed back. Its manifold goes with it, so the Point has to be copied out before this.
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
  return out;
}

// The axis need not be unit length, as btQuaternion divides by its length, but it must not be
// zero; hence the z axis as default even for an angle of 0.
btTransform pose(const btVector3& at, const btVector3& axis = btVector3(0, 0, 1), btScalar angle = 0) {
  return btTransform(btQuaternion(axis, angle), at);
}

struct Case {
  const char* name;
  const btConvexShape* round;
  btVector3 half;  // the box's, with its margin inside
  btScalar margin;
  btTransform box;
  btTransform at;  // the round shape's pose
  bool alongAxis;  // lying flat: any point along the capsule's axis is as near
};

TEST(RoundBoxContact, MatchesBulletsConvexTestInBothOrders) {
  const btCapsuleShape player(0.5f, 1.0f);  // 1 between the caps' centres
  const btSphereShape hook(0.25f);
  const btVector3 tile(2.0f, 0.2f, 2.0f);  // a raft piece
  // The tile's top is at 0.2 and an upright capsule reaches 1 below its centre, so y = 1.19 sinks
  // 0.01, 1.215 hovers 0.015 and 1.23 hovers 0.03. The core is the box less its margin, 0.16 high
  // here; at y = 0.61 the lower cap's centre is at 0.11, inside it.
  const Case cases[] = {
      {"resting on the face", &player, tile, 0.04f, pose({0, 0, 0}), pose({0.3f, 1.19f, -0.4f}), false},
      {"sunk a little", &player, tile, 0.04f, pose({0, 0, 0}), pose({-1.2f, 1.12f, 0.7f}), false},
      {"over a seam, this tile's side", &player, tile, 0.04f, pose({2.0f, 0, 0}), pose({0.01f, 1.19f, 0.5f}), false},
      {"over a seam, past the core", &player, tile, 0.04f, pose({2.0f, 0, 0}), pose({-0.03f, 1.15f, 0.5f}), false},
      {"beside the top edge", &player, tile, 0.04f, pose({0, 0, 0}), pose({2.4f, 0.78f, 0.2f}), false},
      {"beside the corner", &player, tile, 0.04f, pose({0, 0, 0}), pose({2.25f, 0.75f, -2.3f}), false},
      {"beside the side's top", &player, tile, 0.04f, pose({0, 0, 0}), pose({2.3f, 0.6f, 0.2f}), true},
      {"against the side", &player, tile, 0.04f, pose({0, 0, 0}), pose({2.49f, 0.0f, 1.0f}), true},
      {"tilted", &player, tile, 0.04f, pose({0, 0, 0}), pose({0.5f, 1.05f, 0.0f}, {0, 0, 1}, 0.5f), false},
      {"tilted over the edge", &player, tile, 0.04f, pose({0, 0, 0}), pose({2.2f, 0.9f, 0.3f}, {1, 0, 1}, 0.7f), false},
      {"on a turned tile", &player, tile, 0.04f, pose({0, 0, 0}, {1, 0, 0}, 0.15f), pose({0.0f, 1.18f, 1.0f}), false},
      {"on a thin board", &player, {0.5f, 0.05f, 0.5f}, 0.0125f, pose({0, 0, 0}, {0, 1, 0}, 0.4f),
       pose({0.1f, 1.04f, 0.1f}), false},
      // Within the pair's contact breaking threshold (0.02 here) and past it.
      {"just separated", &player, tile, 0.04f, pose({0, 0, 0}), pose({0.0f, 1.215f, 0.0f}), false},
      {"out of reach", &player, tile, 0.04f, pose({0, 0, 0}), pose({0.0f, 1.23f, 0.0f}), false},
      {"lying down", &player, tile, 0.04f, pose({0, 0, 0}), pose({0.2f, 0.69f, 0.3f}, {0, 0, 1}, SIMD_HALF_PI), true},
      {"into the core", &player, tile, 0.04f, pose({0, 0, 0}), pose({0.4f, 0.61f, 0.1f}), false},
      {"sphere on the face", &hook, tile, 0.04f, pose({0, 0, 0}), pose({0.5f, 0.44f, 0.3f}), false},
      {"sphere beside the top edge", &hook, tile, 0.04f, pose({0, 0, 0}), pose({2.15f, 0.33f, 0.0f}), false},
      {"sphere beside the corner", &hook, tile, 0.04f, pose({0, 0, 0}), pose({2.1f, 0.3f, 2.1f}), false},
      {"sphere on a turned crate", &hook, {0.4f, 0.3f, 0.5f}, 0.04f, pose({0, 0, 0}, {1, 1, 0}, 0.6f),
       pose({0.5f, 0.45f, 0.1f}), false},
      {"sphere on a thin board", &hook, {0.5f, 0.05f, 0.5f}, 0.0125f, pose({0, 0, 0}, {0, 1, 0}, 0.4f),
       pose({0.3f, 0.29f, 0.2f}), false},
      {"sphere just separated", &hook, tile, 0.04f, pose({0, 0, 0}), pose({0.0f, 0.465f, 0.0f}), false},
      {"sphere out of reach", &hook, tile, 0.04f, pose({0, 0, 0}), pose({0.0f, 0.48f, 0.0f}), false},
      {"sphere into the core", &hook, tile, 0.04f, pose({0, 0, 0}), pose({1.5f, 0.1f, 0.5f}), false},
  };
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher bullet(&config);
  btCollisionDispatcher ours(&config);
  useRoundBoxContacts(ours);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    btBoxShape boxShape(c.half);
    // Bullet keeps the outer size when a box's margin changes and resizes the core instead, so
    // this must follow the constructor, which may pick a smaller margin for a thin box.
    boxShape.setMargin(c.margin);
    btCollisionObject box, round;
    box.setCollisionShape(&boxShape);
    box.setWorldTransform(c.box);
    round.setCollisionShape(const_cast<btConvexShape*>(c.round));
    round.setWorldTransform(c.at);
    for (const bool roundFirst : {true, false}) {
      SCOPED_TRACE(roundFirst ? "round shape first" : "box first");
      btCollisionObject& first = roundFirst ? round : box;
      btCollisionObject& second = roundFirst ? box : round;
      bool general = false;
      const std::optional<Point> want = contact(bullet, first, second, &general);
      ASSERT_TRUE(general);
      const std::optional<Point> got = contact(ours, first, second, &general);
      ASSERT_FALSE(general);
      ASSERT_EQ(got.has_value(), want.has_value());
      // Both agree that there is no contact, so there is nothing to dereference.
      if (!want) continue;
      EXPECT_NEAR(got->distance, want->distance, 2e-4f);
      // For unit normals this allows about 0.0045 radians, a quarter of a degree.
      EXPECT_GT(got->normal.dot(want->normal), 1.0f - 1e-5f) << got->normal.x() << " " << got->normal.y() << " "
                                                             << got->normal.z();
      btVector3 apart = got->onB - want->onB;
      // Drops the part of the difference that runs along the capsule's local Y axis, where both
      // answers may be right. A rotation's column has unit length, so the projection needs no
      // division. Lying down, that axis is world X.
      if (c.alongAxis) apart -= apart.dot(c.at.getBasis().getColumn(1)) * c.at.getBasis().getColumn(1);
      EXPECT_LT(apart.length(), 1e-3f) << got->onB.x() << " " << got->onB.y() << " " << got->onB.z() << " against "
                                       << want->onB.x() << " " << want->onB.y() << " " << want->onB.z();
    }
  }
}

}  // namespace
}  // namespace tw::test
