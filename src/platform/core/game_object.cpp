/*
 * Manages an object's components, its place in the hierarchy and its pose. The pose is stored
 * relative to the parent: world values are composed up the parent chain, and world setters divide
 * the parent's pose out before storing. Changes of activity, tag or components are passed on to
 * the scene, while counters let other code notice edits without comparing values.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace tw {

GameObject::GameObject(Scene& scene, std::string name, std::string tag)
    : scene_(&scene), name_(std::move(name)), tag_(std::move(tag)) {}

GameObject::~GameObject() = default;

namespace {
// Counted per thread rather than per object: a changed value says that some tag changed, not
// whose.
thread_local unsigned long t_tagChanges = 0;
thread_local unsigned long t_parentChanges = 0;
}  // namespace

unsigned long GameObject::tagChanges() { return t_tagChanges; }

unsigned long GameObject::parentChanges() { return t_parentChanges; }

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  ++t_tagChanges;
  const bool indexed = awoken_ && activeInHierarchy_ && !destroying_;
  // Taken out while tag_ still holds the old tag and put back after the assignment, so the index
  // entry moves from one tag to the other. Objects not awake, inactive or being destroyed are left
  // out of both steps.
  if (indexed) scene_->indexTag(*this, false);
  tag_ = std::move(tag);
  if (indexed) scene_->indexTag(*this, true);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->refreshActive(*this);
}

bool GameObject::survivesSceneLoads() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o->survivesLoads_) return true;
  return false;
}

void GameObject::attachComponent(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // Stored before the scene is told, so the component is already in the list by then. Moving the
  // unique_ptr leaves the component at its address, which keeps ref valid.
  components_.push_back(std::move(c));
  scene_->onComponentAttached(*this, ref);
}

void GameObject::sendMessage(std::string_view method, std::string_view argument) {
  if (!deliverMessage(method, argument))
    Log::error("message \"" + std::string(method) + "\" to object \"" + name_ + "\": no component has it");
}

void GameObject::sendOptionalMessage(std::string_view method, std::string_view argument) {
  deliverMessage(method, argument);
}

bool GameObject::deliverMessage(std::string_view method, std::string_view argument) {
  bool any = false;
  // Over a snapshot: a handler may add components.
  std::vector<Component*> snapshot;
  for (auto& c : components_) snapshot.push_back(c.get());
  for (Component* c : snapshot)
    if (const MethodInfo* m = c->info().method(method)) {
      // Set before the call, so a method that rejects its argument logs that error alone and not
      // also "no component has it".
      any = true;
      if (!m->call(*c, argument))
        Log::error("message \"" + std::string(method) + "\" to " + c->info().name() + " of object \"" + name_ +
                   "\": the argument \"" + std::string(argument) + "\" does not fit");
    }
  return any;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Walks up from the new parent before anything is changed, so a refused move leaves the
  // hierarchy as it was. A null parent skips the loop and makes this object a root.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::error("cannot make \"" + name_ + "\" a child of its own descendant \"" + parent->name_ + "\"");
      return;
    }
  // Read while the old parent is still linked, because these values are derived from it.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  ++t_parentChanges;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // Per axis: a world scale of 6 under a parent scaled by 2 is stored as 3.
    localScale_ = worldScale / parentScale;
    assignWorldPose(worldPos, worldRot);
  }
  ++poseRevision_;
  // The new parent may be active where the old one was not, or the reverse.
  scene_->refreshActive(*this);
}

GameObject& GameObject::addChild(std::string name, std::string tag) {
  GameObject& child = scene_->create(std::move(name), std::move(tag));
  // The world pose is not kept, so the child's local pose now counts from this object.
  child.setParent(this, false);
  return child;
}

// ---- transform ----

Vec3 GameObject::parentedPosition() const { return parent_->transformPoint(localPosition_); }

Quat GameObject::parentedRotation() const { return glm::normalize(parent_->rotation() * localRotation_); }

Vec3 GameObject::parentedLossyScale() const { return parent_->lossyScale() * localScale_; }

// Scales, then rotates, then moves: for an unrotated object at (10, 0, 0) with scale 2, local (1,
// 0, 0) becomes (12, 0, 0).
Vec3 GameObject::transformPoint(const Vec3& local) const { return position() + rotation() * (lossyScale() * local); }

Vec3 GameObject::inverseTransformPoint(const Vec3& world) const {
  const Vec3 s = lossyScale();
  // An axis with zero scale is divided by 1 instead, which avoids a division by zero.
  const Vec3 safe(s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1, s.z != 0 ? s.z : 1);
  return (glm::inverse(rotation()) * (world - position())) / safe;
}

// Leaves the counters alone, so each caller records the change in its own way.
void GameObject::assignWorldPose(const Vec3& p, const Quat& q) {
  if (parent_) {
    localPosition_ = parent_->inverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
}

// Needs a parent, which is dereferenced unchecked.
void GameObject::setParentedPosition(const Vec3& world) {
  localPosition_ = parent_->inverseTransformPoint(world);
  ++poseRevision_;
}

void GameObject::setRotation(const Quat& world) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
  ++poseRevision_;
}

void GameObject::setPose(const Vec3& p, const Quat& q) {
  assignWorldPose(p, q);
  ++poseRevision_;
}

void GameObject::setPoseFromSimulation(const Vec3& p, const Quat& q) {
  // Counted apart from poseRevision_, so poses written by the simulation can be told from other
  // edits.
  ++simulationWrites_;
  assignWorldPose(p, q);
}

void GameObject::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  ++poseRevision_;
}

void GameObject::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  ++poseRevision_;
}

void GameObject::setLocalScale(const Vec3& s) {
  localScale_ = s;
  ++poseRevision_;
}

void GameObject::lookAt(const Vec3& target, const Vec3& up) { setRotation(lookRotation(target - position(), up)); }

void GameObject::rotate(const Vec3& degrees, bool worldSpace) {
  const Quat delta = fromEuler(degrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  setRotation(worldSpace ? delta * rotation() : rotation() * delta);
}

void GameObject::translate(const Vec3& offset, bool worldSpace) {
  setPosition(position() + (worldSpace ? offset : rotation() * offset));
}

void GameObject::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  // An axis this short has no usable direction to normalize.
  if (glm::length(axis) < 1e-6f) return;
  const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Position and facing turn by the same q: 90 degrees about (0, 1, 0) around the origin takes (1,
  // 0, 0) to (0, 0, -1).
  setPose(point + q * (position() - point), glm::normalize(q * rotation()));
}


}  // namespace tw
