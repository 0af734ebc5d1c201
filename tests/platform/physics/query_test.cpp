// Ray casts and overlap tests.

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "physics_fixture.h"
#include "platform/install/install_platform.h"

namespace tw::test {
namespace {

using Queries = PhysicsTest;

// Along +Z from the origin: a trigger at 2, boxes at 5 and 10 (unit size).
class RayScene : public PhysicsTest {
 protected:
  RayScene() {
    col(trigger).setTrigger(true);
    steps(1);
  }
  GameObject& trigger = solid("trigger", ColliderShape::Box, Vec3(0, 0, 2));
  GameObject& near = solid("near", ColliderShape::Box, Vec3(0, 0, 5));
  GameObject& far = solid("far", ColliderShape::Box, Vec3(0, 0, 10));
};

TEST_F(RayScene, FirstHitWithinTheMaximumLength) {
  RayHit hit;
  EXPECT_FALSE(world().raycast(Vec3(0), kForward, 1.4f, hit));
  ASSERT_TRUE(world().raycast(Vec3(0), kForward, 1.6f, hit));
  EXPECT_EQ(hit.collider, &col(trigger));  // triggers count by default
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

  EXPECT_FALSE(world().raycast(Vec3(0), kForward, 4.4f, hit, false));
  ASSERT_TRUE(world().raycast(Vec3(0), Vec3(0, 0, 3), 4.6f, hit, false));  // direction need not be unit
  EXPECT_EQ(hit.collider, &col(near));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  expectNear(hit.point, Vec3(0, 0, 4.5f), 1e-3f);
  expectNear(hit.normal, Vec3(0, 0, -1), 1e-3f);

  // Starting inside a collider does not report it.
  ASSERT_TRUE(world().raycast(Vec3(0, 0, 5), kForward, 20, hit));
  EXPECT_EQ(hit.collider, &col(far));
  EXPECT_FALSE(world().raycast(Vec3(0), -kForward, 20, hit));
  EXPECT_FALSE(world().raycast(Vec3(0), kForward, 0, hit));
}

// The any-hit ray answers as the closest-hit one does for every ray, whichever
// collider the one before it met, moves included.
TEST_F(RayScene, AnAnyHitRayAnswersAsTheClosestHitRay) {
  struct Ray {
    Vec3 origin;
    Vec3 direction;
    float length;
    bool triggers;
  };
  const Ray rays[] = {
      {Vec3(0), kForward, 1.4f, true},          {Vec3(0), kForward, 1.6f, true},
      {Vec3(0), kForward, 4.4f, false},         {Vec3(0), Vec3(0, 0, 3), 4.6f, false},
      {Vec3(0, 0, 5), kForward, 20, true},      {Vec3(0, 0, 5), kForward, 4.4f, true},
      {Vec3(0), -kForward, 20, true},           {Vec3(0), kForward, 0, true},
      {Vec3(0), Vec3(0), 20, true},             {Vec3(0, 0, 12), -kForward, 1.6f, false},
      {Vec3(0, 0, 9.4f), kForward, 0.2f, true}, {Vec3(0, 3, 0), kForward, 20, true},
      // Through the near box, into it by a little, just short of it, along and
      // across its edges and corners, from just outside it and from within.
      {Vec3(0.3f, -0.2f, 0), kForward, 6, false},     {Vec3(0.1f, 0.1f, 0), kForward, 4.52f, false},
      {Vec3(0.1f, 0.1f, 0), kForward, 4.56f, false},  {Vec3(0.1f, 0.1f, 0), kForward, 4.49f, false},
      {Vec3(0.49f, 0, 0), kForward, 6, false},        {Vec3(0.48f, 0.48f, 0), kForward, 6, false},
      {Vec3(0.49f, 0.49f, 0), kForward, 6, false},    {Vec3(0.51f, 0.2f, 0), kForward, 6, false},
      {Vec3(0, 0, 4.485f), kForward, 1, false},       {Vec3(0, 0, 4.47f), kForward, 1, false},
      {Vec3(0, 0, 4.6f), kForward, 0.2f, false},      {Vec3(-2, 1.5f, 3), Vec3(2, -1.5f, 2), 4, false},
      {Vec3(-0.505f, 1.495f, 5.495f), Vec3(1, -1, 0), 2.5f, false},
      // Down onto the turned board, as a ground check would: its middle, near its
      // rim, and off its corner though within its bounds.
      {Vec3(0, -3, -5), -kUp, 1.16f, false},          {Vec3(0, -3, -5), -kUp, 1.2f, false},
      {Vec3(1.8f, -3, -5), -kUp, 2, false},           {Vec3(2.2f, -3, -5), -kUp, 2, false},
      {Vec3(1.95f, -3, -3.05f), -kUp, 2, false},
  };
  // A board 4 x 0.4 x 4 turned 20 degrees about Y, its top at y = -4.
  GameObject& board = solid("board", ColliderShape::Box, Vec3(0, -4.2f, -5), Vec3(4, 0.4f, 4));
  board.setRotation(glm::angleAxis(glm::radians(20.0f), kUp));
  steps(1);
  RayHit hit;
  for (int round = 0; round < 2; ++round) {
    for (const Ray& r : rays) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " from z " << r.origin.z << " length " << r.length);
      EXPECT_EQ(world().raycastAny(r.origin, r.direction, r.length, r.triggers),
                world().raycast(r.origin, r.direction, r.length, hit, r.triggers));
    }
    // The collider met last goes elsewhere: the next rays must not trust it.
    near.setPosition(Vec3(0, 3, 5));
  }
}

