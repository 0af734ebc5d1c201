#pragma once
// Scene objects: one tag, an active flag, a transform (local position,
// rotation as a quaternion, local scale, parent and children) and the
// components they own. Objects belong to the Scene, which creates and
// destroys them; keep an ObjectRef, never a raw pointer, across frames.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {

class Scene;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // ---- identity ----
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  // Change the tag (the tag index follows).
  void setTag(std::string tag);
  // How many tags have changed on this thread: a reader that saw the same
  // count before has no tag to compare again.
  static unsigned long tagChanges();
  ObjectRef ref() const { return ObjectRef(this); }
  Scene& scene() const { return *scene_; }

  // ---- activation ----
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active; only such objects are found and ticked.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // Keep this object (and its children) when a scene load replaces the scene.
  void surviveSceneLoads() { survivesLoads_ = true; }
  bool survivesSceneLoads() const;
  // Destroyed, or queued for destruction at the end of this frame.
  bool destroying() const { return destroying_; }

  // ---- components ----
  // Add a component; `init` runs before the component wakes (scene-authored fields).
  template <class T, class Init>
  T& add(Init&& init);
  template <class T>
  T& add() {
    return add<T>([](T&) {});
  }
  // The first component of class T (or a subclass), or nullptr.
  template <class T>
  T* get() const;
  // The first component of class T on this object or its nearest ancestor that has one.
  template <class T>
  T* getInParents() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Call a method by name on every component that has it; logs one error if none does.
  void sendMessage(std::string_view method, std::string_view argument = {});
  // The same for a message no component need answer: no line when none has the method.
  void sendOptionalMessage(std::string_view method, std::string_view argument = {});

  // ---- hierarchy ----
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // First child, or nullptr.
  GameObject* firstChild() const { return children_.empty() ? nullptr : children_.front(); }
  // Re-parent (nullptr: to the root), keeping the world pose unless told otherwise.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  // Create a child object at the parent's pose.
  GameObject& addChild(std::string name, std::string tag = "Untagged");

  // ---- transform ----
  // Inline for an object at the root (most of them), which needs no working out.
  Vec3 position() const { return parent_ ? parentedPosition() : localPosition_; }
  // Inline for root objects, which most moving objects are.
  void setPosition(const Vec3& world) {
    if (parent_) {
      setParentedPosition(world);
      return;
    }
    localPosition_ = world;
    ++poseRevision_;
  }
  Quat rotation() const { return parent_ ? parentedRotation() : localRotation_; }
  void setRotation(const Quat& world);
  // World position and rotation together.
  void setPose(const Vec3& position, const Quat& rotation);
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);
  // World scale as the product of local scales (rotation ignored).
  Vec3 lossyScale() const { return parent_ ? parentedLossyScale() : localScale_; }
  // Euler angles in degrees of the world rotation.
  Vec3 eulerAngles() const { return toEuler(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(fromEuler(degrees)); }
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }
  // Turn so that the forward axis points at target.
  void lookAt(const Vec3& target, const Vec3& up = kUp);
  // Rotate by Euler angles in degrees, about the local axes (or the world axes).
  void rotate(const Vec3& degrees, bool worldSpace = false);
  // Move by an offset in the local axes (or the world axes).
  void translate(const Vec3& offset, bool worldSpace = false);
  // Rotate about a world axis through a world point.
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  // Local point to world point.
  Vec3 transformPoint(const Vec3& local) const;
  // World point to local point.
  Vec3 inverseTransformPoint(const Vec3& world) const;
  // Counts every pose write to this object; physics uses it to notice teleports.
  unsigned long poseRevision() const { return poseRevision_; }
  // Set the world pose without counting it as a write (physics writing back a step).
  void setPoseFromSimulation(const Vec3& position, const Quat& rotation);
  // Every pose write to this object and its ancestors, by game code or by
  // physics, summed up the chain. The counts only grow, so the sum stays the
  // same exactly while no pose in the chain was written, as long as no object
  // changed parent meanwhile (parentChanges).
  unsigned long poseWritesInChain() const {
    unsigned long writes = 0;
    for (const GameObject* o = this; o; o = o->parent_) writes += o->poseRevision_ + o->simulationWrites_;
    return writes;
  }
  // How many objects have changed parent on this thread (scenes live on one).
  static unsigned long parentChanges();

 private:
  friend class Scene;
  friend class Component;
  friend class ObjectRef;
  GameObject(Scene& scene, std::string name, std::string tag);
  void attachComponent(std::unique_ptr<Component> c);
  // Whether any component had the method.
  bool deliverMessage(std::string_view method, std::string_view argument);
  void assignWorldPose(const Vec3& position, const Quat& rotation);

  Scene* scene_;
  std::string name_;
  std::string tag_;
  ObjectRef self_;
  unsigned long serial_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the scene adopts the object
  bool survivesLoads_ = false;
  bool destroying_ = false;
  bool awoken_ = false;
  bool inspected_ = false;  // part of a template copy under inspection: never indexed or woken
  Vec3 parentedPosition() const;
  void setParentedPosition(const Vec3& world);
  Quat parentedRotation() const;
  Vec3 parentedLossyScale() const;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = identityRotation();
  Vec3 localScale_{1.0f};
  unsigned long poseRevision_ = 0;
  unsigned long simulationWrites_ = 0;
};

template <class T, class Init>
T& GameObject::add(Init&& init) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>();
  T& c = *owned;
  static_cast<Component&>(c).object_ = this;
  init(c);
  attachComponent(std::move(owned));
  return c;
}

template <class T>
T* GameObject::get() const {
  if constexpr (std::is_base_of_v<Behaviour<T>, T>) {
    // A component class: its kind says it all (physics and buoyancy ask each step).
    const void* kind = Behaviour<T>::kind();
    for (const auto& c : components_)
      if (c->kind_ == kind) return static_cast<T*>(c.get());
  } else {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::getInParents() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->get<T>()) return t;
  return nullptr;
}

// Shows or hides the object behind a reference; one destroyed meanwhile is skipped.
inline void setActive(const ObjectRef& object, bool active) {
  if (GameObject* o = object.get(); o && o->activeSelf() != active) o->setActive(active);
}

}  // namespace tw
