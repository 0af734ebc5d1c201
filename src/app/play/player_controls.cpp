/*
 * Turns keys, pad buttons, sticks and pointer moves into what the game understands: queued keys
 * for Input, presses on the scene's buttons, joystick values and turns of the first-person view. A
 * turn starts with beginTurn(), takes its input events, and closes with endTurn(), which applies
 * held keys and sticks over the elapsed time. screenUp() decides whether an input moves the focus
 * on a screen or plays the game. Held actions, and the keys each input was sent on as, are
 * remembered so that releases can match their presses.
 */
#include "app/play/player_controls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/addons/first_person_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace tw {
namespace {

// The game screen's handlers that the controls reach through their buttons.
constexpr const char* kInventory = "MenuInventory";

// The first usable button of the scene whose press, release or click calls `method` of `className`.
Button* buttonCalling(const Scene& scene, const char* className, const char* method) {
  // Buttons are found by the handler they call, not by name. Unusable ones are skipped, so a
  // result also tells that the control is available now; several callers read the state of the
  // game from that.
  for (Button* b : scene.findComponents<Button>())
    if (b->usable() && (b->onClick.calls(className, method) || b->onPress.calls(className, method) ||
                        b->onRelease.calls(className, method)))
      return b;
  return nullptr;
}

// The tool buttons, by their objects' names, in the order previous and next go round.
constexpr std::array<const char*, 3> kToolButtons = {"hook button", "hammer button", "spear button"};

// Unlike buttonCalling(), this may return a button that is not usable, so callers check usable()
// or go through tap(), which does.
Button* buttonNamed(const Scene& scene, std::string_view name) {
  for (Button* b : scene.findComponents<Button>())
    if (b->gameObject().name() == name) return b;
  return nullptr;
}

// Accepts null, so the result of a lookup can be passed straight in. Press and release are both
// queued, since handlers may hang on either.
void tap(Button* b) {
  if (!b || !b->usable()) return;
  UiInput::current().queue(*b, PointerAction::Press);
  UiInput::current().queue(*b, PointerAction::Release);
}

// The keys the first-person controller walks by; they reach it only through the bindings.
bool walkingKey(std::string_view name) {
  for (std::string_view k : {"W", "A", "S", "D", "Up", "Down", "Left", "Right"})
    if (name == k) return true;
  return false;
}

// What an action's key reaches Input as, when it reaches it at all.
const char* inputKeyOf(Action action) {
  // Whatever key is bound, Input receives the fixed one: with Walk forward moved to "Z", pressing
  // Z arrives as "W". Null means the action is carried out by act() alone.
  switch (action) {
    case Action::WalkForward: return "W";
    case Action::WalkBack: return "S";
    case Action::WalkLeft: return "A";
    case Action::WalkRight: return "D";
    case Action::FullScreen: return "F5";
    default: return nullptr;
  }
}

constexpr Vec2 kUpward(0.0f, 1.0f), kDownward(0.0f, -1.0f), kLeftward(-1.0f, 0.0f), kRightward(1.0f, 0.0f);

// The focus direction of a turning action (the arrow keys by default; the
// walking keys keep walking, as they did before there was a focus).
bool directionOf(Action action, Vec2& direction) {
  switch (action) {
    case Action::LookUp: direction = kUpward; return true;
    case Action::LookDown: direction = kDownward; return true;
    case Action::TurnLeft: direction = kLeftward; return true;
    case Action::TurnRight: direction = kRightward; return true;
    default: return false;
  }
}

bool isConfirmKey(std::string_view name) { return name == "Return" || name == "Keypad Enter"; }

// The stick's direction for the focus: the axis it leans along most, once past half way.
Vec2 stickDirection(const Vec2& v) {
  if (std::max(std::abs(v.x), std::abs(v.y)) < 0.5f) return Vec2(0.0f);
  // A lean of (0.6, 0.7) gives up, (0.3, 0.4) gives nothing, and an exact diagonal counts as
  // vertical.
  return std::abs(v.x) > std::abs(v.y) ? Vec2(v.x > 0 ? 1.0f : -1.0f, 0.0f) : Vec2(0.0f, v.y > 0 ? 1.0f : -1.0f);
}

// A stick position with its dead zone taken out, rescaled to reach 1 at the rim.
Vec2 live(const Vec2& v) {
  const float length = glm::length(v);
  if (length < kStickDeadZone) return Vec2(0.0f);
  // Movement starts from 0 at the edge of the dead zone instead of jumping. With a dead zone of
  // 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5 in the same direction.
  return v / length * std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
}

constexpr double kStickRepeatFirst = 0.4, kStickRepeatNext = 0.2;

}  // namespace

