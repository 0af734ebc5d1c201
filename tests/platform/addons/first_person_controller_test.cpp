// The first-person controller: walking where the keys or the stick point,
// falling off a raft into the sea, swimming and climbing back on.

#include "platform/addons/first_person_controller.h"

#include <algorithm>
#include <vector>

#include "platform/addons/joystick.h"
#include "platform/physics/physics_fixture.h"

namespace tw::test {
namespace {

constexpr float kDeck = 0.3f;          // top of the raft
constexpr float kSurface = -0.2f;      // the sea
constexpr float kStanding = kDeck + 1.0f;  // the middle of a capsule 2 high standing on the deck

class FirstPersonControllerTest : public PhysicsTest {
 protected:
  FirstPersonControllerTest() {
    // A raft 4 x 4 with its deck at kDeck, in a sea whose trigger volume reaches up to kSurface.
    solid("raft", ColliderShape::Box, Vec3(0, kDeck - 0.25f, 0), Vec3(4, 0.5f, 4), "Raft");
    GameObject& sea = solid("sea", ColliderShape::Box, Vec3(0, kSurface - 10, 0), Vec3(200, 20, 200), "water");
    col(sea).setTrigger(true);
    GameObject& stick = scene().create("stick");
    joystick = &stick.add<Joystick>();
    GameObject& p = scene().create("player", "Player");
    p.setPosition(Vec3(0, kStanding + 0.05f, 0));
    p.add<Rigidbody>();
    p.add<Collider>([](Collider& c) { c.shape = ColliderShape::Capsule; });
    eyes = &p.addChild("eyes");
    eyes->setLocalPosition(Vec3(0, 0.6f, 0));
    controller = &p.add<FirstPersonController>([&](FirstPersonController& c) {
      c.waterLevel = kSurface;
      c.joystick = joystick;
      c.view = eyes;
    });
    player = &p;
    frames(30);
  }
  ContactProbe& seaProbe() { return probe(*scene().findWithTag("water")); }
  Vec3 at() const { return player->position(); }

  // Push forward (keys or stick) until `done` holds or `limit` seconds have passed.
  template <class Done>
  bool pushForwardUntil(bool keys, Done done, double limit) {
    if (keys) engine.input().queueKeyDown("W");
    else joystick->setValue(Vec2(0, 1));
    bool reached = false;
    for (int i = 0; i < limit * 60 && !reached; ++i) {
      frames(1);
      reached = done();
    }
    if (keys) engine.input().queueKeyUp("W");
    else joystick->release();
    frames(1);
    return reached;
  }

  void pushForwardFor(bool keys, double seconds) {
    pushForwardUntil(keys, [] { return false; }, seconds);
  }

