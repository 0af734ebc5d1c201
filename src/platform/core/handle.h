#pragma once
// Weak handles. An ObjectRef names a scene object by slot index and
// generation; once the object is destroyed the handle reads as none, however
// long it is kept. Ref<T> is the same for a component of that object.
//
// As fields, an object reference reads "active", "inactive" or "none" (writing
// "active" or "inactive" switches the object), and a component reference reads
// like its object's, unless the component's class says how a reference to it
// reads: a class with static `readRef(const T&)` and `writeRef(T&, text)`
// (a label reads as its text, a button as its interactable state). The
// component's header must be included where the field is registered; a
// reference to a class that is only declared there does not compile.

#include <concepts>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/reflection.h"

namespace tw {

class GameObject;

// One slot of a scene as handles see it: the object living there and the
// generation its handles carry (an empty slot holds nullptr).
struct HandleSlot {
  GameObject* object = nullptr;
  std::uint32_t generation = 0;
};

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const GameObject* object);  // NOLINT: implicit, like a pointer
  // The object, or nullptr when it is none or has been destroyed. Inline:
  // components resolve handles many times a frame.
  GameObject* get() const {
    const std::vector<HandleSlot>* slots = slots_;
    if (generation_ == 0 || !slots || index_ >= slots->size()) return nullptr;
    const HandleSlot& s = (*slots)[index_];
    return s.generation == generation_ ? s.object : nullptr;
  }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }

 private:
  friend class Scene;
  friend class Engine;
  ObjectRef(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  // The slots of the current engine's scene (none while no engine runs); the engine sets it.
  static inline const std::vector<HandleSlot>* slots_ = nullptr;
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

template <>
struct FieldTraits<ObjectRef> {
  static FieldValue read(const ObjectRef& r);
  static bool write(ObjectRef& r, std::string_view text);
  static GameObject* objectOf(const ObjectRef& r) { return r.get(); }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static_assert(sizeof(T) > 0, "a reference field needs its component's header");
  static constexpr bool kOwnReading = requires(T& c, std::string_view text) {
    { T::readRef(c) } -> std::same_as<FieldValue>;
    { T::writeRef(c, text) } -> std::same_as<bool>;
  };
  static FieldValue read(const Ref<T>& r) {
    if constexpr (kOwnReading) return r ? T::readRef(*r) : FieldValue::ofText("none");
    else return FieldTraits<ObjectRef>::read(r.object());
  }
  // The component's object, whatever the reference reads as.
  static GameObject* objectOf(const Ref<T>& r) { return r.object().get(); }
  static bool write(Ref<T>& r, std::string_view text) {
    if constexpr (kOwnReading) {
      return r && T::writeRef(*r, text);
    } else {
      ObjectRef o = r.object();
      return FieldTraits<ObjectRef>::write(o, text);
    }
  }
};

}  // namespace tw
