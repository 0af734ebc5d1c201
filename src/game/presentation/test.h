#pragma once
// A diagnostic probe: one test throw and a ray probe.
//
// The diagnostic probes live in namespace tw::probes: a class named `test`
// directly in tw would clash with the test suite's namespace tw::test.
//
// When the scene starts, the probe ray is fixed from the centre of the
// first-person camera's view along its forward axis; it does not follow the
// camera later. While the pointer is held the first time, a copy of
// `throwobj` is thrown from `spawnpoint` with an impulse of 50 along its
// forward axis; one throw per life. RaycastHit, a message the probe bodies
// send to the player object, casts the ray 50 units and logs a "Box" hit.

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/physics/physics_world.h"

namespace tw::probes {

class test : public Behaviour<test> {
 public:
  static constexpr const char* kClassName = "test";
  static void describe(ClassBuilder<test>& b);
  static constexpr float kThrowImpulse = 50.0f;
  static constexpr float kRayLength = 50.0f;

  void awake() override;
  void start() override;
  void update() override;

  void RaycastHit();

  const Template* throwobj = nullptr;
  ObjectRef spawnpoint;
  bool thrown = true;

 private:
  Ray ray;
  tw::RayHit hit;

 public:
  Ref<Camera> fpsCam;

 private:
  Vec3 rayOrigin{0.0f};
};

}  // namespace tw::probes
