#pragma once
// Weak handles. An ObjectRef names a scene object by slot index and
// generation; once the object is destroyed the handle reads as none, however
// long it is kept. Ref<T> is the same for a component of that object.

#include <cstdint>

namespace tw {

class GameObject;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const GameObject* object);  // NOLINT: implicit, like a pointer
  // The object, or nullptr when it is none or has been destroyed.
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }

 private:
  friend class Scene;
  ObjectRef(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0 is never a live generation
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT: implicit, like a pointer
  T* get() const { return object_.get() ? component_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectRef object() const { return object_; }

 private:
  ObjectRef object_;
  T* component_ = nullptr;
};

}  // namespace tw