Vec2 PlayerControls::canvas() const { return Device::of(engine_).canvasSize(); }

bool PlayerControls::screenUp() const {
  Scene& scene = engine_.scene();
  const FirstPersonController* player = scene.findComponent<FirstPersonController>();
  // A scene without an active player, such as a menu, counts as a screen, and so does stopped
  // time.
  if (!player || !player->isActiveAndEnabled() || engine_.timeScale() == 0.0f) return true;
  // The inventory's close button is usable only while its window is open.
  return buttonCalling(scene, kInventory, "StartTimeWhenrefill") != nullptr;
}

void PlayerControls::beginTurn() {
  // Releases held back last turn go out before any input of this one, so pressing the same key
  // again comes after its release.
  for (const std::string& key : deferredUps_) engine_.input().queueKeyUp(key);
  deferredUps_.clear();
  downThisTurn_.clear();
}

// A key pressed and released within one turn has its release kept until the next beginTurn().
// Otherwise both would reach Input in the same turn and the tap could be missed.
void PlayerControls::queueKey(const std::string& name, bool down) {
  if (down) {
    downThisTurn_.insert(name);
    engine_.input().queueKeyDown(name);
  } else if (downThisTurn_.count(name)) {
    deferredUps_.push_back(name);
  } else {
    engine_.input().queueKeyUp(name);
  }
}

void PlayerControls::key(std::string_view name, bool down) {
  lastDevice_ = InputDevice::Keyboard;
  touchedLast_ = false;
  const std::optional<Action> action = bindings.holder(InputDevice::Keyboard, name);
  // Comes before the bindings, so Return confirms on a screen even when an action is bound to it.
  if (down && screenUp() && isConfirmKey(name)) {
    navigating_ = true;
    confirm();
    return;
  }
  // What a held key reached Input as leaves with it, even if its binding changed meanwhile.
  if (!down) {
    if (auto it = keyOut_.find(name); it != keyOut_.end()) {
      queueKey(it->second, false);
      keyOut_.erase(it);
    }
    if (action) act(*action, false, InputDevice::Keyboard);
    return;
  }
  if (!action) {
    // A walking key with no action is dropped here; passed on, "W" would still walk after Walk
    // forward had moved to another key. Other unbound keys go through under their own names.
    if (walkingKey(name)) return;
    keyOut_[std::string(name)] = std::string(name);
    queueKey(std::string(name), true);
    return;
  }
  act(*action, true, InputDevice::Keyboard);
  if (const char* as = inputKeyOf(*action)) {
    // Remembers the name that was sent, so the release goes out under that name rather than
    // through the binding of the moment.
    keyOut_[std::string(name)] = as;
    queueKey(as, true);
  }
}

void PlayerControls::padButton(std::string_view name, bool down) {
  lastDevice_ = InputDevice::Pad;
  touchedLast_ = false;
  // A pad player sees the focus on every screen from the start.
  navigating_ = true;
  if (screenUp()) {
    // The screens go by the d-pad and the face buttons whatever the bindings say.
    if (!down) return;
    if (name == "dpup") return navigate(kUpward);
    if (name == "dpdown") return navigate(kDownward);
    if (name == "dpleft") return navigate(kLeftward);
    if (name == "dpright") return navigate(kRightward);
    if (name == "a") return confirm();
    if (name == "b") return back();
  }
  const std::optional<Action> action = bindings.holder(InputDevice::Pad, name);
  if (!action) return;
  act(*action, down, InputDevice::Pad);
  if (const char* as = inputKeyOf(*action)) {
    // The prefix keeps pad entries apart from keyboard ones in the shared map: "dpup" is stored as
    // "pad:dpup" and sent as "W".
    const std::string key = std::string("pad:") + std::string(name);
    // Walking presses stay out of Input while a screen is up, but the full screen key works
    // everywhere.
    if (down && (!screenUp() || *action == Action::FullScreen)) {
      keyOut_[key] = as;
      queueKey(as, true);
    } else if (!down) {
      if (auto it = keyOut_.find(key); it != keyOut_.end()) {
        queueKey(it->second, false);
        keyOut_.erase(it);
      }
    }
  }
}

