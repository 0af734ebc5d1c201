#pragma once
// The physics world: Bullet behind the Rigidbody and Collider components.
//
// Each fixed step (0.02 s of game time, run by the engine after the
// components' physics ticks): game-written poses are pushed to their bodies,
// carried bodies follow their parents, Bullet steps once, dynamic bodies move
// their objects, and the contact and trigger events of the step are gathered
// and handed to the components after the step, never from inside Bullet.
//
// Contacts begin once, persist on every step while the two touch (a point
// within 1 mm counts as touching, so resting bodies do not flicker) and end
// once; a pair where either collider is a trigger enters and leaves instead.
// Events describe the step just run. Static colliders never meet static ones;
// kinematic and static ones meet each other only through triggers.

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

// A hit record reads as the point hit, or "none"; it is a result, never written.
template <>
struct FieldTraits<RayHit> {
  static FieldValue read(const RayHit& h) { return h.collider ? FieldTraits<Vec3>::read(h.point) : FieldValue::ofText("none"); }
  static bool write(RayHit&, std::string_view) { return false; }
};

class PhysicsWorld : public FrameSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The physics world of the current engine (installPlatform adds it).
  static PhysicsWorld& current();

  // ---- global gravity (default 0, -9.81, 0) ----
  Vec3 gravity() const;
  void setGravity(const Vec3& g);

  // ---- queries (they see the poses game code wrote this frame) ----
  // The first collider along the ray within maxDistance. Hits triggers by
  // default, as the game's queries expect. A collider the ray starts inside
  // is not reported.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit,
               bool hitTriggers = true) const;
  // Whether raycast would find a collider: the same answer, without looking
  // further once one is met (a ground check needs no more).
  bool raycastAny(const Vec3& origin, const Vec3& direction, float maxDistance, bool hitTriggers = true) const;
  // Whether any collider (triggers included by default) overlaps a sphere of radius r at centre.
  bool checkSphere(const Vec3& centre, float radius, bool hitTriggers = true) const;
  // Whether any collider overlaps a capsule: the segment a-b swept by radius.
  bool checkCapsule(const Vec3& a, const Vec3& b, float radius, bool hitTriggers = true) const;

  // ---- driven by the engine ----
  void fixedStep(float dt) override;
  void afterFixedStep() override;

  // The Bullet side, for the physics components and benchmarks only.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
