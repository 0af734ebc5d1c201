#pragma once
// The physics world: Bullet behind the Rigidbody and Collider components.
//
// Each fixed step (0.02 s of game time, run by the engine after the
// components' physics ticks): game-written poses are pushed to their bodies,
// carried bodies follow their parents, Bullet steps once, dynamic bodies move
// their objects, and the contact and trigger events of the step are gathered
// and handed to the components after the step, never from inside Bullet.

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace tw {

class Collider;

struct RayHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

class PhysicsWorld : public FrameSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The physics world of the current engine (added on first use).
  static PhysicsWorld& current();

  Vec3 gravity() const;
  void setGravity(const Vec3& g);

  // The first collider along the ray within maxDistance. Hits triggers by
  // default, as the game's queries expect.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit,
               bool hitTriggers = true) const;
  // Whether any collider (triggers included) overlaps a sphere of radius r at centre.
  bool checkSphere(const Vec3& centre, float radius) const;

  void fixedStep(float dt) override;
  void afterFixedStep() override;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
