/*
 * Ties a collider to the physics world and keeps its rules on what it must not collide with.
 * Enabling registers it with the current world. While state_ is set, changes to the trigger flag,
 * pairs and tags are also passed to the world; without it they are only stored here.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world_impl.h"

namespace tw {
void Collider::describe(ClassBuilder<Collider>& b) {
  b.field("shape", &Collider::shape)
      .field("size", &Collider::size)
      .field("isTrigger", &Collider::isTrigger)
      .field("ignoredTags", &Collider::ignoredTags_)
      .method("setTrigger", &Collider::setTrigger)
      .method("setIgnoredTags", &Collider::setIgnoredTagList);
}

Collider::Collider() = default;

// Partners hold plain pointers to this collider, so it must be erased from their sets before its
// memory goes.
Collider::~Collider() {
  if (state_) state_->world->removeCollider(*state_, false);
  forgetExclusions();
}

void Collider::onEnable() { PhysicsWorld::current().impl().addCollider(*this); }

void Collider::onDisable() {
  if (state_) state_->world->removeCollider(*state_);
}

void Collider::onDestroy() { forgetExclusions(); }

// Runs from onDestroy and again from the destructor, where the set is normally empty already. The
// loop erases from partners' sets, never the one it walks, because ignoreCollision refuses a self
// pair.
void Collider::forgetExclusions() {
  for (const Collider* other : excluded_) const_cast<Collider*>(other)->excluded_.erase(this);
  excluded_.clear();
}

void Collider::setTrigger(bool trigger) {
  isTrigger = trigger;
  if (state_) state_->world->applySettings(*state_);
}

// The sets answer "already so" with one lookup, so repeating the call every frame costs next to nothing.
void Collider::ignoreCollision(Collider& other, bool ignore) {
  if (&other == this) return;
  if (ignore) {
    if (!excluded_.insert(&other).second) return;
    other.excluded_.insert(this);
    if (state_ && other.state_) state_->world->excludePair(*state_, *other.state_);
  } else {
    if (!excluded_.erase(&other)) return;
    other.excluded_.erase(this);
    if (state_ && other.state_) state_->world->restorePair(*state_, *other.state_);
  }
}

// Tag rules work in both directions and are separate from pairs, so restoring a pair does not lift
// a tag rule.
bool Collider::ignoresCollisionWith(const Collider& other) const {
  auto names = [](const Collider& rule, const Collider& target) {
    const auto& tags = rule.ignoredTags_;
    return std::find(tags.begin(), tags.end(), target.gameObject().tag()) != tags.end();
  };
  return excluded_.count(&other) > 0 || names(*this, other) || names(other, *this);
}

void Collider::setIgnoredTags(std::vector<std::string> tags) {
  // The comparison includes order: the same tags rearranged count as a change.
  if (tags == ignoredTags_) return;
  ignoredTags_ = std::move(tags);
  if (state_) state_->world->applyPairRules(*state_);
}

// "a, b c" becomes the list a, b, c; runs of separators yield no empty tags.
void Collider::setIgnoredTagList(std::string tags) {
  std::replace(tags.begin(), tags.end(), ',', ' ');
  std::vector<std::string> list;
  std::size_t pos = 0;
  while ((pos = tags.find_first_not_of(' ', pos)) != std::string::npos) {
    const std::size_t end = tags.find(' ', pos);
    list.push_back(tags.substr(pos, end - pos));
    pos = end;
  }
  setIgnoredTags(std::move(list));
}

}  // namespace tw
