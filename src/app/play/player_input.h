#pragma once
// The one door through which input reaches the engine. Every front end (the
// window, the bot, the scenario runner, a web page later) hands what the
// player did to PlayerInput, which applies it: keys, pad buttons and sticks,
// mouse look and the pointer to the player's controls, the pointer to Input,
// UI presses to UiInput, the canvas, screen and network key to the device, a
// closed ad to its network, a change of bindings to the controls. What passes
// through here is all a replay needs to play a run again, so a listener (the
// replay recorder) is told of each event, and while a replay drives the game
// the live front ends are not heard.
//
// The calls of the controls mirror PlayerControls (player_controls.h), in the
// order a front end's turn makes them.

#include <functional>
#include <string>
#include <string_view>

#include "app/play/input_event.h"
#include "app/play/player_controls.h"
#include "platform/ads/ad_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/ui_input.h"

namespace tw {

class Button;
class Engine;
class Joystick;

// Told of every event PlayerInput applies, in order.
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void handed(const InputEvent& e) = 0;
};

class PlayerInput {
 public:
  explicit PlayerInput(Engine& engine) : engine_(engine), controls_(engine) {}
  // The engine's, added on first use.
  static PlayerInput& of(Engine& engine);

  // ---- the player's controls (see PlayerControls) ----
  void beginTurn();
  void key(std::string_view name, bool down);
  void padButton(std::string_view name, bool down);
  void padSticks(const Vec2& left, const Vec2& right);
  void look(float dx, float dy);
  void pointer(const Vec2& at, bool wentDown, bool down, const Vec2& screen);
  void perform(Action action, bool down);
  void endTurn(double seconds);
  void releaseAll();
  void pointerUsed(bool finger = false);
  // The button with the keys' focus, for the front end to show (asking may
  // move the focus onto the first reachable button, so it is recorded too).
  Button* focusedButton();
  // New bindings and look settings (the settings screen, or the player's at start).
  void setControlSettings(const Bindings& bindings, const LookSettings& look);
  // What the controls show and know, for the front end; change nothing through it.
  const PlayerControls& controls() const { return controls_; }

  // ---- the engine's input, device and ads ----
  // The pointer Input reports to the game, in canvas units.
  void enginePointer(const Vec2& at, bool down);
  // A press, release or click on a button (the HUD's hit test, a bot).
  void button(Button& button, PointerAction action);
  // Turn the view as the mouse does at the default sensitivity (a bot).
  void turn(float dx, float dy);
  // The on-screen joystick moved to `value` by a bot, or let go.
  void stick(Joystick& stick, const Vec2& value);
  void releaseStick(Joystick& stick);
  // The canvas the UI is laid out on, in its units.
  void canvas(const Vec2& size);
  // The display's size and the window's, as the window opens.
  void screen(int displayWidth, int displayHeight, int width, int height, bool fullScreen);
  // The settings screen's full-screen switch and quality tier.
  void resolution(int width, int height, bool fullScreen);
  void memorySize(int megabytes);
  // The network key: the device's reachability switches.
  void toggleNetwork();
  // The player closed the full-screen ad of this network.
  void closeAd(ads::AdNetwork network);
  // Kept in a recording for whoever reads it; the game does not take them.
  void focus(bool gained);
  void windowSize(int width, int height);
  // A scenario line that changes the game: the scenario runner runs it
  // itself, so it is only recorded; a replay runs it again through onScenarioLine.
  void scenarioLine(const std::string& line);

  // ---- replays ----
  // Apply a recorded event, live input or not; false when what it names is
  // not there (a button or joystick the scene does not hold), with why in `problem`.
  bool apply(const InputEvent& e, std::string& problem);
  void setListener(InputListener* listener) { listener_ = listener; }
  // While off (a replay drives), what the front ends hand over is dropped.
  void setLive(bool live) { live_ = live; }
  bool live() const { return live_; }
  // What runs a recorded scenario line (the scenario runner's, without frames); false with why.
  void onScenarioLine(std::function<bool(const std::string& line, std::string& problem)> run) {
    runScenarioLine_ = std::move(run);
  }

 private:
  void hand(const InputEvent& e);
  // The same as the last event of its kind is recorded as "again".
  void handRepeatable(const InputEvent& e);
  bool run(const InputEvent& e, std::string& problem);

  Engine& engine_;
  PlayerControls controls_;
  InputListener* listener_ = nullptr;
  bool live_ = true;
  InputEvent last_[kInputKindCount + 1];
  bool hasLast_[kInputKindCount + 1] = {};
  Ref<Button> focused_;
  std::function<bool(const std::string&, std::string&)> runScenarioLine_;
};

}  // namespace tw