TEST_F(RayScene, QueriesSeePosesWrittenThisFrame) {
  near.setPosition(Vec3(0, 0, 3.5f));
  RayHit hit;
  ASSERT_TRUE(world().raycast(Vec3(0), kForward, 20, hit, false));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  near.setPosition(Vec3(5, 0, 5));
  EXPECT_TRUE(world().checkSphere(Vec3(5, 0, 5), 0.1f));
  EXPECT_FALSE(world().checkSphere(Vec3(0, 0, 5), 0.1f));
}

// Each way of moving a collider under a parent (itself under a base), done
// between two rays with no step between them, shows in the second, of either
// kind.
TEST_F(Queries, RepeatedRaysFollowEveryKindOfMove) {
  struct Case {
    const char* name;
    void (*move)(GameObject& holder, GameObject& box, GameObject& other);
    float distance;  // to the box's near face, along +Z from the origin
  };
  const Case cases[] = {
      {"parent moved", [](GameObject& h, GameObject&, GameObject&) { h.setPosition(Vec3(0, 0, -1)); }, 3.5f},
      {"parent moved locally", [](GameObject& h, GameObject&, GameObject&) { h.setLocalPosition(Vec3(0, 0, 1)); },
       5.5f},
      {"parent turned",
       [](GameObject& h, GameObject&, GameObject&) { h.setEulerAngles(Vec3(0, 180, 0)); }, -1.0f},
      {"child moved locally", [](GameObject&, GameObject& b, GameObject&) { b.setLocalPosition(Vec3(0, 0, 3)); },
       2.5f},
      {"child reparented", [](GameObject&, GameObject& b, GameObject& o) { b.setParent(&o, false); }, 6.5f},
      {"base moved", [](GameObject& h, GameObject&, GameObject&) { h.parent()->setPosition(Vec3(0, 0, -1)); }, 3.5f},
      // The base has one pose write more than the other object, so the writes
      // counted up the box's chain come out the same after the move.
      {"parent reparented", [](GameObject& h, GameObject&, GameObject& o) { h.setParent(&o, false); }, 6.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& base = scene().create("base");
    base.setPosition(Vec3(0));
    base.setRotation(identityRotation());
    GameObject& holder = scene().create("holder");
    holder.setParent(&base, false);
    GameObject& other = scene().create("other");
    other.setPosition(Vec3(0, 0, 2));
    GameObject& box = solid("box", ColliderShape::Box, Vec3(0));
    box.setParent(&holder, false);
    box.setLocalPosition(Vec3(0, 0, 5));
    steps(1);
    RayHit hit;
    ASSERT_TRUE(world().raycast(Vec3(0), kForward, 30, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(world().raycast(Vec3(0), kForward, 30, hit));  // nothing moved
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    c.move(holder, box, other);
    // The any-hit ray first, so that it is the first to see the move.
    EXPECT_EQ(world().raycastAny(Vec3(0), kForward, 30), c.distance >= 0);
    if (c.distance < 0) {
      EXPECT_FALSE(world().raycast(Vec3(0), kForward, 30, hit));
    } else {
      ASSERT_TRUE(world().raycast(Vec3(0), kForward, 30, hit));
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    scene().destroy(base);
    scene().destroy(other);
    steps(1);
  }
}

// A child carried by a dynamic body moves with it in the step, though its
// own pose was never written: a ray after the step finds it where it is now.
TEST_F(Queries, ARayFindsACarriedColliderWhereTheStepLeftItsCarrier) {
  GameObject& carrier = body("carrier", ColliderShape::Box, Vec3(0, 20, 0));
  GameObject& rider = solid("rider", ColliderShape::Box, Vec3(0));
  rider.setParent(&carrier, false);
  rider.setLocalPosition(Vec3(3, 0, 0));
  RayHit hit;
  steps(1);
  ASSERT_TRUE(world().raycast(Vec3(3, 30, 0), -kUp, 50, hit));
  steps(30);
  ASSERT_TRUE(world().raycast(Vec3(3, 30, 0), -kUp, 50, hit));
  EXPECT_EQ(hit.collider, &col(rider));
  EXPECT_NEAR(hit.point.y, rider.position().y + 0.5f, 1e-3f);
  EXPECT_LT(hit.point.y, 19.0f);
}

// A falling body is hit where the last step left it, though the step worked
// out its bounds before it moved.
TEST_F(Queries, ARayFindsAFallingBodyWhereTheStepLeftIt) {
  GameObject& box = body("box", ColliderShape::Box, Vec3(0, 20, 0));
  steps(30);
  const float top = box.position().y + 0.5f;
  ASSERT_LT(top, 19.0f);
  RayHit hit;
  ASSERT_TRUE(world().raycast(Vec3(0, 30, 0), -kUp, 50, hit));
  EXPECT_EQ(hit.collider, &col(box));
  EXPECT_NEAR(hit.point.y, top, 1e-3f);
}

TEST_F(RayScene, InactiveAndDestroyedCollidersAreNotHit) {
  RayHit hit;
  auto first = [&] { return world().raycast(Vec3(0), kForward, 20, hit, false) ? hit.collider : nullptr; };
  near.setActive(false);
  EXPECT_EQ(first(), &col(far));
  near.setActive(true);
  EXPECT_EQ(first(), &col(near));
  col(near).setEnabled(false);
  EXPECT_EQ(first(), &col(far));
  col(near).setEnabled(true);
  scene().destroy(near);
  steps(1);
  EXPECT_EQ(first(), &col(far));
}

struct OverlapCase {
  ColliderShape shape;
  Vec3 scale;
  float surface;  // height of the top of the collider at the origin
};
// Test names show the shape and its scale rather than the case's bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << FieldTraits<ColliderShape>::read(c.shape).str() << " scaled " << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

class SphereOverlap : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

// A sphere of radius 0.1 just inside reach of the top surface overlaps; just beyond it does not.
TEST_P(SphereOverlap, NearAndJustBeyondASurface) {
  const OverlapCase c = GetParam();
  solid("thing", c.shape, Vec3(0), c.scale);
  steps(1);
  EXPECT_TRUE(world().checkSphere(Vec3(0, c.surface + 0.09f, 0), 0.1f));
  EXPECT_FALSE(world().checkSphere(Vec3(0, c.surface + 0.11f, 0), 0.1f));
  EXPECT_TRUE(world().checkSphere(Vec3(0), 0.1f));  // deep inside
}

INSTANTIATE_TEST_SUITE_P(Shapes, SphereOverlap,
                         ::testing::Values(OverlapCase{ColliderShape::Box, Vec3(1), 0.5f},
                                           OverlapCase{ColliderShape::Box, Vec3(4, 0.2f, 4), 0.1f},
                                           OverlapCase{ColliderShape::Sphere, Vec3(2), 1.0f},
                                           OverlapCase{ColliderShape::Capsule, Vec3(1, 1.5f, 1), 1.5f}));

TEST_F(Queries, OverlapTestsAndTriggers) {
  GameObject& volume = solid("volume", ColliderShape::Sphere, Vec3(0));
  col(volume).setTrigger(true);
  steps(1);
  EXPECT_TRUE(world().checkSphere(Vec3(0, 0.55f, 0), 0.1f));
  EXPECT_FALSE(world().checkSphere(Vec3(0, 0.55f, 0), 0.1f, false));
  // A capsule lying along X from 1 to 3, radius 0.2, reaches the sphere only when it dips to 0.69.
  EXPECT_FALSE(world().checkCapsule(Vec3(1, 0, 0), Vec3(3, 0, 0), 0.2f));
  EXPECT_TRUE(world().checkCapsule(Vec3(0.69f, 0, 0), Vec3(3, 0, 0), 0.2f));
}

// The bits of every body's pose and velocity after two seconds of a small raft
// scene: a kinematic board bobbing, the player's capsule walking on it with a
// sphere and a crate beside it. Between every two steps game code moves and
// turns each body away and back; with `query`, rays and overlap tests are
// asked while they are away. (Writing the pose a query reads into Bullet
// leaves the intermediate pose behind: the step then puts the final pose in
// afresh, its turn rebuilt from the quaternion, where the unqueried world
// keeps the turn it integrated.)
std::vector<std::uint32_t> playBobbingRaft(bool query) {
  Engine engine;
  installPlatform(engine);
  Scene& scene = engine.scene();
  auto add = [&](const char* name, ColliderShape shape, const Vec3& pos, const Vec3& scale, bool kinematic) {
    GameObject& o = scene.create(name);
    o.setPosition(pos);
    o.setLocalScale(scale);
    o.add<Rigidbody>([&](Rigidbody& r) { r.isKinematic = kinematic; });
    o.add<Collider>([&](Collider& c) { c.shape = shape; });
    return &o;
  };
  GameObject* board = add("board", ColliderShape::Box, Vec3(0, -0.2f, 0), Vec3(6, 0.4f, 6), true);
  GameObject* player = add("player", ColliderShape::Capsule, Vec3(0, 1.0f, 0), Vec3(0.6f, 1, 0.6f), false);
  player->get<Rigidbody>()->setConstraints(kFreezeRotation);
  GameObject* bodies[] = {player, add("ball", ColliderShape::Sphere, Vec3(1.5f, 0.3f, 0.5f), Vec3(0.6f), false),
                          add("crate", ColliderShape::Box, Vec3(-1.5f, 0.3f, -0.5f), Vec3(0.6f), false)};
  for (int frame = 0; frame < 100; ++frame) {
    board->setPosition(Vec3(0, -0.2f + 0.05f * std::sin(0.2f * float(frame)), 0));
    player->setRotation(glm::angleAxis(0.03f, kUp) * player->rotation());
    player->get<Rigidbody>()->setVelocity(player->forward() * 1.5f);
    for (GameObject* o : bodies) {
      const Vec3 p = o->position();
      const Quat q = o->rotation();
      o->setPosition(p + Vec3(0.3f, 0.1f, 0));
      o->setRotation(glm::angleAxis(0.5f, kUp) * q);
      if (query) {
        PhysicsWorld& world = PhysicsWorld::current();
        RayHit hit;
        world.raycast(o->position() + Vec3(0, 3, 0), -kUp, 6, hit);
        world.raycastAny(o->position() + Vec3(0, 3, 0), -kUp, 6);
        world.checkSphere(o->position(), 0.3f);
        world.checkCapsule(o->position(), o->position() + Vec3(0, 1, 0), 0.3f);
      }
      o->setPosition(p);
      o->setRotation(q);
    }
    engine.frame(0.02f);  // one physics step a frame
  }
  std::vector<std::uint32_t> bits;
  auto keep = [&](const float* v, int n) {
    for (int i = 0; i < n; ++i) bits.push_back(std::bit_cast<std::uint32_t>(v[i]));
  };
  for (GameObject* o : bodies) {
    const Vec3 p = o->position(), v = o->get<Rigidbody>()->velocity(), w = o->get<Rigidbody>()->angularVelocity();
    const Quat q = o->rotation();
    keep(&p.x, 3);
    keep(&q.x, 4);
    keep(&v.x, 3);
    keep(&w.x, 3);
  }
  return bits;
}

TEST_F(Queries, AQueriedWorldStepsBitForBitAsAnUnqueriedOne) {
  const std::vector<std::uint32_t> plain = playBobbingRaft(false);
  EXPECT_EQ(playBobbingRaft(true), plain);
  // The player walked on the board, standing.
  const Vec3 at(std::bit_cast<float>(plain[0]), std::bit_cast<float>(plain[1]), std::bit_cast<float>(plain[2]));
  EXPECT_GT(glm::length(Vec3(at.x, 0, at.z)), 1.0f);
  EXPECT_NEAR(at.y, 1.0f, 0.1f);
}

}  // namespace
}  // namespace tw::test
