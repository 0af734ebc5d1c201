// Poses between game code and the simulation: drift, teleports, lerps,
// carried children, and bodies leaving and rejoining the simulation.

#include <cmath>

#include "physics_fixture.h"

namespace tw::test {
namespace {

using Sync = PhysicsTest;
using Strings = std::vector<std::string>;

// Moves its object a little each frame, the way debris drifts on the sea.
class Drift : public Behaviour<Drift> {
 public:
  static constexpr const char* kClassName = "Drift";
  static void describe(ClassBuilder<Drift>& b) { b.field("speed", &Drift::speed); }
  void update() override { gameObject().translate(-kForward * speed * Time::deltaTime()); }
  float speed = 0.2f;
};

TEST_F(Sync, DriftWrittenByGameCodeMovesAFrozenBody) {
  GameObject& o = body("debris", ColliderShape::Box, Vec3(0, 1, 0));
  o.setEulerAngles(Vec3(0, 90, 0));  // backward is -X
  rb(o).setConstraints(kFreezeAll);
  o.add<Drift>();
  steps(50);
  expectNear(o.position(), Vec3(-0.2f * 50 * kStep, 1, 0), 1e-4f);

  rb(o).setConstraints(kFreezeAll & ~kFreezePositionY);  // now it falls while it drifts
  steps(25);
  EXPECT_LT(o.position().y, 0.5f);
  EXPECT_NEAR(o.position().x, -0.2f * 75 * kStep, 1e-4f);
}

TEST_F(Sync, ATeleportKeepsTheVelocityAndAFallOnFromThere) {
  GameObject& o = body("ball", ColliderShape::Sphere, Vec3(0, 50, 0));
  steps(10);
  const Vec3 v = rb(o).velocity();
  o.setPosition(Vec3(7, 20, 3));
  steps(1);
  expectNear(rb(o).velocity(), v + Vec3(0, -9.81f * kStep, 0), 1e-4f);
  expectNear(o.position(), Vec3(7, 20 + rb(o).velocity().y * kStep, 3), 1e-4f);
}

// The body keeps its velocity through pose writes (drifting debris needs
// that), so this lerp runs without gravity to land exactly.
TEST_F(Sync, ALerpTowardATargetIsNotFoughtBack) {
  GameObject& o = body("hook", ColliderShape::Box, Vec3(0, 10, 0));
  rb(o).setUseGravity(false);
  const Vec3 target(4, 2, -3);
  const Quat turn = fromEuler(Vec3(0, 120, 0));
  for (int i = 0; i < 200; ++i) {
    o.setPose(lerpClamped(o.position(), target, 5 * kStep), slerpClamped(o.rotation(), turn, 5 * kStep));
    steps(1);
  }
  expectNear(o.position(), target, 1e-3f);
  EXPECT_GT(std::abs(glm::dot(o.rotation(), turn)), 1.0f - 1e-5f);
  expectNear(rb(o).velocity(), Vec3(0));
}

// Parent the child at an offset that overlaps the parent's collider.
GameObject& carry(GameObject& child, GameObject& parent) {
  child.setPosition(parent.position() + Vec3(0.6f, 0, 0));
  child.setParent(&parent);
  return child;
}

TEST_F(Sync, APinnedChildFollowsAMovingParentWithoutPushingIt) {
  GameObject& hook = body("hook", ColliderShape::Sphere, Vec3(0, 5, 0));
  GameObject& barrel = body("barrel", ColliderShape::Box, Vec3(0, 8, 0));
  rb(hook).setUseGravity(false);
  steps(1);
  rb(hook).setVelocity(Vec3(2, 0, 0));
  rb(barrel).setKinematic(true);
  carry(barrel, hook);
  for (int i = 0; i < 30; ++i) {
    steps(1);
    expectNear(barrel.position(), hook.position() + Vec3(0.6f, 0, 0), 1e-4f);
  }
  expectNear(rb(hook).velocity(), Vec3(2, 0, 0), 1e-5f);
  EXPECT_TRUE(probe(hook).heard.empty());
}

// A collider without a body, carried by a kinematic parent that game code moves.
TEST_F(Sync, AStaticChildColliderTravelsWithItsParent) {
  GameObject& raft = body("raft", ColliderShape::Box, Vec3(0, 0, 0));
  rb(raft).setKinematic(true);
  GameObject& plank = solid("plank", ColliderShape::Box, Vec3(0));
  carry(plank, raft);
  steps(1);
  raft.setPosition(Vec3(0, 0, 8));
  steps(1);
  RayHit hit;
  ASSERT_TRUE(world().raycast(Vec3(0.6f, 5, 8), -kUp, 10, hit));
  EXPECT_EQ(hit.collider, &col(plank));
  EXPECT_FALSE(world().raycast(Vec3(0.6f, 5, 0), -kUp, 10, hit));
}

// A plank under a plain object that later becomes a body: from that body's
// first step on, the plank is carried by it, so it neither touches nor pushes it.
TEST_F(Sync, ABodyThatJoinsAboveAStillChildCarriesItFromItsFirstStep) {
  GameObject& raft = scene().create("raft");
  GameObject& plank = solid("plank", ColliderShape::Box, Vec3(0));
  carry(plank, raft);
  steps(3);
  raft.add<Rigidbody>([](Rigidbody& r) { r.useGravity = false; });
  raft.add<Collider>([](Collider& c) { c.shape = ColliderShape::Box; });
  raft.add<ContactProbe>();
  steps(5);
  expectNear(raft.position(), Vec3(0));
  expectNear(rb(raft).velocity(), Vec3(0));
  EXPECT_TRUE(probe(raft).heard.empty());
}

// A thrown body under a parent that stays put flies on its own (the hook is a child of the raft).
TEST_F(Sync, ADynamicChildOfAStillParentIsSimulated) {
  GameObject& raft = scene().create("raft");
  raft.setPosition(Vec3(10, 0, 0));
  raft.setEulerAngles(Vec3(0, 90, 0));
  GameObject& hook = body("hook", ColliderShape::Sphere, Vec3(10, 5, 0));
  hook.setParent(&raft);
  steps(1);
  rb(hook).addForce(Vec3(0, 0, 100), ForceMode::Impulse);
  steps(10);
  const float t = 11 * kStep;
  EXPECT_NEAR(hook.position().y, 5 - 0.5f * 9.81f * t * t, 0.05f);
  EXPECT_NEAR(hook.position().z, 100 * 10 * kStep, 1e-3f);
  EXPECT_EQ(hook.parent(), &raft);
}

TEST_F(Sync, DeactivatingRemovesTheBodyAndReactivatingRestoresIt) {
  floor();
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 3, 0));
  steps(10);
  ball.setActive(false);
  const Vec3 held = ball.position();
  steps(20);
  expectNear(ball.position(), held);
  EXPECT_FALSE(world().checkSphere(held, 0.1f));
  ball.setActive(true);
  steps(80);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.01f);
  EXPECT_EQ(probe(ball).changes(), Strings{"begin"});
}

