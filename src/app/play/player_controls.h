#pragma once
// The player's controls beyond tapping the HUD's buttons: keys, mouse look,
// the on-screen joystick and a gamepad, each turned into what the game takes
// from a player. This is the one seam every device's input passes through;
// the game receives only what a player's fingers and keys give it: presses
// and releases of its buttons (queued on UiInput), the walking keys W, A, S,
// D and F5 on Input, turns of the first-person view and the joystick's stick.
//
// Keys and pad buttons perform the actions of the bindings (bindings.h):
//   walking      the bound key reaches Input as W, A, S or D;
//   turning      turn and look keys turn the view while held;
//   throw        going down presses the throw button, coming up releases it;
//   tools        the tool buttons (hook, hammer, spear; previous and next in
//                that order, skipping one that is not usable), build/thrust
//                taps the control of the tool in hand;
//   inventory    opens the inventory, or closes it when open;
//   pause        taps pause, or, on a screen, what puts it away (resume,
//                the inventory's close);
//   back         the latter only;
//   full screen  reaches Input as F5.
// A key bound to nothing reaches Input as it is, unless it is one the
// first-person controller walks by (W, A, S, D, the arrows).
//
// While a screen that takes presses is up (no player walking: the menu;
// game time stopped: pause, cleared, failure; the inventory open) the
// turning keys (the arrows), the d-pad and the left stick move a focus
// between the buttons a press could reach, and the south face button, Return
// or the keypad's Enter taps the focused one. The walking keys still walk.
//
// The left stick walks (through the on-screen joystick when the scene has
// one), the right stick looks; mouse motion looks too (captured by the
// window while playing, or a drag with the right button held).

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/bindings.h"
#include "app/play/screen_focus.h"
#include "platform/addons/joystick.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {

class Button;
class Engine;

// Degrees the view turns per pixel the mouse moves, at sensitivity 1.
inline constexpr float kLookDegreesPerPixel = 0.15f;
// Degrees per second the view turns with the stick at full tilt, at sensitivity 1.
inline constexpr float kStickDegreesPerSecond = 180.0f;
// Degrees per second the turn and look keys turn the view.
inline constexpr float kKeyTurnDegreesPerSecond = 120.0f, kKeyTiltDegreesPerSecond = 60.0f;
// Stick deflection below which a stick counts as centred.
inline constexpr float kStickDeadZone = 0.2f;

struct LookSettings {
  float mouseSensitivity = 1.0f;
  float stickSensitivity = 1.0f;
  bool invertY = false;
};

class PlayerControls {
 public:
  explicit PlayerControls(Engine& engine) : engine_(engine) {}

  Bindings bindings;
  LookSettings lookSettings;

  // ---- one turn of the window's loop, in this order ----
  // Key releases held back from the last turn reach Input.
  void beginTurn();
  // A key went down (not a repeat) or up, by SDL's name.
  void key(std::string_view name, bool down);
  // A pad button (SDL's game-controller name) went down or up.
  void padButton(std::string_view name, bool down);
  // Where the pad's sticks stand: x right, y up, each in [-1, 1].
  void padSticks(const Vec2& left, const Vec2& right);
  // The mouse moved by (dx, dy) pixels, y down, while it looks.
  void look(float dx, float dy);
  // The pointer this turn, in canvas units on a screen of `screen`: where it
  // is, whether it went down and whether it is down now.
  void pointer(const Vec2& at, bool wentDown, bool down, const Vec2& screen);
  // Perform an action as its key would (the captured mouse's left button throws).
  void perform(Action action, bool down) {
    lastDevice_ = InputDevice::Keyboard;
    touchedLast_ = false;
    act(action, down, InputDevice::Keyboard);
  }
  // Held keys and sticks act over the turn's `seconds` of real time.
  void endTurn(double seconds);

  // ---- what the front end shows ----
  // A screen that takes presses is up (see above).
  bool screenUp() const;
  // The device the player used last: its bindings are the ones to prompt
  // (the mouse counts with the keyboard).
  InputDevice lastDevice() const { return lastDevice_; }
  // The player's last input was a finger on the screen: prompts name the on-screen controls.
  bool touchedLast() const { return touchedLast_; }
  // The focused button while the focus is moved by keys or pad (nullptr
  // while the pointer is in use or no screen is up).
  Button* focusedButton();
  // The key or pad button that performs each HUD control's action, for the
  // last device used and the current bindings ("Hold [Space]" on the throw
  // button, "[Y]" on the inventory's); none while a screen is up or after a touch.
  struct Prompt {
    const Button* button;
    std::string text;
  };
  std::vector<Prompt> prompts() const;
  // How the HUD control of this name ("Throw", "Build", "Thrust", "Hook",
  // "Hammer", "Spear", "Inventory", "Pause") is worked on the device used
  // last, with the current bindings: "[Space]", "[RT]". A tool the pad has no
  // button of its own for is reached by the next-tool button. Empty after a
  // touch, for a name that is no control, or when nothing performs it: the
  // on-screen control is the way.
  std::string promptWords(std::string_view control) const;
  // The pointer moved (a mouse, or a finger on a touch screen): the focus is no longer shown.
  void pointerUsed(bool finger = false);
  // Forget held inputs (the pad in use went away, the window lost focus).
  void releaseAll();
  // The joystick the pointer holds, if any.
  Joystick* heldJoystick() const { return stick_.get(); }

 private:
  void act(Action action, bool down, InputDevice device);
  void navigate(const Vec2& direction);
  void confirm();
  void back();
  void queueKey(const std::string& name, bool down);
  void tapToolInHand();
  void cycleTool(int step);
  void walkWithStick(const Vec2& v);
  Vec2 canvas() const;

  Engine& engine_;
  Ref<Joystick> stick_;         // held by the pointer
  Ref<Joystick> padJoystick_;   // moved by the left stick
  ScreenFocus focus_;
  bool navigating_ = false;
  InputDevice lastDevice_ = InputDevice::Keyboard;
  bool touchedLast_ = false;
  std::set<Action> held_;
  // A key that goes down and up within one turn keeps its release for the
  // next turn, so the frame still sees it go down (and not stay held).
  std::set<std::string> downThisTurn_;
  std::vector<std::string> deferredUps_;
  std::map<std::string, std::string, std::less<>> keyOut_;  // what a held key reached Input as
  Vec2 leftStick_{0.0f}, rightStick_{0.0f};
  std::set<std::string> stickKeys_;  // walking keys held for the stick (no joystick in the scene)
  Vec2 stickDirection_{0.0f};        // the left stick's last focus direction on a screen
  double stickRepeatIn_ = 0.0;
};

}  // namespace tw
