/*
 * Checks the position, rotation and scale of objects, alone and under a parent, and the text form
 * of vectors and rotations. Angles are in degrees, and a yaw of 90 turns forward (0, 0, 1) to (1,
 * 0, 0). Results are compared component by component with a small tolerance, because they pass
 * through quaternions.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace tw::test {
namespace {

void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

using Transforms = EngineTest;

TEST_F(Transforms, ParentingKeepsTheWorldPose) {
  GameObject& raft = scene().create("raft");
  raft.setPose(Vec3(10, 0, 0), fromEuler(Vec3(0, 90, 0)));
  GameObject& hook = scene().create("hook");
  hook.setPose(Vec3(10, 2, 5), fromEuler(Vec3(0, 45, 0)));
  // Only the local pose is recomputed here. The hook stays where it was in the world and follows
  // the raft from now on.
  hook.setParent(&raft);
  expectNear(hook.position(), Vec3(10, 2, 5));
  expectNear(hook.eulerAngles(), Vec3(0, 45, 0));
  // The last argument selects world axes. Along the raft's own turned axes the same step would
  // have moved it in z.
  raft.translate(Vec3(1, 0, 0), true);
  expectNear(hook.position(), Vec3(11, 2, 5));
  EXPECT_EQ(raft.firstChild(), &hook);
}

TEST_F(Transforms, AxesEulerLookAtRotateAround) {
  GameObject& o = scene().create("o");
  o.setEulerAngles(Vec3(0, 90, 0));
  expectNear(o.forward(), Vec3(1, 0, 0));
  expectNear(o.eulerAngles(), Vec3(0, 90, 0));
  // Without the world flag the step follows the object's own axes, so 2 along local z becomes 2
  // along world x.
  o.translate(Vec3(0, 0, 2));  // local forward
  expectNear(o.position(), Vec3(2, 0, 0));
  o.lookAt(Vec3(2, 0, -5));
  expectNear(o.forward(), Vec3(0, 0, -1));
  // Turns the object about the world origin: a quarter turn takes (2, 0, 0) to (0, 0, -2).
  o.rotateAround(Vec3(0, 0, 0), kUp, 90);
  expectNear(o.position(), Vec3(0, 0, -2));
  o.setEulerAngles(Vec3(30, 0, 0));
  expectNear(o.eulerAngles(), Vec3(30, 0, 0));
}

TEST_F(Transforms, ScaledParentScalesChildOffsets) {
  GameObject& p = scene().create("p");
  p.setLocalScale(Vec3(2));
  GameObject& c = p.addChild("c");
  c.setLocalPosition(Vec3(1, 0, 0));
  // The local offset of 1 is multiplied by the parent's scale of 2, and the inverse below divides
  // it out again.
  expectNear(c.position(), Vec3(2, 0, 0));
  expectNear(c.lossyScale(), Vec3(2));
  expectNear(p.inverseTransformPoint(Vec3(2, 0, 0)), Vec3(1, 0, 0));
}

// Vectors and rotations as fields: spaces or commas between exactly as many numbers as the type holds.
TEST(VectorFields, ParseExactlyTheirNumbers) {
  Vec3 v(9.0f);
  EXPECT_TRUE(FieldTraits<Vec3>::write(v, " 1.5, -2 3 "));
  expectNear(v, Vec3(1.5f, -2.0f, 3.0f));
  EXPECT_EQ(FieldTraits<Vec3>::read(v).str(), "1.5 -2 3");
  for (const char* bad : {"1 2", "1 2 3 4", "1 2 x", ""}) {
    EXPECT_FALSE(FieldTraits<Vec3>::write(v, bad)) << bad;
    // A refused text must not leave some of the numbers written.
    expectNear(v, Vec3(1.5f, -2.0f, 3.0f));
  }
  Vec2 p(0.0f);
  EXPECT_TRUE(FieldTraits<Vec2>::write(p, "4,5"));
  EXPECT_EQ(FieldTraits<Vec2>::read(p).str(), "4 5");
  EXPECT_FALSE(FieldTraits<Vec2>::write(p, "4 5 6"));
  Quat q = identityRotation();
  EXPECT_TRUE(FieldTraits<Quat>::write(q, "0 90 0"));
  expectNear(q * kForward, kRight);
  Vec3 angles;
  // A rotation is written as three angles, so its text can be parsed as a vector.
  ASSERT_TRUE(FieldTraits<Vec3>::write(angles, FieldTraits<Quat>::read(q).str()));
  expectNear(angles, Vec3(0, 90, 0));
}

}  // namespace
}  // namespace tw::test
