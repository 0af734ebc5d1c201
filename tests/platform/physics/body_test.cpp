// Rigid bodies: forces and impulses, axis locks, gravity, fields written by name.

#include <cmath>

#include "physics_fixture.h"

namespace tw::test {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, ForceActsForOneStepImpulseAtOnce) {
  GameObject& o = body("crate", ColliderShape::Box, Vec3(0, 10, 0), 2.0f);
  rb(o).setUseGravity(false);
  steps(1);
  // Two forces in one frame add up; each acts for the next step only.
  rb(o).addForce(Vec3(10, 0, 0));
  rb(o).addForce(Vec3(0, 0, 4));
  expectNear(rb(o).velocity(), Vec3(0));
  steps(1);
  expectNear(rb(o).velocity(), Vec3(10 * kStep / 2, 0, 4 * kStep / 2), 1e-6f);
  steps(3);
  expectNear(rb(o).velocity(), Vec3(0.1f, 0, 0.04f), 1e-6f);
  rb(o).addForce(Vec3(0, 6, 0), ForceMode::Impulse);
  expectNear(rb(o).velocity(), Vec3(0.1f, 3, 0.04f), 1e-6f);
}

TEST_F(Bodies, ThrowForcesAddToGravityForOneStep) {
  GameObject& hook = body("hook", ColliderShape::Sphere, Vec3(0, 10, 0), 1.0f);
  steps(1);
  const float vy = rb(hook).velocity().y;
  rb(hook).addForce(Vec3(0, 300, 0));
  rb(hook).addForce(Vec3(0, 0, 500));
  steps(1);
  expectNear(rb(hook).velocity(), Vec3(0, vy + 300 * kStep - 9.81f * kStep, 500 * kStep), 1e-4f);
}

TEST_F(Bodies, ForceAtAPositionTurnsTheBody) {
  GameObject& centre = body("centre", ColliderShape::Box, Vec3(0, 10, 0));
  GameObject& edge = body("edge", ColliderShape::Box, Vec3(5, 10, 0));
  for (GameObject* o : {&centre, &edge}) rb(*o).setUseGravity(false);
  steps(1);
  rb(centre).addForceAtPosition(Vec3(0, 0, 1), Vec3(0, 10, 0), ForceMode::Impulse);
  rb(edge).addForceAtPosition(Vec3(0, 0, 1), Vec3(5.5f, 10, 0), ForceMode::Impulse);
  expectNear(rb(centre).angularVelocity(), Vec3(0));
  EXPECT_GT(glm::length(rb(edge).angularVelocity()), 0.5f);
  expectNear(rb(edge).velocity(), Vec3(0, 0, 1), 1e-5f);
}

// Pushes once, from its first physics tick.
class Kick : public Behaviour<Kick> {
 public:
  static constexpr const char* kClassName = "Kick";
  static void describe(ClassBuilder<Kick>&) {}
  void fixedUpdate() override {
    if (!done) gameObject().get<Rigidbody>()->addForce(Vec3(50, 0, 0));
    done = true;
  }
  bool done = false;
};

// Steps of 0.02 s follow game time: 50 per second at 60 frames per second, none while paused.
TEST_F(Bodies, StepsFollowGameTime) {
  GameObject& o = body("ball", ColliderShape::Sphere, Vec3(0, 100, 0));
  o.add<Kick>();
  frames(60);
  expectNear(rb(o).velocity(), Vec3(50 * kStep, -9.81f, 0), 1e-3f);  // the kick acted for one step
  const Vec3 held = o.position();
  engine.setTimeScale(0);
  frames(30);
  expectNear(o.position(), held);
  engine.setTimeScale(0.5f);
  frames(60);
  EXPECT_NEAR(rb(o).velocity().y, -9.81f * 1.5f, 1e-3f);
}

struct LockCase {
  int flags;
  bool moveX, moveY, moveZ;
};
// Test names show the lock value rather than the case's bytes.
void PrintTo(const LockCase& c, std::ostream* os) { *os << "locks " << c.flags; }

class AxisLocks : public PhysicsTest, public ::testing::WithParamInterface<LockCase> {};

