#pragma once
// Components: behaviour attached to a scene object.
//
// Lifecycle, driven by the engine:
//   awake()       at once when the object is created active, or on its first activation
//   onEnable()    after awake, and whenever the component or its object becomes enabled/active
//   start()       once, before the component's first frame tick (and first physics tick)
//   update()      every frame, while enabled on an active object
//   fixedUpdate() every physics step, likewise
//   onDisable()   when the component or its object stops being enabled/active
//   onDestroy()   when the object is destroyed
// Physics callbacks arrive after each step, on enabled components of active objects.
//
// A concrete component derives from Behaviour<Self> and declares
//   static constexpr const char* kClassName = "Self";
//   static void describe(ClassBuilder<Self>& b);
// listing its fields and the methods reachable by name.

#include <string>
#include <type_traits>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/reflection.h"
#include "platform/core/task.h"

namespace tw {

class GameObject;
class Collider;

// The other side of a physics contact.
struct Contact {
  Collider* collider = nullptr;  // the other collider
  GameObject* other = nullptr;   // the other collider's object
};

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The class's registration table.
  virtual const ClassInfo& info() const = 0;

  GameObject& gameObject() const { return *object_; }
  bool enabled() const { return enabled_; }
  // Enable or disable; runs onEnable/onDisable when the object is active.
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Calls by name through the registration table. An unknown name logs one
  // error line naming the object and the class, and does nothing.
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float period);
  // Cancel every delayed and repeating call of this component.
  void cancelInvoke();
  // Cancel this component's delayed and repeating calls of one method.
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;
  // Call a method by name now; false (and one error line) when unknown or the argument does not parse.
  bool callMethod(std::string_view method, std::string_view argument = {});

  // Start a timed task owned by this component.
  void startTask(Task task);

  // Engine callbacks (see the lifecycle above).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onContactBegin(const Contact&) {}
  virtual void onContactPersist(const Contact&) {}
  virtual void onContactEnd(const Contact&) {}
  virtual void onTriggerEnter(const Contact&) {}
  virtual void onTriggerLeave(const Contact&) {}

 protected:
  Component() = default;
  // Whether the class has a frame tick and a physics tick of its own; the
  // scene runs the ticks of those that do only (most UI components have none).
  bool ticks_ = true;
  bool fixedTicks_ = true;
  // The address that names the component's class (its Behaviour base), so
  // that finding a component of a class needs no dynamic_cast.
  const void* kind_ = nullptr;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCallbackDone_ = false;  // onEnable ran without a matching onDisable
  unsigned long serial_ = 0;          // creation order, for stable "first of class"
};

// Base of every concrete component: supplies its registration table.
template <class Self>
class Behaviour : public Component {
 public:
  // Ticks are found on Self: a component class derives from Behaviour<itself>
  // directly (deriving from another concrete component would hide its ticks).
  Behaviour() {
    // A class that declares no tick of its own names the base's.
    ticks_ = !std::is_same_v<decltype(&Self::update), void (Component::*)()>;
    fixedTicks_ = !std::is_same_v<decltype(&Self::fixedUpdate), void (Component::*)()>;
    kind_ = kind();
  }
  // Every component that is a Self has this kind: a class has exactly one Behaviour base.
  static const void* kind() { return &kKind; }
  static const ClassInfo& classInfo() {
    static const ClassInfo* info = [] {
      auto* i = new ClassInfo(Self::kClassName);
      ClassBuilder<Self> b(*i);
      Self::describe(b);
      ClassInfo::registerClass(i);
      return i;
    }();
    return *info;
  }
  const ClassInfo& info() const override {
    (void)registered_;
    return classInfo();
  }

 private:
  // Registers the class at start-up so class-wide fields are reachable before any instance exists.
  static inline const bool registered_ = (classInfo(), true);
  static inline const char kKind = 0;
};

template <class T>
Ref<T>::Ref(T* component)
    : object_(component ? &static_cast<const Component*>(component)->gameObject() : nullptr), component_(component) {}

}  // namespace tw
