// Diagnostic probes: the probe bodies' "Box" latch and their pings of the
// player object, the test throw and its fixed ray, the barrel contact probe.

#include <string>
#include <vector>

#include "game/presentation/capsuleraycasting.h"
#include "game/presentation/hookcollider.h"
#include "game/presentation/test.h"
#include "platform/core/game_object.h"
#include "platform/media/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"
#include "presentation_test_support.h"

namespace tw {
namespace {

using probes::capsuleraycasting;
using probes::hookcollider;

using test::expectNear;

template <class T>
std::string field(const T& c, std::string_view name) {
  const FieldInfo* f = T::classInfo().field(name);
  EXPECT_NE(f, nullptr) << name;
  return f ? f->read(&c).str() : "";
}

const Template kThrown{"probe stone", fromEuler(Vec3(0.0f, 45.0f, 0.0f)), [](GameObject& root) {
                         root.setTag("Stone");
                         root.add<Rigidbody>([](Rigidbody& b) {
                           b.mass = 2.0f;
                           b.useGravity = false;
                         });
                         root.add<Collider>([](Collider& c) { c.shape = ColliderShape::Sphere; });
                       }};

class ProbesTest : public test::EngineTest {
 protected:
  ProbesTest() { PhysicsWorld::current().setGravity(Vec3(0.0f)); }

