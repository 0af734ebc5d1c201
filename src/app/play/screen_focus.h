#pragma once
// Focus on the screens that take presses (menu, inventory, pause, cleared,
// failure), for a player without a pointer: one of the buttons a press could
// reach has the focus; a direction moves it to the nearest such button that
// way, and confirming taps it, as a finger would (a press and a release
// queued on UiInput). The focus is kept by handle and falls back to the
// first reachable button when its button goes away or is covered.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"

namespace tw {

class Scene;

class ScreenFocus {
 public:
  // The usable buttons a press at their centre reaches, top of the screen first.
  static std::vector<Button*> reachable(const Scene& scene, const Vec2& canvas);

  // The focused button, made valid for the scene as it stands (nullptr when
  // no button can be reached).
  Button* focused(const Scene& scene, const Vec2& canvas);
  // Move the focus along `direction` (x right, y up; one of the four).
  void move(const Scene& scene, const Vec2& canvas, const Vec2& direction);
  // Tap the focused button; false when there is none.
  bool confirm(const Scene& scene, const Vec2& canvas);
  void clear() { focus_ = nullptr; }

 private:
  Ref<Button> focus_;
};

}  // namespace tw
