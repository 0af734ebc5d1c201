#pragma once
// The player's controls beyond tapping the HUD's buttons, each turned into
// what the game takes from a player:
//   Escape        taps the button bound to the pause handler, or, while the
//                 game is paused, the one bound to resume, as a finger would;
//   mouse look    dragging with the right button held turns and tilts the
//                 first-person controller's view;
//   joystick      the pointer going down on the on-screen joystick moves its
//                 stick with it until let go, when the stick springs back.
// WASD and the arrow keys reach the controller as keys (Input) directly.

#include <string_view>

#include "platform/addons/joystick.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {

class Engine;

// Degrees the view turns per pixel the mouse moves.
inline constexpr float kLookDegreesPerPixel = 0.15f;

class PlayerControls {
 public:
  explicit PlayerControls(Engine& engine) : engine_(engine) {}

  // A key went down (by SDL's name).
  void keyDown(std::string_view name);
  // The mouse moved by (dx, dy) window pixels, y down, with its right button held.
  void look(float dx, float dy);
  // The pointer this turn, in canvas units on a screen of `screen`: where it
  // is, whether it went down and whether it is down now.
  void pointer(const Vec2& at, bool wentDown, bool down, const Vec2& screen);
  // The joystick the pointer holds, if any.
  Joystick* heldJoystick() const { return stick_.get(); }

 private:
  Engine& engine_;
  Ref<Joystick> stick_;
};

}  // namespace tw