  GameObject& body(const std::string& name, const std::string& tag, const Vec3& at, bool dynamic) {
    GameObject& o = scene().create(name, tag);
    o.setPosition(at);
    if (dynamic) o.add<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
    o.add<Collider>();
    return o;
  }
  // A camera at `at` looking along +x, where a "Box" sign stands 10 units away.
  Camera& cameraBeforeSign(const std::string& name, const Vec3& at) {
    body(name + " sign", "Box", at + Vec3(10.0f, 0.0f, 0.0f), false);
    GameObject& eyes = scene().create(name + " eyes");
    eyes.setPose(at, lookRotation(kRight));
    return eyes.add<Camera>();
  }
  // A test component that throws from the origin if the pointer is ever held (it never is here).
  probes::test& tester(GameObject& on, Camera& camera) {
    GameObject& spawn = scene().create("spawn point");
    return on.add<probes::test>([&](probes::test& t) {
      t.fpsCam = &camera;
      t.throwobj = &kThrown;
      t.spawnpoint = &spawn;
    });
  }
  // Probe A runs into a "Box" crate; probe B, facing +x, waits far away.
  void addProbes() {
    probeA = &body("probe A", "Untagged", Vec3(0.0f), true);
    probeA->add<capsuleraycasting>();
    crate = &body("crate", "Box", Vec3(3.0f, 0.0f, 0.0f), false);
    probeB = &body("probe B", "Untagged", Vec3(0.0f, 0.0f, 10.0f), true);
    probeB->setRotation(lookRotation(kRight));
    probeB->add<capsuleraycasting>();
    frames(1);
    probeA->get<Rigidbody>()->setVelocity(Vec3(5.0f, 0.0f, 0.0f));
  }
  void runUntilCollided() {
    for (int i = 0; i < 120 && !capsuleraycasting::collided; ++i) frames(1);
    ASSERT_TRUE(capsuleraycasting::collided) << "probe A never touched the crate";
  }
  GameObject* probeA = nullptr;
  GameObject* probeB = nullptr;
  GameObject* crate = nullptr;
};

TEST_F(ProbesTest, OneBoxContactSetsEveryProbeMovingAndOnlyThePlayersTestAnswers) {
  GameObject& player = scene().create("player", "Player");
  player.setPosition(Vec3(0.0f, 0.0f, -30.0f));
  Camera& playerEyes = cameraBeforeSign("player", Vec3(0.0f, 20.0f, 0.0f));
  tester(player, playerEyes);
  GameObject& bystander = scene().create("bystander");
  tester(bystander, cameraBeforeSign("bystander", Vec3(0.0f, 40.0f, 0.0f)));
  addProbes();

  // Nothing moves the waiting probe before the contact.
  frames(10);
  expectNear(probeB->position(), Vec3(0.0f, 0.0f, 10.0f));

  // The ray was fixed at creation: turning the camera away changes nothing.
  playerEyes.gameObject().setPose(Vec3(0.0f, -50.0f, 0.0f), lookRotation(-kUp));

  runUntilCollided();
  EXPECT_EQ(log.count("true"), 1);
  EXPECT_EQ(crate->parent(), probeA);
  EXPECT_LT(probeA->get<Rigidbody>()->velocity().x, 1.0f) << "stopped at the contact";

  log.clear();
  const Vec3 b0 = probeB->position();
  const Vec3 crateFromA = crate->position() - probeA->position();
  frames(30);
  // One ping a frame from each of the two probes, each answered by the player's test alone.
  EXPECT_EQ(log.count("Raycasting successful"), 60);
  // Probe B backs away along its own forward axis (+x) at 5 units/s and is pushed toward -z.
  EXPECT_NEAR(probeB->position().x - b0.x, -2.5f, 0.05f);
  EXPECT_LT(probeB->position().z, b0.z - 0.1f);
  EXPECT_LT(probeA->position().z, -0.1f);
  expectNear(crate->position() - probeA->position(), crateFromA, 1e-2f);
  Ray ray;
  ASSERT_TRUE(FieldTraits<Ray>::write(ray, field(*player.get<probes::test>(), "ray")));
  expectNear(ray.origin, Vec3(0.0f, 20.0f, 0.0f));
  expectNear(ray.direction, kRight);
}

TEST_F(ProbesTest, APlayerWithoutATestHearsThePingsSilently) {
  scene().create("player", "Player").setPosition(Vec3(0.0f, 0.0f, -30.0f));
  addProbes();
  runUntilCollided();
  frames(10);
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  EXPECT_EQ(log.count("Raycasting successful"), 0);
}

// The push needs no player: without one the probes skip the pings and the
// backing away, and are still pushed by a force of exactly 10.
TEST_F(ProbesTest, WithNoPlayerTheProbesOnlyFeelThePush) {
  addProbes();
  runUntilCollided();
  const Vec3 b0 = probeB->position();
  frames(30);
  EXPECT_NEAR(probeB->position().x, b0.x, 1e-3f) << "nothing to back away from";
  EXPECT_LT(probeB->position().z, b0.z - 0.1f);
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  // Frames of one physics step each: each step takes one frame's force, 10 x 0.02 s on a mass of 1.
  const float vz = probeB->get<Rigidbody>()->velocity().z;
  for (int i = 0; i < 10; ++i) engine.frame(0.02);
  EXPECT_NEAR(probeB->get<Rigidbody>()->velocity().z - vz, -10 * 10.0f * 0.02f, 1e-3f);
}

// The contact itself stops the probe: a crate far too light to slow it down
// still leaves it at rest on the frame of the contact.
TEST_F(ProbesTest, TheBoxContactItselfStopsTheProbe) {
  GameObject& probe = body("probe", "Untagged", Vec3(0.0f), true);
  probe.add<capsuleraycasting>();
  GameObject& feather = body("feather crate", "Box", Vec3(3.0f, 0.0f, 0.0f), true);
  feather.get<Rigidbody>()->setMass(0.001f);
  frames(1);
  probe.get<Rigidbody>()->setVelocity(Vec3(5.0f, 0.0f, 0.0f));
  for (int i = 0; i < 120 && !capsuleraycasting::collided; ++i) frames(1);
  ASSERT_TRUE(capsuleraycasting::collided);
  EXPECT_LT(glm::length(probe.get<Rigidbody>()->velocity()), 1e-4f);
  EXPECT_EQ(feather.parent(), &probe);
}

TEST_F(ProbesTest, TheTestThrowsOnceWhileThePointerIsHeld) {
  GameObject& spawn = scene().create("spawn point");
  spawn.setPose(Vec3(0.0f, 1.0f, 0.0f), lookRotation(kRight));
  Camera& eyes = cameraBeforeSign("thrower", Vec3(0.0f, 20.0f, 0.0f));
  probes::test& t = scene().create("thrower").add<probes::test>([&](probes::test& p) {
    p.throwobj = &kThrown;
    p.spawnpoint = &spawn;
    p.fpsCam = &eyes;
  });
  frames(3);
  EXPECT_EQ(scene().countWithTag("Stone"), 0u);

  engine.input().setPointer(Vec2(5.0f), true);
  frames(3);
  ASSERT_EQ(scene().countWithTag("Stone"), 1u);
  GameObject& stone = *scene().findWithTag("Stone");
  // An impulse of 50 along the spawn point's forward axis on a body of mass 2; the template's own rotation.
  expectNear(stone.get<Rigidbody>()->velocity(), Vec3(25.0f, 0.0f, 0.0f), 1e-2f);
  expectNear(stone.forward(), fromEuler(Vec3(0.0f, 45.0f, 0.0f)) * kForward);
  EXPECT_FALSE(t.thrown);

  engine.input().setPointer(Vec2(5.0f), false);
  frames(2);
  engine.input().setPointer(Vec2(5.0f), true);
  frames(2);
  EXPECT_EQ(scene().countWithTag("Stone"), 1u) << "one throw per life";
}

TEST_F(ProbesTest, TheRayProbeLogsBoxHitsWithinFiftyUnitsOnly) {
  GameObject& near = scene().create("near");
  probes::test& seesBox = tester(near, cameraBeforeSign("near", Vec3(0.0f, 20.0f, 0.0f)));
  // A plain wall in front of a far camera, and a box beyond reach of another.
  GameObject& wallEyes = scene().create("wall eyes");
  wallEyes.setPose(Vec3(0.0f, 40.0f, 0.0f), lookRotation(kRight));
  body("wall", "Untagged", Vec3(10.0f, 40.0f, 0.0f), false);
  probes::test& seesWall = tester(scene().create("wall tester"), wallEyes.add<Camera>());
  GameObject& farEyes = scene().create("far eyes");
  farEyes.setPose(Vec3(0.0f, 60.0f, 0.0f), lookRotation(kRight));
  body("far box", "Box", Vec3(51.0f, 60.0f, 0.0f), false);
  probes::test& tooFar = tester(scene().create("far tester"), farEyes.add<Camera>());
  frames(1);

  seesWall.RaycastHit();
  Vec3 hitPoint;
  ASSERT_TRUE(FieldTraits<Vec3>::write(hitPoint, field(seesWall, "hit")));
  expectNear(hitPoint, Vec3(9.5f, 40.0f, 0.0f));
  tooFar.RaycastHit();
  EXPECT_EQ(field(tooFar, "hit"), "none");
  EXPECT_EQ(log.count("Raycasting successful"), 0);
  seesBox.RaycastHit();
  EXPECT_EQ(log.count("Raycasting successful"), 1);
}

TEST_F(ProbesTest, ABarrelContactLogsCollideAndSetsTheSharedFlag) {
  GameObject& probe = body("probe", "Untagged", Vec3(0.0f), true);
  probe.add<hookcollider>();
  body("barrel", "barrel", Vec3(3.0f, 0.0f, 0.0f), false);
  body("crate", "Box", Vec3(-3.0f, 0.0f, 0.0f), false);
  scene().create("idle probe").add<hookcollider>();
  frames(1);
  probe.get<Rigidbody>()->setVelocity(Vec3(-5.0f, 0.0f, 0.0f));  // into the crate first: no effect
  seconds(1.0);
  EXPECT_FALSE(hookcollider::collided);
  EXPECT_EQ(log.count("Collide"), 0);
  probe.setPosition(Vec3(0.0f));
  probe.get<Rigidbody>()->setVelocity(Vec3(5.0f, 0.0f, 0.0f));
  for (int i = 0; i < 120 && log.count("Collide") == 0; ++i) frames(1);
  EXPECT_EQ(log.count("Collide"), 1);
  EXPECT_TRUE(hookcollider::collided) << "set in the probe's frame tick after the contact";
  EXPECT_EQ(field(*probe.get<hookcollider>(), "yescollided"), "false");
}

TEST_F(ProbesTest, ProbesMissingWhatTheyWorkWithRefuseTheScene) {
  test::expectRefusals(engine, log, {
      {"fpsCam", [](Scene& s) {
         GameObject& spawn = s.create("spawn");
         s.create("element").add<probes::test>([&](probes::test& t) {
           t.throwobj = &kThrown;
           t.spawnpoint = &spawn;
         });
       }},
      {"throwobj", [](Scene& s) {
         Camera& eyes = s.create("eyes").add<Camera>();
         GameObject& spawn = s.create("spawn");
         s.create("element").add<probes::test>([&](probes::test& t) {
           t.fpsCam = &eyes;
           t.spawnpoint = &spawn;
         });
       }},
      {"spawnpoint", [](Scene& s) {
         Camera& eyes = s.create("eyes").add<Camera>();
         s.create("element").add<probes::test>([&](probes::test& t) {
           t.fpsCam = &eyes;
           t.throwobj = &kThrown;
         });
       }},
      {"rb", [](Scene& s) { s.create("element").add<capsuleraycasting>(); }},
  });
}

}  // namespace
}  // namespace tw
