// The orbit camera: circles its target at its distance and height, looking at
// it, and keeps turning while the game is paused.

#include "platform/addons/orbit_camera.h"

#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

TEST(OrbitCamera, CirclesTheTargetLookingAtItAlsoWhileTheGameIsPaused) {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& raft = scene.create("raft");
  raft.setPosition(Vec3(1, 0, 2));
  GameObject& rig = scene.create("orbit");
  rig.setActive(false);
  auto& orbit = rig.add<OrbitCamera>([&](OrbitCamera& o) {
    o.target = &raft;
    o.distance = 10.0f;
    o.height = 5.0f;
    o.degreesPerSecond = 90.0f;
  });
  auto check = [&](float angle) {
    SCOPED_TRACE(angle);
    const Vec3 offset = rig.position() - raft.position();
    const float a = glm::radians(angle);
    EXPECT_NEAR(offset.x, -10.0f * std::sin(a), 1e-3);
    EXPECT_NEAR(offset.y, 5.0f, 1e-4);
    EXPECT_NEAR(offset.z, -10.0f * std::cos(a), 1e-3);
    EXPECT_GT(glm::dot(rig.forward(), glm::normalize(-offset)), 0.9999f);
  };
  rig.setActive(true);  // placed as it is switched on, before any frame
  check(0.0f);
  engine.runSeconds(1.0);
  EXPECT_NEAR(orbit.angle, 90.0f, 0.1f);
  check(orbit.angle);
  engine.setTimeScale(0.0f);
  engine.runSeconds(1.0);
  EXPECT_NEAR(orbit.angle, 180.0f, 0.1f);
  check(orbit.angle);
}

}  // namespace
}  // namespace tw::test
