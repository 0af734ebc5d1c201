#pragma once
// The touch-control pack: on-screen controls over the pointer (a finger on a
// phone, the mouse on desktop).

namespace tw {

class TouchControls {
 public:
  // Whether pointer button `button` is held now. 0 is the primary touch or
  // the left mouse button; the pointer has no other buttons, so they never are.
  static bool pointerButton(int button);
};

}  // namespace tw
