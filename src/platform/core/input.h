#pragma once
// Keyboard and pointer state for one frame. The front end (window or
// scenario runner) queues what happened; the engine makes it this frame's
// state in the input step.

#include <set>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace tw {

class Input {
 public:
  // ---- fed by the front end ----
  // A key going down (named as SDL names keys: "F5", "Escape", "W").
  void queueKeyDown(std::string name);
  void queueKeyUp(const std::string& name);
  // Pointer (mouse or finger) position in window pixels and button state.
  void setPointer(const Vec2& position, bool down);

  // ---- read by game code ----
  // The key went down this frame.
  bool keyDown(std::string_view name) const;
  // The key is held.
  bool keyHeld(std::string_view name) const;
  const Vec2& pointerPosition() const { return pointer_; }
  bool pointerDown() const { return pointerDown_; }

  // The engine's input step: queued presses become this frame's.
  void beginFrame();

 private:
  std::set<std::string, std::less<>> queuedDown_, queuedUp_, down_, held_;
  Vec2 pointer_{0.0f};
  bool pointerDown_ = false;
};

}  // namespace tw