TEST_F(Sync, ADisabledRigidbodyLeavesAStaticCollider) {
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 3, 0));
  GameObject& pebble = body("pebble", ColliderShape::Sphere, Vec3(0, 6, 0), 0.1f);
  steps(5);
  rb(ball).setEnabled(false);
  const Vec3 held = ball.position();
  steps(60);
  expectNear(ball.position(), held);
  EXPECT_NEAR(pebble.position().y, held.y + 1.0f, 0.02f);  // resting on it
  rb(ball).setEnabled(true);
  steps(5);
  EXPECT_LT(ball.position().y, held.y - 0.01f);
}

// A resting body whose support is destroyed falls, even asleep.
TEST_F(Sync, DestroyingASupportWakesWhatRestsOnIt) {
  GameObject& shelf = solid("shelf", ColliderShape::Box, Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 0.5f, 0));
  steps(200);
  scene().destroy(shelf);
  steps(30);
  EXPECT_LT(ball.position().y, -0.5f);
}

// The grown shape's bounds grow too: moved next to a marker, it reaches the
// marker, which the smaller shape's bounds would have stayed clear of.
TEST_F(Sync, ScaleSizesTheShape) {
  for (const ColliderShape shape : {ColliderShape::Sphere, ColliderShape::Box}) {
    SCOPED_TRACE(shape == ColliderShape::Box ? "box" : "ball");
    GameObject& ball = body("ball", shape, Vec3(0, 3, 0));
    rb(ball).setConstraints(kFreezeRotation);  // the box keeps its basis throughout
    GameObject& ground = floor();
    GameObject& marker = solid("marker", ColliderShape::Box, Vec3(10.6f, 3, 0));
    col(marker).isTrigger = true;
    ball.setLocalScale(Vec3(3));
    steps(100);
    EXPECT_NEAR(ball.position().y, 1.5f, 0.02f);
    col(ball).size = Vec3(2);
    steps(60);
    EXPECT_NEAR(ball.position().y, 3.0f, 0.05f);
    EXPECT_EQ(probe(ball).first("enter"), nullptr);
    ball.setPosition(Vec3(8, 3, 0));
    steps(2);
    EXPECT_NE(probe(ball).first("enter"), nullptr);
    scene().destroy(ball);
    scene().destroy(ground);
    scene().destroy(marker);
    steps(1);
  }
}

}  // namespace
}  // namespace tw::test