// Gravity, sideways forces, a push off the centre and a velocity set on every
// axis: only the free axes move, and no locked rotation turns.
TEST_P(AxisLocks, FrozenAxesNeverMove) {
  const LockCase c = GetParam();
  GameObject& o = body("debris", ColliderShape::Box, Vec3(0, 10, 0));
  rb(o).setConstraints(c.flags);
  steps(1);
  const Vec3 start = o.position();
  const Quat turn = o.rotation();
  rb(o).setVelocity(Vec3(1, 1, 1));
  rb(o).setAngularVelocity(Vec3(1, 1, 1));
  for (int i = 0; i < 20; ++i) {
    rb(o).addForce(Vec3(30, 0, -30));
    rb(o).addForceAtPosition(Vec3(0, 20, 20), o.position() + Vec3(0.5f, 0.5f, 0));
    steps(1);
  }
  const Vec3 moved = glm::abs(o.position() - start);
  const bool free[3] = {c.moveX, c.moveY, c.moveZ};
  for (int axis = 0; axis < 3; ++axis) {
    if (free[axis]) EXPECT_GT(moved[axis], 1e-2f) << "axis " << axis << " flags " << c.flags;
    else EXPECT_LT(moved[axis], 1e-6f) << "axis " << axis << " flags " << c.flags;
  }
  EXPECT_GT(std::abs(glm::dot(o.rotation(), turn)), 1.0f - 1e-6f) << "flags " << c.flags;
}

INSTANTIATE_TEST_SUITE_P(Values, AxisLocks,
                         ::testing::Values(LockCase{112, true, true, true}, LockCase{118, false, false, true},
                                           LockCase{120, true, true, false}, LockCase{122, false, true, false},
                                           LockCase{126, false, false, false}));

TEST_F(Bodies, LockingAMovingBodyStopsItOnTheLockedAxes) {
  GameObject& o = body("barrel", ColliderShape::Sphere, Vec3(0, 10, 0));
  rb(o).setUseGravity(false);
  steps(1);
  rb(o).setVelocity(Vec3(3, 3, 3));
  rb(o).setConstraints(kFreezePositionX | kFreezePositionZ | kFreezeRotation);
  expectNear(rb(o).velocity(), Vec3(0, 3, 0));
  rb(o).setConstraints(0);
  rb(o).setVelocity(Vec3(3, 3, 3));
  expectNear(rb(o).velocity(), Vec3(3, 3, 3));
}

TEST_F(Bodies, GravityPerBodyAndGlobal) {
  GameObject& falling = body("falling", ColliderShape::Sphere, Vec3(0, 50, 0));
  GameObject& floating = body("floating", ColliderShape::Sphere, Vec3(5, 50, 0));
  rb(floating).useGravity = false;
  steps(10);
  EXPECT_NEAR(rb(falling).velocity().y, -9.81f * 10 * kStep, 1e-4f);
  expectNear(floating.position(), Vec3(5, 50, 0));

  // A new world gravity reaches every body that uses gravity, and no other.
  world().setGravity(Vec3(0, -2, 0));
  expectNear(world().gravity(), Vec3(0, -2, 0));
  const float vy = rb(falling).velocity().y;
  steps(10);
  EXPECT_NEAR(rb(falling).velocity().y, vy - 2.0f * 10 * kStep, 1e-4f);
  expectNear(floating.position(), Vec3(5, 50, 0));
  rb(floating).setUseGravity(true);
  steps(1);
  EXPECT_NEAR(rb(floating).velocity().y, -2.0f * kStep, 1e-5f);
}

TEST_F(Bodies, GravityChangeReachesASleepingBody) {
  floor();
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 0.5f, 0));
  steps(200);  // long enough to fall asleep on the floor
  world().setGravity(Vec3(0, 5, 0));
  steps(40);
  EXPECT_NEAR(ball.position().y, 0.5f + 0.5f * 5 * 0.8f * 0.8f, 0.1f);
}

// Drag: one step keeps (1 - drag x step) of the velocity, and the angular drag
// the same of the spin; a new value (set or written by name) holds from the next step.
TEST_F(Bodies, DragKeepsItsShareOfTheVelocityEachStepAndFollowsEveryChange) {
  struct Case {
    const char* what;
    float drag, angularDrag;
    bool byName;
  };
  const Case cases[] = {
      {"none", 0.0f, 0.0f, false},     {"some", 2.0f, 0.5f, false},  {"heavy", 10.0f, 5.0f, false},
      {"by name", 1.0f, 3.0f, true},   {"off again", 0.0f, 0.0f, false},
      {"spin only", 0.0f, 8.0f, true},
  };
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 10, 0));
  rb(ball).setUseGravity(false);
  steps(1);
  const ClassInfo& info = Rigidbody::classInfo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.byName) {
      ASSERT_TRUE(info.field("drag")->write(&rb(ball), std::to_string(c.drag)));
      ASSERT_TRUE(info.field("angularDrag")->write(&rb(ball), std::to_string(c.angularDrag)));
    } else {
      rb(ball).drag = c.drag;
      rb(ball).angularDrag = c.angularDrag;
    }
    rb(ball).setVelocity(Vec3(4, 0, -2));
    rb(ball).setAngularVelocity(Vec3(0, 2, 0));
    for (int i = 1; i <= 3; ++i) {
      steps(1);
      const float kept = std::pow(1.0f - c.drag * kStep, float(i)), spun = std::pow(1.0f - c.angularDrag * kStep, float(i));
      // Bullet's damping is a float near 1 for a heavy drag: a few parts in 1e5 of rounding.
      expectNear(rb(ball).velocity(), Vec3(4, 0, -2) * kept, 1e-3f);
      expectNear(rb(ball).angularVelocity(), Vec3(0, 2, 0) * spun, 1e-3f);
    }
  }
}

