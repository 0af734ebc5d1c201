// Contact and trigger callbacks, pair exclusion and tag rules.

#include "physics_fixture.h"

namespace tw::test {
namespace {

using Contacts = PhysicsTest;
using Strings = std::vector<std::string>;

TEST_F(Contacts, ABodyFallingThroughATriggerEntersAndLeavesOnce) {
  GameObject& water = solid("water", ColliderShape::Box, Vec3(0, 0, 0), Vec3(4, 1, 4), "water");
  col(water).setTrigger(true);
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 3, 0));
  steps(150);
  EXPECT_EQ(probe(ball).changes(), (Strings{"enter", "leave"}));
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave"}));
  EXPECT_EQ(probe(ball).first("enter")->other, "water");
  EXPECT_EQ(probe(water).first("enter")->other, "ball");
  EXPECT_LT(ball.position().y, -5.0f);  // a trigger holds nothing up
}

TEST_F(Contacts, AKinematicBodyMovedByGameCodeMeetsAStaticTrigger) {
  GameObject& water = solid("water", ColliderShape::Box, Vec3(0, -1, 0), Vec3(10, 1, 10), "water");
  col(water).setTrigger(true);
  GameObject& player = body("player", ColliderShape::Capsule, Vec3(0, 3, 0));
  rb(player).setKinematic(true);
  steps(2);
  player.setPosition(Vec3(0, -1, 0));
  steps(2);
  player.setPosition(Vec3(0, 3, 0));
  steps(2);
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave"}));
}

// A box trigger meets a box by their true shapes, not by their bounds: a box
// turned 45 degrees off a trigger's corner is inside the trigger's bounds
// long before it touches.
TEST_F(Contacts, ABoxMeetsABoxTriggerByItsShapeNotItsBounds) {
  GameObject& water = solid("water", ColliderShape::Box, Vec3(0), Vec3(2), "water");
  col(water).setTrigger(true);
  GameObject& crate = body("crate", ColliderShape::Box, Vec3(1.5f, 0, 1.5f));
  rb(crate).setKinematic(true);
  crate.setRotation(fromEuler(Vec3(0, 45, 0)));
  const struct {
    Vec3 at;
    std::size_t changes;  // enter and leave events heard so far
  } moves[] = {
      {{1.5f, 0, 1.5f}, 0},   // its face 0.71 from the trigger's corner, its bounds across it: apart
      {{1.3f, 0, 1.3f}, 1},   // its face past the corner: in
      {{0.0f, 0, 0.0f}, 1},   // wholly inside: in
      {{0.0f, 0, 1.6f}, 1},   // a corner of it 0.11 into the trigger's side: still in
      {{0.0f, 0, 1.75f}, 2},  // that corner 0.04 out: out
  };
  for (const auto& m : moves) {
    crate.setPosition(m.at);
    steps(2);
    EXPECT_EQ(probe(crate).changes().size(), m.changes) << m.at.x << " " << m.at.z;
  }
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave"}));
}

// A trigger turned by game code meets boxes by its turned shape: a small box
// in a corner of its square is out once the square stands on its corner.
TEST_F(Contacts, ATriggerTurnedByGameCodeMeetsBoxesByItsTurnedShape) {
  GameObject& water = solid("water", ColliderShape::Box, Vec3(0), Vec3(2), "water");
  col(water).setTrigger(true);
  GameObject& crate = body("crate", ColliderShape::Box, Vec3(0.85f, 0, 0.85f));
  crate.setLocalScale(Vec3(0.2f));
  rb(crate).setKinematic(true);
  steps(2);
  EXPECT_EQ(probe(crate).changes(), Strings{"enter"});
  water.setRotation(fromEuler(Vec3(0, 45, 0)));
  steps(2);
  EXPECT_EQ(probe(crate).changes(), (Strings{"enter", "leave"}));
}