void PlayerControls::act(Action action, bool down, InputDevice device) {
  // Updated before any early return below, because endTurn() reads held_ for turning and
  // releaseAll() goes through it.
  if (down) held_.insert(action);
  else held_.erase(action);
  Scene& scene = engine_.scene();
  // Pause goes both ways: what puts a screen away when one is up, else the pause button.
  if (action == Action::Pause || action == Action::Back) {
    if (!down) return;
    // Tried in order: close the inventory, resume, then pause. Back stops after the first two, so
    // it cannot pause a running game.
    Button* away = buttonCalling(scene, kInventory, "StartTimeWhenrefill");
    if (!away) away = buttonCalling(scene, kInventory, "resumebutton");
    if (!away && action == Action::Pause) away = buttonCalling(scene, kInventory, "Pausebutton");
    return tap(away);
  }
  if (screenUp()) {
    if (!down) return;
    Vec2 direction;
    // Keyboard only, because padButton() has already handled the d-pad on a screen.
    if (device == InputDevice::Keyboard && directionOf(action, direction)) {
      navigating_ = true;
      return navigate(direction);
    }
    // The Inventory action closes the window here and opens it in the switch below, through a
    // different handler.
    if (action == Action::Inventory) tap(buttonCalling(scene, kInventory, "StartTimeWhenrefill"));
    return;
  }
  switch (action) {
    case Action::Throw:
      // Released wherever the press went, so a charge never sticks.
      if (Button* b = buttonCalling(scene, "InstantiateHook", "PressForceApply"))
        UiInput::current().queue(*b, down ? PointerAction::Press : PointerAction::Release);
      else if (!down)
        for (Button* b : scene.findComponents<Button>())
          if (b->pressed() && b->onPress.calls("InstantiateHook", "PressForceApply"))
            UiInput::current().queue(*b, PointerAction::Release);
      break;
    case Action::BuildThrust:
      if (down) tapToolInHand();
      break;
    case Action::ToolHook: if (down) tap(buttonNamed(scene, kToolButtons[0])); break;
    case Action::ToolHammer: if (down) tap(buttonNamed(scene, kToolButtons[1])); break;
    case Action::ToolSpear: if (down) tap(buttonNamed(scene, kToolButtons[2])); break;
    case Action::ToolPrevious: if (down) cycleTool(-1); break;
    case Action::ToolNext: if (down) cycleTool(1); break;
    case Action::Inventory: if (down) tap(buttonCalling(scene, kInventory, "StopTimeWhenrefill")); break;
    default: break;
  }
}

void PlayerControls::tapToolInHand() {
  const Scene& scene = engine_.scene();
  // Building comes first if both controls are usable; with neither, tap() gets null and nothing
  // happens.
  if (Button* build = buttonCalling(scene, "QuestManager", "QuestBuild")) return tap(build);
  tap(buttonCalling(scene, "BiteAttackShark", "attackOnShark"));
}

// The tool in hand is the one whose control is up: the throw button for the
// hook, the build or thrust control for the others.
void PlayerControls::cycleTool(int step) {
  const Scene& scene = engine_.scene();
  // The hook is assumed when neither of the other controls is usable.
  int inHand = 0;
  if (buttonCalling(scene, "QuestManager", "QuestBuild")) inHand = 1;
  else if (buttonCalling(scene, "BiteAttackShark", "attackOnShark")) inHand = 2;
  for (int k = 1; k < int(kToolButtons.size()); ++k) {
    // The extra + 3 keeps the index from going negative. From the hook (0) with step -1, the first
    // try is (-1 + 3) % 3 = 2, the spear, and the second is 1, the hammer. The loop ends before it
    // returns to the tool in hand, and unusable tools are passed over.
    const int next = ((inHand + step * k) % 3 + 3) % 3;
    Button* b = buttonNamed(scene, kToolButtons[std::size_t(next)]);
    if (b && b->usable()) return tap(b);
  }
}

void PlayerControls::navigate(const Vec2& direction) { focus_.move(engine_.scene(), canvas(), direction); }

void PlayerControls::confirm() { focus_.confirm(engine_.scene(), canvas()); }

// What puts a screen away: the inventory's close, else resume.
void PlayerControls::back() {
  Scene& scene = engine_.scene();
  if (Button* close = buttonCalling(scene, kInventory, "StartTimeWhenrefill")) return tap(close);
  tap(buttonCalling(scene, kInventory, "resumebutton"));
}

void PlayerControls::pointerUsed(bool finger) {
  navigating_ = false;
  touchedLast_ = finger;
  // The mouse goes with the keyboard, so its prompts name keys. A finger leaves the last device
  // alone, and touchedLast_ hides the prompts meanwhile.
  if (!finger) lastDevice_ = InputDevice::Keyboard;
}

