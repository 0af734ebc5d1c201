#pragma once
// A button: an interactable flag and three events (press, release, click),
// each a list of listeners. Scenes bind listeners to component methods by
// name, as they bind any call by name; code may also add plain functions.
//
// press() and release() are what a pointer does to the button: each fires its
// event when the button is usable (interactable, enabled, on an active
// object), and a release that follows a press on the button is also a click.
// The front end and tests call them directly, or queue them on UiInput so
// they run in the frame's input step.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tw {

class UiEvent {
 public:
  // Call `method` of target by name when the event fires. An unknown method
  // logs one error now and is not added; false then.
  bool addListener(Component& target, std::string_view method);
  // The same, passing `argument` to the method (a reward button passes its video name).
  bool addListener(Component& target, std::string_view method, std::string_view argument);
  void addListener(std::function<void()> call);
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  // A listener calls `method` (by name) on a live component of class `className`,
  // with `argument` when one is given.
  bool calls(std::string_view className, std::string_view method, std::string_view argument = {}) const;
  // Run every listener in the order added; method listeners whose object is gone are skipped.
  void invoke() const;

 private:
  struct Listener {
    Ref<Component> target;  // method listeners
    std::string method;
    std::string argument;
    std::function<void()> call;  // plain listeners
  };
  std::vector<Listener> listeners_;
};

class Button : public Behaviour<Button> {
 public:
  static constexpr const char* kClassName = "Button";
  static void describe(ClassBuilder<Button>& b);

  bool interactable = true;
  UiEvent onPress;
  UiEvent onRelease;
  UiEvent onClick;

  // Interactable, enabled and on an active object.
  bool usable() const { return interactable && isActiveAndEnabled(); }
  // ---- pointer actions ----
  void press();
  void release();
  // A press and a release.
  void click();
  bool pressed() const { return pressed_; }

  // A reference to a button reads and writes as "interactable" or "not-interactable".
  static FieldValue readRef(const Button& b);
  static bool writeRef(Button& b, std::string_view text);

 private:
  bool pressed_ = false;
};

}  // namespace tw