TEST_F(Contacts, SwitchingToATriggerEndsTheContactAndEnters) {
  GameObject& shelf = solid("shelf", ColliderShape::Box, Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 0.6f, 0));
  steps(50);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.01f);
  col(shelf).setTrigger(true);
  steps(100);
  EXPECT_EQ(probe(ball).changes(), (Strings{"begin", "end", "enter", "leave"}));
  EXPECT_EQ(probe(ball).first("end")->frame, probe(ball).first("enter")->frame);
  EXPECT_LT(ball.position().y, -2.0f);
}

class RestingContact : public PhysicsTest, public ::testing::WithParamInterface<ColliderShape> {};

// One begin, then a persist on every step: no flicker while resting, asleep or
// not. At this spot a resting capsule's contact distance wavers around
// zero.
TEST_P(RestingContact, BeginsOnceAndPersistsEveryStep) {
  floor(Vec3(200, 1.2f, 0));
  GameObject& o = body("resting", GetParam(), Vec3(203, 2.8f, 0));
  steps(250);
  const ContactProbe& p = probe(o);
  ASSERT_EQ(p.changes(), Strings{"begin"});
  const long begin = p.first("begin")->frame;
  EXPECT_EQ(p.count("persist"), engine.frameCount() - begin);
  EXPECT_EQ(p.heard.back().frame, engine.frameCount());
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestingContact,
                         ::testing::Values(ColliderShape::Sphere, ColliderShape::Capsule, ColliderShape::Box));

// Steps that find the same touches as the last are settled from the last
// step's list; a collider taken out changes that list. Here one box is taken
// out and, in the same frame, the other lifted clear: the next step finds no
// touch at all, and the lifted box's contact must still end, once.
TEST_F(Contacts, AContactEndsWhenItsStepAlsoLostAColliderTakenOut) {
  floor();
  GameObject& a = body("a", ColliderShape::Box, Vec3(-3, 0.5f, 0));
  GameObject& b = body("b", ColliderShape::Box, Vec3(3, 0.5f, 0));
  steps(20);
  ASSERT_EQ(probe(b).changes(), Strings{"begin"});
  const int persists = probe(b).count("persist");
  steps(5);
  EXPECT_EQ(probe(b).count("persist"), persists + 5) << "resting: one persist a step";
  col(a).setEnabled(false);
  b.setPosition(Vec3(3, 10, 0));
  steps(1);
  EXPECT_EQ(probe(b).changes(), (Strings{"begin", "end"}));
  EXPECT_EQ(probe(b).count("persist"), persists + 5);
  b.setPosition(Vec3(3, 0.5f, 0));
  rb(b).setVelocity(Vec3(0));
  steps(3);
  EXPECT_EQ(probe(b).changes(), (Strings{"begin", "end", "begin"})) << "and begins again when put back";
}

TEST_F(Contacts, ExcludingIsIdempotentAndOneRestoreUndoesIt) {
  GameObject& ground = floor();
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 2, 0));
  for (int i = 0; i < 1000; ++i) col(ball).ignoreCollision(col(ground));
  EXPECT_TRUE(col(ground).ignoresCollisionWith(col(ball)));
  steps(60);
  EXPECT_LT(ball.position().y, -1.5f);  // passed through
  EXPECT_TRUE(probe(ball).heard.empty());

  col(ground).ignoreCollision(col(ball), false);
  EXPECT_FALSE(col(ball).ignoresCollisionWith(col(ground)));
  ball.setPosition(Vec3(0, 2, 0));
  rb(ball).setVelocity(Vec3(0));
  steps(80);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.01f);  // collides again
  EXPECT_EQ(probe(ball).changes(), Strings{"begin"});
}

TEST_F(Contacts, ExcludingAndRestoringAPairAlreadyInContact) {
  GameObject& ground = floor();
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 0.5f, 0));
  steps(150);  // resting, asleep
  col(ball).ignoreCollision(col(ground));
  steps(10);
  EXPECT_EQ(probe(ball).changes(), (Strings{"begin", "end"}));
  EXPECT_LT(ball.position().y, 0.3f);  // sinking into the floor
  EXPECT_GT(ball.position().y, -0.5f);

  // Restored while the two still overlap: the pair comes back at once.
  col(ball).ignoreCollision(col(ground), false);
  steps(2);
  EXPECT_EQ(probe(ball).changes(), (Strings{"begin", "end", "begin"}));
}

