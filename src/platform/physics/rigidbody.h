#pragma once
// A rigid body on the object: mass, gravity on/off, velocity, forces, axis locks.
//
// Force mode acts for one physics step (velocity changes by force x step /
// mass); impulse mode changes the velocity at once (impulse / mass). Axis
// locks are the flag set below; a frozen axis never moves, whatever sets the
// velocity. The body needs a Collider on the same object to take part in the
// simulation; it is removed while the object is inactive or the component
// disabled, and restored (at rest) when they come back. A disabled Rigidbody
// leaves its collider in the simulation as a static one.
//
// Kinematic bodies follow their object's pose and push dynamic bodies; they
// have no mass, so nothing pushes them. A dynamic body that game code moves
// (teleport, drift, lerp, a parent that moves) is carried there and keeps its
// velocity. A collider never collides with its carrier (the nearest
// ancestor that has a collider), so a carried body does not push it.
//
// Forces, impulses and velocities reach dynamic bodies only; on a body that
// is not in the simulation they do nothing. The fields may also be written
// directly (by name); the physics world applies them at the start of the next
// step, or at once when a method of the body is called.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

// Axis locks, combined as a flag set.
enum AxisLock : int {
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 2 | 4 | 8,
  kFreezeRotation = 16 | 32 | 64,
  kFreezeAll = 126,
};

enum class ForceMode { Force, Impulse };

class PhysicsWorld;
struct BodyState;

class Rigidbody : public Behaviour<Rigidbody> {
 public:
  static constexpr const char* kClassName = "Rigidbody";
  static void describe(ClassBuilder<Rigidbody>& b);
  Rigidbody();
  ~Rigidbody() override;

  // ---- authored settings (set them in the add<Rigidbody>(init) lambda, or through the setters) ----
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = 0;  // AxisLock flags
  float drag = 0.0f;
  float angularDrag = 0.05f;

  // ---- run time ----
  void setMass(float m);
  void setUseGravity(bool on);
  void setKinematic(bool on);
  // Replace the axis locks; the locked components of the velocity are zeroed.
  void setConstraints(int flags);
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  // A force on the centre of mass, in force or impulse mode.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // A force at a world point (torque from the offset to the centre of mass).
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  // The body in the simulation with its fields applied, if it is dynamic.
  BodyState* dynamicState() const;
  // By name: a force or an impulse on the centre of mass.
  void addForceByName(const Vec3& force) { addForce(force); }
  void addImpulseByName(const Vec3& impulse) { addForce(impulse, ForceMode::Impulse); }
  BodyState* state_ = nullptr;  // owned by the physics world while in the simulation
};

}  // namespace tw
