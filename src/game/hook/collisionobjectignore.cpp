/*
 * Moves one piece of debris and decides when it disappears. start sets the collider's ignored tags
 * and locks the body, and unfreeze loosens the locks a second later. Meanwhile update shifts the
 * position every frame and has refill renew the tag lists when the scene's tag index reaches a new
 * revision. The two contact callbacks end the object's life.
 */
#include "game/hook/collisionobjectignore.h"

#include <cstring>
#include <string>

#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace tw {

void collisionobjectignore::describe(ClassBuilder<collisionobjectignore>& b) {
  b.field("grass", &collisionobjectignore::grass)
      .field("rope", &collisionobjectignore::rope)
      .field("barrel", &collisionobjectignore::barrel)
      .field("wood", &collisionobjectignore::wood)
      .field("stone", &collisionobjectignore::stone)
      .field("fish", &collisionobjectignore::fish)
      .method("unfreeze", &collisionobjectignore::unfreeze);
}

void collisionobjectignore::refill() {
  Scene& scene = gameObject().scene();
  // slotted forces the first pass, even if the scene's revision still equals the 0 that seenTags
  // starts with.
  if (slotted && scene.tagIndexRevision() == seenTags) return;  // the same lists as last time
  if (!slotted) {
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = scene.tagSlot(tags::kDebrisIgnore[i]);
    slotted = true;
  }
  // slots[i] comes from kDebrisIgnore[i], so this array must match that list in order and length,
  // or grass would receive another tag's objects.
  TaggedObjects* arrays[] = {&grass, &rope, &barrel, &wood, &stone, &fish};  // in the order of the ignore list
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (const TaggedObjects& now = scene.sharedWithTag(slots[i]); *arrays[i] != now) *arrays[i] = now;
  seenTags = scene.tagIndexRevision();
}

void collisionobjectignore::start() {
  refill();
  if (auto* collider = gameObject().get<Collider>())
    collider->setIgnoredTags(std::vector<std::string>(tags::kDebrisIgnore.begin(), tags::kDebrisIgnore.end()));
  if (auto* body = gameObject().get<Rigidbody>()) body->setConstraints(kHeldLocks);
  // Scheduled by name, so the string must match the method registered in describe.
  invoke("unfreeze", 1.0f);
}

void collisionobjectignore::unfreeze() {
  if (auto* body = gameObject().get<Rigidbody>()) body->setConstraints(kFloatingLocks);
}

// Worked out again only when the rotation's bits changed: the locks hold the
// debris upright, so that is seldom. Inline: every drifting piece asks every frame.
inline const Vec3& collisionobjectignore::forwardOf(const GameObject& self) {
  const Quat q = self.rotation();
  // hasForward covers the first call, when forwardFrom's initial value could equal the rotation
  // while forward is still unset.
  if (!hasForward || std::memcmp(&q, &forwardFrom, sizeof q) != 0) {
    forwardFrom = q;
    forward = q * kForward;
    hasForward = true;
  }
  return forward;
}

void collisionobjectignore::update() {
  GameObject& self = gameObject();
  const float step = kDriftSpeed * Time::deltaTime();
  // At 60 frames per second the step is 0.2 / 60, about 0.0033 units. A step of 0, as when time is
  // stopped, skips the position write.
  if (step != 0.0f) self.setPosition(self.position() - forwardOf(self) * step);
  if (!slotted || self.scene().tagIndexRevision() != seenTags) refill();
}

void collisionobjectignore::onTriggerEnter(const Contact& c) {
  if (c.other && c.other->tag() == tags::kDestroy) gameObject().scene().destroy(gameObject());
}

void collisionobjectignore::onContactBegin(const Contact& c) {
  if (c.other && c.other->tag() == tags::kRaft) gameObject().scene().destroy(gameObject(), kRaftContactDelay);
}

}  // namespace tw
