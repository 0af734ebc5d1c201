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
void Input::beginFrame() {
  down_ = std::move(queuedDown_);
  queuedDown_.clear();
  held_.insert(down_.begin(), down_.end());
  for (const std::string& up : queuedUp_) held_.erase(up);
  queuedUp_.clear();
}

}  // namespace tw
