/*
 * Checks its references on waking, stores a ray at start and throws one copy of a template on
 * pointer input. RaycastHit stands apart from the throw: it casts the stored ray when called and
 * keeps the result in hit, so its aim depends on start having found a camera.
 */
#include "game/presentation/test.h"

#include "game/state/tags.h"
#include "platform/addons/touch_controls.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace tw::probes {

void test::describe(ClassBuilder<test>& b) {
  b.field("throwobj", &test::throwobj)
      .field("spawnpoint", &test::spawnpoint)
      .field("thrown", &test::thrown)
      .field("ray", &test::ray)
      .field("hit", &test::hit)
      .field("fpsCam", &test::fpsCam)
      .field("rayOrigin", &test::rayOrigin)
      .method("RaycastHit", &test::RaycastHit);
}

void test::awake() {
  Scene& scene = gameObject().scene();
  if (!throwobj) scene.refuse(gameObject(), "throwobj", "no template to throw");
  if (!spawnpoint) scene.refuse(gameObject(), "spawnpoint", "no point to throw from");
  if (!fpsCam) scene.refuse(gameObject(), "fpsCam", "no camera to aim the probe ray");
}

void test::start() {
  const Camera* camera = fpsCam.get();
  if (!camera) return;
  rayOrigin = camera->viewportToWorldPoint(Vec3(0.5f, 0.5f, 0.0f));
  ray = Ray{rayOrigin, camera->gameObject().forward()};
}

void test::update() {
  // Despite its name, thrown is true while the throw is still to come. It is cleared only after a
  // copy is made, so a press with no template or spawn point does not use it up.
  if (!TouchControls::pointerButton(0) || !thrown) return;
  const GameObject* from = spawnpoint.get();
  if (!throwobj || !from) return;
  // The copy takes its rotation from the template, while its position and the direction of the
  // push come from the spawn point.
  GameObject& copy = gameObject().scene().instantiate(*throwobj, from->position(), throwobj->rotation);
  if (auto* body = copy.get<Rigidbody>()) body->addForce(from->forward() * kThrowImpulse, ForceMode::Impulse);
  thrown = false;
}

void test::RaycastHit() {
  // Cleared first so that an earlier cast's result does not carry over.
  hit = tw::RayHit{};
  if (!PhysicsWorld::current().raycast(ray.origin, ray.direction, kRayLength, hit)) return;
  if (hit.collider->gameObject().tag() == tags::kBox) Log::info("Raycasting successful");
}

}  // namespace tw::probes
