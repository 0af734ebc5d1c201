#include "platform/core/input.h"

namespace tw {

void Input::queueKeyDown(std::string name) { queuedDown_.insert(std::move(name)); }

void Input::queueKeyUp(const std::string& name) {
  auto it = held_.find(name);
  if (it != held_.end()) held_.erase(it);
}

void Input::setPointer(const Vec2& position, bool down) {
  pointer_ = position;
  pointerDown_ = down;
}

bool Input::keyDown(std::string_view name) const { return down_.find(name) != down_.end(); }
bool Input::keyHeld(std::string_view name) const { return held_.find(name) != held_.end(); }

void Input::beginFrame() {
  down_ = std::move(queuedDown_);
  queuedDown_.clear();
  held_.insert(down_.begin(), down_.end());
}

}  // namespace tw