std::string PlayerControls::promptWords(std::string_view control) const {
  static constexpr std::pair<std::string_view, Action> kControls[] = {
      {"Throw", Action::Throw},         {"Build", Action::BuildThrust},  {"Thrust", Action::BuildThrust},
      {"Hook", Action::ToolHook},       {"Hammer", Action::ToolHammer}, {"Spear", Action::ToolSpear},
      {"Inventory", Action::Inventory}, {"Pause", Action::Pause},
  };
  if (touchedLast_) return "";
  for (const auto& [name, action] : kControls) {
    if (name != control) continue;
    std::string input = bindings.of(action, lastDevice_);
    const bool tool = action == Action::ToolHook || action == Action::ToolHammer || action == Action::ToolSpear;
    // A tool without its own input shows the one for the next tool. By default no pad button is
    // bound to the hook, so "Hook" gives "[RB]", from "rightshoulder".
    if (input.empty() && tool) input = bindings.of(Action::ToolNext, lastDevice_);
    return input.empty() ? "" : promptFor(lastDevice_, input);
  }
  return "";
}

std::vector<PlayerControls::Prompt> PlayerControls::prompts() const {
  std::vector<Prompt> out;
  if (screenUp() || touchedLast_) return out;
  const Scene& scene = engine_.scene();
  const InputDevice device = lastDevice_;
  // Drops controls that are missing, unusable or unbound, so the calls below need no checks. With
  // the default key, Throw reads "Hold [Space]".
  const auto add = [&](const Button* b, Action action, const char* before = "") {
    const std::string& input = bindings.of(action, device);
    if (b && b->usable() && !input.empty()) out.push_back({b, before + promptFor(device, input)});
  };
  add(buttonCalling(scene, "InstantiateHook", "PressForceApply"), Action::Throw, "Hold ");
  add(buttonCalling(scene, kInventory, "StopTimeWhenrefill"), Action::Inventory);
  add(buttonCalling(scene, kInventory, "Pausebutton"), Action::Pause);
  // Build and thrust share one action, so whichever of the two controls is usable gets its prompt.
  add(buttonCalling(scene, "QuestManager", "QuestBuild"), Action::BuildThrust);
  add(buttonCalling(scene, "BiteAttackShark", "attackOnShark"), Action::BuildThrust);
  constexpr Action kTools[] = {Action::ToolHook, Action::ToolHammer, Action::ToolSpear};
  for (std::size_t i = 0; i < kToolButtons.size(); ++i) add(buttonNamed(scene, kToolButtons[i]), kTools[i]);
  return out;
}

Button* PlayerControls::focusedButton() {
  // Null hides the focus, which happens in play and after the pointer was used.
  if (!navigating_ || !screenUp()) return nullptr;
  return focus_.focused(engine_.scene(), canvas());
}

void PlayerControls::padSticks(const Vec2& left, const Vec2& right) {
  const Vec2 l = live(left), r = live(right);
  // A stick at rest changes nothing here, so a pad that is merely connected does not take the
  // prompts from the keyboard. The positions are stored and take effect in endTurn().
  if (l != Vec2(0.0f) || r != Vec2(0.0f)) lastDevice_ = InputDevice::Pad, navigating_ = true, touchedLast_ = false;
  leftStick_ = l;
  rightStick_ = r;
}

void PlayerControls::look(float dx, float dy) {
  lastDevice_ = InputDevice::Keyboard;
  touchedLast_ = false;
  FirstPersonController* player = engine_.scene().findComponent<FirstPersonController>();
  if (!player || !player->isActiveAndEnabled()) return;
  // Mouse movement is a distance, not a speed, so it is applied at once and not scaled by the
  // turn's time as the right stick is.
  const float k = kLookDegreesPerPixel * lookSettings.mouseSensitivity;
  player->look(dx * k, dy * k * (lookSettings.invertY ? -1.0f : 1.0f));
}

void PlayerControls::walkWithStick(const Vec2& v) {
  FirstPersonController* player = engine_.scene().findComponent<FirstPersonController>();
  Joystick* joystick = player ? player->joystick.get() : nullptr;
  // A joystick held by the pointer is not overwritten; the pad then goes by the walking keys
  // below.
  if (joystick && joystick != stick_.get()) {
    if (v != Vec2(0.0f)) {
      joystick->setValue(v);
      padJoystick_ = joystick;
    } else if (padJoystick_.get() == joystick) {
      joystick->release();
      padJoystick_ = nullptr;
    }
    return;
  }
  // No on-screen stick: the walking keys, held while the stick leans their way.
  const std::pair<const char*, bool> keys[] = {
      {"W", v.y > 0.5f}, {"S", v.y < -0.5f}, {"D", v.x > 0.5f}, {"A", v.x < -0.5f}};
  for (const auto& [name, on] : keys) {
    // Sends changes only, one key down and one key up for each lean. A stick at (0.6, 0.6) holds
    // both W and D.
    if (on == bool(stickKeys_.count(name))) continue;
    if (on) stickKeys_.insert(name);
    else stickKeys_.erase(name);
    queueKey(name, on);
  }
}

