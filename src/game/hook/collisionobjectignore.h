#pragma once
// The drift of a debris object. For its first second the physics engine may
// not move it at all, after that only up and down; from the first frame it
// slides 0.2 units per second along its own backward axis, moved directly so
// that the locks do not stop it. It never collides with objects whose tag is
// on the debris ignore list, and it leaves play on entering a "destroy"
// volume (at once) or 2 s after touching the raft.
//
// The six working arrays hold this frame's objects of the ignored tags. Every
// drifting object finds the same objects, so the scene hands all of them one
// shared list per tag: a thousand pieces of debris cost six lists, not six
// thousand. The collisions themselves are kept off by the collider's tag
// rule, which covers objects created later too.

#include <array>
#include <memory>
#include <vector>

#include "game/state/tags.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"

namespace tw {

class collisionobjectignore : public Behaviour<collisionobjectignore> {
 public:
  static constexpr const char* kClassName = "collisionobjectignore";
  static void describe(ClassBuilder<collisionobjectignore>& b);
  static constexpr float kDriftSpeed = 0.2f;  // units per second along the backward axis
  static constexpr int kHeldLocks = 126;      // everything, for the first second
  static constexpr int kFloatingLocks = 122;  // only height free
  static constexpr float kRaftContactDelay = 2.0f;

  void start() override;
  void update() override;
  void onTriggerEnter(const Contact& c) override;
  void onContactBegin(const Contact& c) override;

 private:
  void unfreeze();
  void refill();
  // The object's forward axis, as GameObject::forward gives it.
  const Vec3& forwardOf(const GameObject& self);

  TaggedObjects grass, rope, barrel, wood, stone, fish;
  // The ignored tags' places in the scene's index, found at the first refill.
  std::array<Scene::TagSlot, tags::kDebrisIgnore.size()> slots{};
  bool slotted = false;
  unsigned long seenTags = 0;  // the scene's tag index revision at the last refill
  Quat forwardFrom{};  // the rotation forward was worked out from
  Vec3 forward{};
  bool hasForward = false;
};

}  // namespace tw