TEST_F(Contacts, ATagRuleCoversObjectsCreatedLaterAndSwitchesOff) {
  GameObject& ground = floor();
  col(ground).setIgnoredTags({"barrel", "Fish"});
  GameObject& barrel = body("barrel", ColliderShape::Sphere, Vec3(0, 2, 0), 1.0f, "barrel");
  GameObject& plank = body("plank", ColliderShape::Sphere, Vec3(3, 2, 0), 1.0f, "plank");
  steps(60);
  EXPECT_LT(barrel.position().y, -1.5f);
  EXPECT_NEAR(plank.position().y, 0.5f, 0.01f);
  EXPECT_TRUE(col(barrel).ignoresCollisionWith(col(ground)));
  EXPECT_FALSE(col(plank).ignoresCollisionWith(col(ground)));

  // The rule now names the resting plank, and no longer the barrel.
  col(ground).setIgnoredTags({"plank"});
  barrel.setPosition(Vec3(0, 2, 0));
  rb(barrel).setVelocity(Vec3(0));
  steps(80);
  EXPECT_NEAR(barrel.position().y, 0.5f, 0.01f);
  EXPECT_LT(plank.position().y, -1.5f);

  col(ground).setIgnoredTags({});
  EXPECT_FALSE(col(plank).ignoresCollisionWith(col(ground)));
}

// After steps in which no rule changed, a tag changed by game code and a rule's
// entry written by name still take effect at the next step.
TEST_F(Contacts, ARuleFollowsARetaggedObjectAndAnEntryWrittenByName) {
  GameObject& ground = floor();
  col(ground).setIgnoredTags({"barrel"});
  GameObject& plank = body("plank", ColliderShape::Sphere, Vec3(0, 0.5f, 0), 1.0f, "plank");
  GameObject& crate = body("crate", ColliderShape::Sphere, Vec3(3, 0.5f, 0), 1.0f, "crate");
  steps(40);
  EXPECT_NEAR(plank.position().y, 0.5f, 0.01f);

  plank.setTag("barrel");
  steps(40);
  EXPECT_LT(plank.position().y, -1.5f);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.01f);

  ASSERT_TRUE(Collider::classInfo().field("ignoredTags")->writeAt(&col(ground), 0, "crate"));
  steps(40);
  EXPECT_LT(crate.position().y, -1.5f);
}

