#pragma once
// A collider on the object: box, sphere or capsule, sized from the object's
// scale (a unit box, a sphere of radius 0.5, a capsule of radius 0.5 and
// height 2 along Y, each times the object's lossy scale). Without a Rigidbody
// on the object it is static. A trigger reports enter and leave instead of
// making contacts; the flag may change at run time.
//
// Contacts between two colliders can be excluded and restored pair by pair
// (idempotent: excluding a pair 1,000 times and restoring it once restores
// it), and a collider can carry a rule "never collide with objects whose tag
// is one of these", kept by the physics world for objects created later too.
// Either is nearly free when the pair is already in the asked state, so game
// code may repeat the calls every frame.
//
// A collider that leaves the simulation (disabled, deactivated, destroyed)
// leaves the triggers it is in, as if it had moved out: both sides hear the
// leave at once (after the rest of the step's events when it happens while
// they are handed out). Its contacts end silently. Back in the simulation
// inside a trigger, it enters again at the next step.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace tw {

enum class ColliderShape { Box, Sphere, Capsule };

inline constexpr auto kColliderShapeNames = enumNames<ColliderShape>(
    {{ColliderShape::Box, "Box"}, {ColliderShape::Sphere, "Sphere"}, {ColliderShape::Capsule, "Capsule"}});
template <>
struct FieldTraits<ColliderShape> : NamedEnumField<ColliderShape, kColliderShapeNames> {};

class PhysicsWorld;
struct BodyState;

class Collider : public Behaviour<Collider> {
 public:
  static constexpr const char* kClassName = "Collider";
  static void describe(ClassBuilder<Collider>& b);
  Collider();
  ~Collider() override;

  // ---- authored settings ----
  ColliderShape shape = ColliderShape::Box;
  Vec3 size{1.0f};  // extra factor on top of the object's scale
  bool isTrigger = false;

  // ---- run time ----
  void setTrigger(bool trigger);
  // Exclude (ignore = true) or restore collisions between this collider and other.
  void ignoreCollision(Collider& other, bool ignore = true);
  // Whether the two never collide: an excluded pair, or either one's tag rule names the other's tag.
  bool ignoresCollisionWith(const Collider& other) const;
  // Never collide with objects whose tag is in tags (replaces the previous list; empty turns it off).
  void setIgnoredTags(std::vector<std::string> tags);
  const std::vector<std::string>& ignoredTags() const { return ignoredTags_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  // By name: the tags as one text, separated by commas or spaces.
  void setIgnoredTagList(std::string tags);
  // Restore every excluded pair (the partners forget this collider).
  void forgetExclusions();
  // Both sides hold the pair, so a destroyed collider can remove itself from its partners.
  std::unordered_set<const Collider*> excluded_;
  std::vector<std::string> ignoredTags_;
  BodyState* state_ = nullptr;  // owned by the physics world while in the simulation
};

}  // namespace tw
