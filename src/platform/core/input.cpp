#include "platform/core/input.h"

namespace tw {

void Input::queueKeyDown(std::string name) { queuedDown_.insert(std::move(name)); }

void Input::queueKeyUp(const std::string& name) { queuedUp_.insert(name); }

void Input::setPointer(const Vec2& position, bool down) {
  pointer_ = position;
  pointerDown_ = down;
}

bool Input::keyDown(std::string_view name) const { return down_.find(name) != down_.end(); }
bool Input::keyHeld(std::string_view name) const { return held_.find(name) != held_.end(); }

// A key pressed and released between two frames still goes down in this one.
// A key that goes down while it is held is a repeat and does not go down
// again; one held and then released and pressed between two frames does.
void Input::beginFrame() {
  down_.clear();
  for (const std::string& key : queuedDown_) {
    const bool wasHeld = held_.count(key) != 0;
    const bool released = queuedUp_.count(key) != 0;
    if (wasHeld && !released) continue;
    down_.insert(key);
    // Held before, the release came first; not held before, the press did.
    if (!released || wasHeld) held_.insert(key);
  }
  for (const std::string& up : queuedUp_)
    if (!queuedDown_.count(up)) held_.erase(up);
  queuedDown_.clear();
  queuedUp_.clear();
}

}  // namespace tw