// The scenario runner and tools write the fields by name; the world applies them at the next step.
TEST_F(Bodies, FieldsWrittenByNameTakeEffect) {
  GameObject& o = body("debris", ColliderShape::Box, Vec3(0, 10, 0));
  steps(5);
  const ClassInfo& info = Rigidbody::classInfo();
  ASSERT_TRUE(info.field("constraints")->write(&rb(o), "126"));
  const Vec3 held = o.position();
  steps(10);
  expectNear(o.position(), held);

  ASSERT_TRUE(info.field("constraints")->write(&rb(o), "0"));
  ASSERT_TRUE(info.field("useGravity")->write(&rb(o), "false"));
  steps(10);
  expectNear(o.position(), held);

  ASSERT_TRUE(info.field("isKinematic")->write(&rb(o), "true"));
  ASSERT_TRUE(info.field("useGravity")->write(&rb(o), "true"));
  steps(10);
  expectNear(o.position(), held);
  rb(o).addForce(Vec3(100, 0, 0), ForceMode::Impulse);  // a kinematic body takes no forces
  steps(1);
  expectNear(o.position(), held);

  ASSERT_TRUE(info.field("isKinematic")->write(&rb(o), "false"));
  steps(1);
  EXPECT_LT(rb(o).velocity().y, 0.0f);
  EXPECT_TRUE(o.get<Rigidbody>()->callMethod("setVelocity", "1 2 3"));
  expectNear(rb(o).velocity(), Vec3(1, 2, 3));
}

TEST_F(Bodies, ColliderFieldsWrittenByNameTakeEffect) {
  GameObject& shelf = solid("shelf", ColliderShape::Box, Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
  GameObject& ball = body("ball", ColliderShape::Box, Vec3(0, 0.5f, 0));
  const ClassInfo& info = Collider::classInfo();
  ASSERT_TRUE(info.field("shape")->write(&col(ball), "Sphere"));
  ASSERT_TRUE(info.field("size")->write(&col(ball), "2 2 2"));
  EXPECT_FALSE(info.field("shape")->write(&col(ball), "Cone"));
  steps(60);
  EXPECT_NEAR(ball.position().y, 1.0f, 0.02f);  // a sphere of radius 1 now
  ASSERT_TRUE(info.field("isTrigger")->write(&col(shelf), "true"));
  steps(30);
  EXPECT_LT(ball.position().y, 0.0f);
  EXPECT_EQ(info.field("shape")->read(&col(ball)).str(), "Sphere");
}

// Added to a live object after its collider, the body turns the static collider dynamic.
TEST_F(Bodies, ARigidbodyAddedLaterMakesTheColliderDynamic) {
  GameObject& o = solid("crate", ColliderShape::Box, Vec3(0, 5, 0));
  steps(5);
  expectNear(o.position(), Vec3(0, 5, 0));
  o.add<Rigidbody>();
  steps(5);
  EXPECT_LT(o.position().y, 4.99f);
}

TEST_F(Bodies, ANonPositiveMassIsRefused) {
  GameObject& o = body("crate", ColliderShape::Box, Vec3(0, 10, 0), 2.0f);
  rb(o).setUseGravity(false);
  steps(1);
  rb(o).setMass(0.0f);
  EXPECT_TRUE(log.contains("mass 0.000000 is not above 0"));
  EXPECT_EQ(rb(o).mass, 2.0f);
  rb(o).addForce(Vec3(4, 0, 0), ForceMode::Impulse);
  expectNear(rb(o).velocity(), Vec3(2, 0, 0));
}

}  // namespace
}  // namespace tw::test
