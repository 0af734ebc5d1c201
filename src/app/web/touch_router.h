#pragma once
// Fingers on a touch screen, each given one job when it goes down, so that a
// phone is played with several thumbs at once:
//   on an on-screen joystick  it moves that stick until lifted, when the stick
//                             springs back;
//   on a button               it presses the button, and lifting it releases
//                             it (a press and release on one button is a click);
//   anywhere else             it is the game's pointer (drags such as the look
//                             pad, and whatever reads the pointer) while no
//                             other finger is; a further finger there is left out.
// So a thumb walks with the stick, the other drags the look pad, and a third
// holds Throw, all at once. Positions are in canvas units, y up, like the UI's
// rects; what the fingers do reaches the game through PlayerInput.

#include <map>
#include <optional>

#include "platform/addons/joystick.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"

namespace tw {

class Engine;
class PlayerInput;

class TouchRouter {
 public:
  TouchRouter(Engine& engine, PlayerInput& input) : engine_(engine), input_(input) {}

  void down(long finger, const Vec2& at, const Vec2& screen);
  void move(long finger, const Vec2& at, const Vec2& screen);
  void up(long finger, const Vec2& at, const Vec2& screen);
  // Every finger lifted at once (the page lost its touches): sticks spring back, buttons release.
  void cancelAll();

  // The pointer finger: where it is, and whether one is down or went down since the last call to
  // takePointerPress().
  bool pointerHeld() const { return pointerFinger_.has_value(); }
  const Vec2& pointerAt() const { return pointerAt_; }
  bool takePointerPress();
  // Fingers down now.
  std::size_t fingers() const { return jobs_.size(); }

 private:
  struct Job {
    Ref<Joystick> stick;
    Ref<Button> button;
    bool pointer = false;
  };
  void lift(std::map<long, Job>::iterator it);
  void steer(Joystick& stick, const Vec2& at, const Vec2& screen);

  Engine& engine_;
  PlayerInput& input_;
  std::map<long, Job> jobs_;
  std::optional<long> pointerFinger_;
  Vec2 pointerAt_{0.0f};
  bool pointerPressed_ = false;
};

}  // namespace tw