// Two debris that both never collide with "barrel": a barrel passes through
// them, and they still collide with each other.
TEST_F(Contacts, TagRulesBetweenDebris) {
  GameObject& cloth = body("cloth", ColliderShape::Box, Vec3(0, 0.5f, 0), 1.0f, "cloth");
  GameObject& bottle = body("bottle", ColliderShape::Box, Vec3(0, 1.6f, 0), 1.0f, "bottle");
  GameObject& barrel = body("barrel", ColliderShape::Box, Vec3(0, 4, 0), 1.0f, "barrel");
  floor();
  for (GameObject* o : {&cloth, &bottle}) col(*o).setIgnoredTags({"barrel"});
  steps(100);
  EXPECT_NEAR(cloth.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(bottle.position().y, 1.5f, 0.02f);
  EXPECT_NEAR(barrel.position().y, 0.5f, 0.02f);  // inside both, resting on the floor
  EXPECT_EQ(probe(barrel).changes(), Strings{"begin"});
  EXPECT_EQ(probe(barrel).first("begin")->other, "floor");
}

TEST_F(Contacts, CallbacksReachOnlyEnabledComponentsOfTheObject) {
  floor();
  GameObject& ball = body("ball", ColliderShape::Sphere, Vec3(0, 0.6f, 0));
  ContactProbe& on = probe(ball);
  ContactProbe& off = ball.add<ContactProbe>();  // a second one
  off.setEnabled(false);
  steps(20);
  EXPECT_EQ(on.changes(), Strings{"begin"});
  EXPECT_TRUE(off.heard.empty());
}

// A player standing in the water: a kinematic capsule inside a static trigger.
class LeavingTriggers : public PhysicsTest {
 protected:
  LeavingTriggers()
      : water(solid("water", ColliderShape::Box, Vec3(0, 0, 0), Vec3(10, 4, 10), "water")),
        player(body("player", ColliderShape::Capsule, Vec3(0, 0, 0))) {
    col(water).setTrigger(true);
    rb(player).setKinematic(true);
    steps(3);
    EXPECT_EQ(probe(water).changes(), Strings{"enter"});
  }
  GameObject& water;
  GameObject& player;
};

TEST_F(LeavingTriggers, DeactivatedInsideItLeavesAtOnceAndEntersAgainWhenShownInside) {
  const long frame = Time::frameCount();
  player.setActive(false);
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave"}));
  EXPECT_EQ(probe(water).heard.back().frame, frame) << "heard at once, not a step later";
  EXPECT_EQ(probe(water).heard.back().other, "player");
  EXPECT_EQ(probe(player).changes(), Strings{"enter"}) << "an inactive object hears nothing";
  steps(3);
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave"}));

  player.setActive(true);
  steps(2);
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave", "enter"}));
  EXPECT_EQ(probe(player).changes(), (Strings{"enter", "enter"}));
}

TEST_F(LeavingTriggers, ADisabledColliderLeavesForBothSides) {
  col(player).setEnabled(false);
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave"}));
  EXPECT_EQ(probe(player).changes(), (Strings{"enter", "leave"}));
  col(player).setEnabled(true);
  steps(2);
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave", "enter"}));
}

TEST_F(LeavingTriggers, ADestroyedObjectLeavesAtTheEndOfItsFrame) {
  scene().destroy(player);
  EXPECT_EQ(probe(water).changes(), Strings{"enter"}) << "destruction waits for the end of the frame";
  steps(1);
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave"}));
  steps(3);
  EXPECT_EQ(probe(water).changes(), (Strings{"enter", "leave"}));
}

TEST_F(LeavingTriggers, ATriggerTakenOutLeavesWhatWasInIt) {
  water.setActive(false);
  EXPECT_EQ(probe(player).changes(), (Strings{"enter", "leave"}));
}

// Takes a collider out of the simulation when its object enters a trigger.
class RemoveOnEnter : public Behaviour<RemoveOnEnter> {
 public:
  static constexpr const char* kClassName = "RemoveOnEnter";
  static void describe(ClassBuilder<RemoveOnEnter>&) {}
  void onTriggerEnter(const Contact&) override {
    if (Collider* target = victim.get()) target->setEnabled(false);
  }
  Ref<Collider> victim;
};

// Two triggers entered in one step; the first enter's handler takes the player
// out. The second trigger hears its enter before its leave.
TEST_F(Contacts, ALeaveDuringTheHandOutComesAfterTheStepsOtherEvents) {
  GameObject& a = solid("a", ColliderShape::Box, Vec3(0, -5, 0), Vec3(2, 2, 2));
  GameObject& b = solid("b", ColliderShape::Box, Vec3(0, -5, 0), Vec3(2, 2, 2));
  col(a).setTrigger(true);
  col(b).setTrigger(true);
  GameObject& player = body("player", ColliderShape::Sphere, Vec3(0, 5, 0));
  rb(player).setKinematic(true);
  a.add<RemoveOnEnter>([&](RemoveOnEnter& r) { r.victim = &col(player); });
  b.add<RemoveOnEnter>([&](RemoveOnEnter& r) { r.victim = &col(player); });
  steps(2);
  player.setPosition(Vec3(0, -5, 0));
  steps(1);
  EXPECT_EQ(probe(a).changes(), (Strings{"enter", "leave"}));
  EXPECT_EQ(probe(b).changes(), (Strings{"enter", "leave"}));
  EXPECT_EQ(probe(player).changes(), (Strings{"enter", "enter", "leave", "leave"}));
}

}  // namespace
}  // namespace tw::test
