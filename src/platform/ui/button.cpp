/*
 * Runs button events and the listeners bound to them, either plain functions or component methods
 * called by name. A method name is checked when it is bound, while its target is looked up again
 * at each invoke. The pressed_ flag links press() to release() and decides whether a release is
 * also a click.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tw {

bool UiEvent::addListener(Component& target, std::string_view method) { return addListener(target, method, {}); }

bool UiEvent::addListener(Component& target, std::string_view method, std::string_view argument) {
  if (!target.info().method(method)) {
    Log::error("cannot bind \"" + std::string(method) + "\": " + target.info().name() + " of object \"" +
               target.gameObject().name() + "\" has no such method");
    return false;
  }
  listeners_.push_back(Listener{Ref<Component>(&target), std::string(method), std::string(argument), {}});
  return true;
}

void UiEvent::addListener(std::function<void()> call) { listeners_.push_back(Listener{{}, {}, {}, std::move(call)}); }

// An argument left empty accepts a binding with any argument; otherwise the two must be equal.
bool UiEvent::calls(std::string_view className, std::string_view method, std::string_view argument) const {
  for (const Listener& l : listeners_)
    if (const Component* c = l.target.get();
        c && l.method == method && c->info().name() == className && (argument.empty() || l.argument == argument))
      return true;
  return false;
}

void UiEvent::invoke() const {
  // A snapshot: a listener may add listeners, or destroy the button's object.
  const std::vector<Listener> snapshot = listeners_;
  for (const Listener& l : snapshot) {
    // Plain listeners have call set; those bound by name leave it empty and go by their target.
    if (l.call) {
      l.call();
    } else if (Component* c = l.target.get()) {
      c->callMethod(l.method, l.argument);
    }
  }
}

void Button::describe(ClassBuilder<Button>& b) {
  b.field("interactable", &Button::interactable)
      .field("pressed", &Button::pressed_)
      .method("press", &Button::press)
      .method("release", &Button::release)
      .method("click", &Button::click);
}

void Button::press() {
  if (!usable()) return;
  // Set before the event fires, so press listeners already see pressed() as true.
  pressed_ = true;
  onPress.invoke();
}

void Button::release() {
  // Read and cleared before the usable() test, so a button disabled while held does not keep an
  // old press that would turn a later release into a click.
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (!usable()) return;
  onRelease.invoke();
  if (wasPressed) onClick.invoke();
}

void Button::click() {
  press();
  // If a press listener made the button unusable, this fires neither release nor click.
  release();
}

FieldValue Button::readRef(const Button& b) {
  return FieldValue::ofText(b.interactable ? "interactable" : "not-interactable");
}

bool Button::writeRef(Button& b, std::string_view text) {
  // Unknown text is refused and leaves the flag as it was.
  if (text != "interactable" && text != "not-interactable") return false;
  b.interactable = text == "interactable";
  return true;
}

}  // namespace tw