void PlayerControls::endTurn(double seconds) {
  const float dt = float(seconds);
  if (screenUp()) {
    // Lets go of any walking the stick had started before the screen came up.
    walkWithStick(Vec2(0.0f));
    const Vec2 d = stickDirection(leftStick_);
    if (d == Vec2(0.0f)) {
      // Coming to rest clears the direction, so leaning the same way again moves the focus at once
      // instead of waiting for the repeat.
      stickDirection_ = d;
    } else if (d != stickDirection_) {
      stickDirection_ = d;
      stickRepeatIn_ = kStickRepeatFirst;
      navigating_ = true;
      // A new direction moves at once. Held there, the stick moves the focus again after about 0.4
      // s, then every 0.2 s or so, rounded up to whole turns.
      navigate(d);
    } else if ((stickRepeatIn_ -= seconds) <= 0.0) {
      stickRepeatIn_ = kStickRepeatNext;
      navigate(d);
    }
    return;
  }
  // Cleared during play, so a stick still leaning when a screen opens counts as a new direction
  // there.
  stickDirection_ = Vec2(0.0f);
  walkWithStick(leftStick_);
  FirstPersonController* player = engine_.scene().findComponent<FirstPersonController>();
  if (!player || !player->isActiveAndEnabled()) return;
  const float invert = lookSettings.invertY ? -1.0f : 1.0f;
  float yaw = 0.0f, pitch = 0.0f;
  // Both sides are added up, so holding opposite keys cancels out. Scaling by dt keeps the turning
  // speed the same at any frame rate.
  if (held_.count(Action::TurnLeft)) yaw -= kKeyTurnDegreesPerSecond * dt;
  if (held_.count(Action::TurnRight)) yaw += kKeyTurnDegreesPerSecond * dt;
  if (held_.count(Action::LookUp)) pitch -= kKeyTiltDegreesPerSecond * dt * invert;
  if (held_.count(Action::LookDown)) pitch += kKeyTiltDegreesPerSecond * dt * invert;
  const float k = kStickDegreesPerSecond * lookSettings.stickSensitivity * dt;
  // Stick up looks up: the view's pitch grows downward.
  yaw += rightStick_.x * k;
  pitch -= rightStick_.y * k * invert;
  if (yaw != 0.0f || pitch != 0.0f) player->look(yaw, pitch);
}

void PlayerControls::releaseAll() {
  // Goes through a copy, because act() erases from held_ as it runs. The device passed does not
  // matter, since act() uses it only for presses.
  for (Action a : std::set<Action>(held_)) act(a, false, InputDevice::Pad);
  held_.clear();
  // Sent through queueKey(), so a key pressed in this same turn still has its release held back to
  // the next one.
  for (auto& [from, as] : keyOut_) queueKey(as, false);
  keyOut_.clear();
  leftStick_ = rightStick_ = Vec2(0.0f);
  walkWithStick(Vec2(0.0f));
}

void PlayerControls::pointer(const Vec2& at, bool wentDown, bool down, const Vec2& screen) {
  // A stick is taken only when the pointer goes down on it, and is then followed even outside its
  // area until the pointer lifts. Where sticks overlap, the last one found wins.
  if (wentDown)
    for (Joystick* stick : engine_.scene().findComponents<Joystick>()) {
      const RectTransform* rect = stick->gameObject().get<RectTransform>();
      if (stick->enabled() && rect && rect->enabled() && rect->rectOn(screen).contains(at)) stick_ = stick;
    }
  Joystick* stick = stick_.get();
  if (!stick) return;
  if (!down) {
    stick->release();
    stick_ = nullptr;
    return;
  }
  // Full deflection at the rim of the stick's circle.
  const Rect r = stick->gameObject().get<RectTransform>()->rectOn(screen);
  // Half the shorter side, and at least 1 so that an empty rectangle cannot cause a division by
  // zero. On a 200 by 100 area the radius is 50, so a pointer 25 units right of the centre gives
  // (0.5, 0). Beyond the rim the value passes 1 and is handed on unclamped.
  const float radius = std::max(1.0f, std::min(r.size().x, r.size().y) * 0.5f);
  stick->setValue((at - r.centre()) / radius);
}

}  // namespace tw