  Joystick* joystick = nullptr;
  GameObject* eyes = nullptr;
  GameObject* player = nullptr;
  FirstPersonController* controller = nullptr;
};

TEST_F(FirstPersonControllerTest, StandsStillOnTheRaftWithoutInput) {
  EXPECT_TRUE(controller->isGrounded());
  const Vec3 before = at();
  frames(120);
  expectNear(at(), before, 0.01f);
  EXPECT_NEAR(at().y, kStanding, 0.02f);
  EXPECT_EQ(seaProbe().count("enter"), 0);
}

TEST_F(FirstPersonControllerTest, WalksWhereTheKeysAndTheStickPointRelativeToItsFacing) {
  struct Case {
    const char* what;
    std::vector<const char*> keys;  // held together
    Vec2 stick;
    float yaw;
    Vec3 direction;
  };
  const Vec3 forwardRight = glm::normalize(kForward + kRight);
  const Case cases[] = {
      {"W", {"W"}, {}, 0, kForward},
      {"S", {"S"}, {}, 0, -kForward},
      {"D", {"D"}, {}, 0, kRight},
      {"A", {"A"}, {}, 0, -kRight},
      {"W after turning right", {"W"}, {}, 90, kRight},
      {"Up arrow after turning left", {"Up"}, {}, -90, -kRight},
      {"stick forward", {}, {0, 1}, 0, kForward},
      {"stick pushed past its rim", {}, {3, 0}, 0, kRight},
      // Never faster than walking, whatever is held together.
      {"W and D", {"W", "D"}, {}, 0, forwardRight},
      {"W with the stick forward too", {"W"}, {0, 1}, 0, kForward},
      {"stick to its rim between forward and right", {}, {1, 1}, 0, forwardRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->setPose(Vec3(0, kStanding, 0), identityRotation());
    controller->look(c.yaw, 0);
    frames(10);
    const Vec3 from = at();
    for (const char* key : c.keys) engine.input().queueKeyDown(key);
    if (c.stick != Vec2(0.0f)) joystick->setValue(c.stick);
    frames(30);  // half a second at up to 3 units/s
    for (const char* key : c.keys) engine.input().queueKeyUp(key);
    joystick->release();
    frames(1);
    const Vec3 moved = at() - from;
    EXPECT_NEAR(glm::dot(moved, c.direction), 1.5f, 0.2f);
    EXPECT_NEAR(glm::length(moved - c.direction * glm::dot(moved, c.direction)), 0.0f, 0.05f);
    controller->look(-c.yaw, 0);
  }
}

// Two pieces side by side: the capsule meets both rounded edges at the seam
// and must neither dip, snag nor lose the ground there.
TEST_F(FirstPersonControllerTest, WalksAcrossTheSeamBetweenTwoPiecesAtAnEvenPace) {
  solid("next raft", ColliderShape::Box, Vec3(0, kDeck - 0.25f, 4), Vec3(4, 0.5f, 4), "Raft");
  for (bool keys : {true, false}) {
    SCOPED_TRACE(keys ? "keys" : "stick");
    player->setPose(Vec3(0.3f, kStanding, 0.2f), identityRotation());
    frames(10);
    std::vector<float> z{at().z};
    float lowest = at().y, highest = at().y;
    bool alwaysGrounded = true;
    pushForwardUntil(
        keys,
        [&] {
          lowest = std::min(lowest, at().y);
          highest = std::max(highest, at().y);
          alwaysGrounded = alwaysGrounded && controller->isGrounded();
          z.push_back(at().z);
          return at().z > 4.5f;
        },
        3.0);
    ASSERT_GT(at().z, 4.5f);
    EXPECT_TRUE(alwaysGrounded);
    EXPECT_NEAR(lowest, kStanding, 0.02f);
    EXPECT_NEAR(highest, kStanding, 0.02f);
    EXPECT_NEAR(at().x, 0.3f, 0.01f);
    // Every quarter second after the first covers the same ground, 3 units/s.
    for (std::size_t i = 15; i + 15 < z.size(); i += 15) EXPECT_NEAR(z[i + 15] - z[i], 0.75f, 0.05f) << i;
  }
}

TEST_F(FirstPersonControllerTest, WalksOffIntoTheSeaSwimsAndClimbsBackOn) {
  for (bool keys : {true, false}) {
    SCOPED_TRACE(keys ? "keys" : "stick");
    player->setPose(Vec3(0, kStanding, 0), identityRotation());
    frames(10);
    seaProbe().heard.clear();

    // Off the far edge (z = 2) and into the water.
    ASSERT_TRUE(pushForwardUntil(keys, [&] { return controller->isSwimming(); }, 4.0));
    EXPECT_GT(at().z, 2.0f);
    EXPECT_EQ(seaProbe().changes(), std::vector<std::string>{"enter"});
    EXPECT_EQ(seaProbe().first("enter")->other, "player");

    // It floats at the surface instead of sinking, and swims away slower than it walks.
    frames(120);
    EXPECT_NEAR(at().y, kSurface, 0.1f);
    const float z = at().z;
    pushForwardFor(keys, 1.0);
    EXPECT_NEAR(at().z - z, 1.5f, 0.25f);
    EXPECT_TRUE(controller->isSwimming());

    // Back toward the raft: it climbs out and stands on the deck, out of the water.
    controller->look(180, 0);
    ASSERT_TRUE(pushForwardUntil(keys, [&] { return controller->isGrounded() && !controller->isClimbing(); }, 6.0));
    frames(30);
    EXPECT_NEAR(at().y, kStanding, 0.05f);
    EXPECT_LT(at().z, 2.0f);
    EXPECT_FALSE(controller->isSwimming());
    EXPECT_EQ(seaProbe().changes(), (std::vector<std::string>{"enter", "leave"}));
    controller->look(180, 0);
  }
}

TEST_F(FirstPersonControllerTest, DoesNotClimbWhatIsOutOfReachOrUnderTheSurface) {
  struct Case {
    const char* what;
    Vec3 centre, size;
    double seconds;  // swimming at it from z = 5
    float stopsBefore;
  };
  const Case cases[] = {
      // The swimmer stays in the sea, in front of the wall.
      {"a wall standing 3 units out of the water", {0, 1.3f, 8}, {4, 3, 1}, 3.0, 7.5f},
      // Its top (-0.5) is in reach from the water but under it: up to where it would touch it.
      {"a shelf whose top is under the surface", {0, -0.8f, 8}, {4, 0.6f, 2}, 0.95, 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& block = solid("block", ColliderShape::Box, c.centre, c.size);
    player->setPose(Vec3(0, kSurface, 5), identityRotation());
    frames(60);
    ASSERT_TRUE(controller->isSwimming());
    EXPECT_FALSE(pushForwardUntil(true, [&] { return controller->isClimbing(); }, c.seconds));
    EXPECT_TRUE(controller->isSwimming());
    EXPECT_NEAR(at().y, kSurface, 0.15f);
    EXPECT_LT(at().z, c.stopsBefore);
    EXPECT_GT(at().z, 6.2f) << "it swam on to where a ledge is looked for";
    scene().destroy(block);
    frames(1);
  }
}

TEST_F(FirstPersonControllerTest, LookTurnsTheBodyAndTiltsOnlyTheViewWithinItsLimits) {
  controller->look(30, 50);
  controller->look(0, 50);
  EXPECT_NEAR(player->eulerAngles().y, 30.0f, 1e-3);
  EXPECT_NEAR(FirstPersonController::classInfo().field("pitch")->read(controller).number, 80.0, 1e-4);
  const Vec3 gaze = eyes->forward();
  EXPECT_LT(gaze.y, -0.9f);  // looking down
  frames(30);
  EXPECT_NEAR(player->eulerAngles().x, 0.0f, 1e-3);  // physics never tips the body over
}

}  // namespace
}  // namespace tw::test
