/*
 * Input is turned into InputEvent values here, and the events are then carried out. Each front-end
 * method packs its arguments into an event's number, integer and text fields and passes it to
 * hand(), which drops it while live input is off. apply() tells the listener, remembers the event
 * as the latest of its kind and lets run() unpack the same fields and act on them. A replay enters
 * at apply(), so live and recorded input share one path, and a packing method must agree field by
 * field with its case in run(). Buttons and joysticks travel as positions in the scene's component
 * list, because a pointer means nothing in another run.
 */
#include "app/play/player_input.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "platform/addons/joystick.h"
#include "platform/ads/primary_ad_sdk.h"
#include "platform/ads/secondary_ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"

namespace tw {
namespace {

// The position of `item` in `all`, or -1.
template <class T>
int indexOf(const std::vector<T*>& all, const T& item) {
  // The search compares addresses, so it finds this very object and not one that merely looks the
  // same.
  const auto it = std::find(all.begin(), all.end(), &item);
  return it == all.end() ? -1 : int(it - all.begin());
}

InputEvent at(InputKind kind, float x, float y) {
  InputEvent e(kind);
  e.x = x;
  e.y = y;
  return e;
}

// Values fill e.i from slot 0 in the order listed, and run() reads them back by that position. The
// longest list here is the five of Screen, so e.i must have room for at least that many.
InputEvent ints(InputKind kind, std::initializer_list<int> values) {
  InputEvent e(kind);
  int k = 0;
  for (int v : values) e.i[k++] = v;
  return e;
}

constexpr const char* kLookMouse = "look.mouse", *kLookStick = "look.stick", *kLookInvert = "look.invert_y";

// Writes one key=value line per action and device, then three for the look settings. Nine
// significant digits are enough to bring a float back exactly. The longest look lines take 27 + 27
// + 16 characters, which fits the 96 of the buffer.
std::string controlSettingsText(const Bindings& bindings, const LookSettings& look) {
  std::string text;
  for (const ActionInfo& a : kActions)
    for (InputDevice d : {InputDevice::Keyboard, InputDevice::Pad})
      text += Bindings::settingsKey(a.action, d) + "=" + bindings.of(a.action, d) + "\n";
  char line[96];
  std::snprintf(line, sizeof line, "%s=%.9g\n%s=%.9g\n%s=%d\n", kLookMouse, double(look.mouseSensitivity), kLookStick,
                double(look.stickSensitivity), kLookInvert, look.invertY ? 1 : 0);
  return text + line;
}

void readControlSettings(const std::string& text, Bindings& bindings, LookSettings& look) {
  // Everything unbound first: the recorded set holds each input once, so no binding then refuses.
  for (const ActionInfo& a : kActions)
    for (InputDevice d : {InputDevice::Keyboard, InputDevice::Pad}) bindings.bind(a.action, d, "");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Only the first '=' splits the line, so a value may itself be "=": "name==" gives the key
    // "name" and the value "=". Lines without '=' are skipped, and keys that match nothing have no
    // effect.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == kLookMouse) look.mouseSensitivity = std::strtof(value.c_str(), nullptr);
    else if (key == kLookStick) look.stickSensitivity = std::strtof(value.c_str(), nullptr);
    else if (key == kLookInvert) look.invertY = value == "1";
    else
      for (const ActionInfo& a : kActions)
        for (InputDevice d : {InputDevice::Keyboard, InputDevice::Pad})
          if (Bindings::settingsKey(a.action, d) == key) bindings.bind(a.action, d, value);
  }
}

}  // namespace

PlayerInput& PlayerInput::of(Engine& engine) {
  if (PlayerInput* input = engine.service<PlayerInput>()) return *input;
  return engine.add(std::make_unique<PlayerInput>(engine));
}

// The reason for a refusal ends here; only a direct caller of apply() gets to read it.
void PlayerInput::hand(const InputEvent& e) {
  if (!live_) return;
  std::string problem;
  apply(e, problem);
}

// The comparison is with the last event of the same kind, whatever came in between. Sticks resting
// at (0.5, 0) for three turns are handed over once in full and then twice as Again with the number
// of PadSticks. The repeat still runs, so the controls get their call each turn.
void PlayerInput::handRepeatable(const InputEvent& e) {
  const int k = int(e.kind);
  if (live_ && hasLast_[k] && last_[k] == e) hand(ints(InputKind::Again, {k}));
  else hand(e);
}

// ---- the player's controls ----
void PlayerInput::beginTurn() { hand(InputEvent(InputKind::TurnBegin)); }

void PlayerInput::key(std::string_view name, bool down) {
  hand(InputEvent(down ? InputKind::KeyDown : InputKind::KeyUp, std::string(name)));
}

void PlayerInput::padButton(std::string_view name, bool down) {
  InputEvent e(InputKind::PadButton, std::string(name));
  e.i[0] = down ? 1 : 0;
  hand(e);
}

// The left stick goes in x and y, the right one in z and w.
void PlayerInput::padSticks(const Vec2& left, const Vec2& right) {
  InputEvent e = at(InputKind::PadSticks, left.x, left.y);
  e.z = right.x;
  e.w = right.y;
  handRepeatable(e);
}

void PlayerInput::look(float dx, float dy) { hand(at(InputKind::Look, dx, dy)); }

void PlayerInput::pointer(const Vec2& where, bool wentDown, bool down, const Vec2& screen) {
  InputEvent e = at(InputKind::ControlsPointer, where.x, where.y);
  e.z = screen.x;
  e.w = screen.y;
  // The two flags are separate bits, so a press that came and went within one turn (went down, but
  // not down now) stays distinct from no press at all.
  e.i[0] = (down ? kPointerDown : 0) | (wentDown ? kPointerWentDown : 0);
  handRepeatable(e);
}

void PlayerInput::perform(Action action, bool down) { hand(ints(InputKind::Perform, {int(action), down ? 1 : 0})); }

void PlayerInput::endTurn(double seconds) {
  InputEvent e(InputKind::TurnEnd);
  e.seconds = seconds;
  handRepeatable(e);
}

void PlayerInput::releaseAll() { hand(InputEvent(InputKind::ReleaseAll)); }
void PlayerInput::pointerUsed(bool finger) { hand(ints(InputKind::PointerUsed, {finger ? 1 : 0})); }

Button* PlayerInput::focusedButton() {
  // A replay asks at the recorded moments; the window showing it only reads the answer.
  hand(InputEvent(InputKind::FocusQuery));
  return focused_.get();
}

// The settings travel as text even when live, so the controls take exactly the values that a
// replay will read from the same event.
void PlayerInput::setControlSettings(const Bindings& bindings, const LookSettings& look) {
  hand(InputEvent(InputKind::ControlSettings, controlSettingsText(bindings, look)));
}

// ---- the engine's input, device and ads ----
void PlayerInput::enginePointer(const Vec2& where, bool down) {
  InputEvent e = at(InputKind::EnginePointer, where.x, where.y);
  e.i[0] = down ? 1 : 0;
  handRepeatable(e);
}

// Both name and position are sent: the position tells apart buttons that share a name, and the
// name lets run() notice that the scene differs. A button missing from the scene's list gets -1
// and is dropped before the listener hears of it.
void PlayerInput::button(Button& button, PointerAction action) {
  InputEvent e(InputKind::Button, button.gameObject().name());
  e.i[0] = int(action);
  e.i[1] = indexOf(engine_.scene().findComponents<Button>(), button);
  if (e.i[1] >= 0) hand(e);
}

void PlayerInput::turn(float dx, float dy) { hand(at(InputKind::Turn, dx, dy)); }

void PlayerInput::stick(Joystick& stick, const Vec2& value) {
  InputEvent e = at(InputKind::Stick, value.x, value.y);
  e.i[0] = indexOf(engine_.scene().findComponents<Joystick>(), stick);
  // Marks a move, so that a stick held at (0, 0) is not taken for one let go; releaseStick()
  // leaves this slot alone.
  e.i[1] = 1;
  if (e.i[0] >= 0) hand(e);
}

void PlayerInput::releaseStick(Joystick& stick) {
  InputEvent e(InputKind::Stick);
  e.i[0] = indexOf(engine_.scene().findComponents<Joystick>(), stick);
  if (e.i[0] >= 0) hand(e);
}

void PlayerInput::canvas(const Vec2& size) { handRepeatable(at(InputKind::Canvas, size.x, size.y)); }

void PlayerInput::screen(int displayWidth, int displayHeight, int width, int height, bool fullScreen) {
  hand(ints(InputKind::Screen, {displayWidth, displayHeight, width, height, fullScreen ? 1 : 0}));
}

void PlayerInput::resolution(int width, int height, bool fullScreen) {
  hand(ints(InputKind::Resolution, {width, height, fullScreen ? 1 : 0}));
}

void PlayerInput::memorySize(int megabytes) { hand(ints(InputKind::MemorySize, {megabytes})); }
void PlayerInput::toggleNetwork() { hand(InputEvent(InputKind::NetworkToggle)); }
void PlayerInput::closeAd(ads::AdNetwork network) { hand(ints(InputKind::CloseAd, {int(network)})); }
void PlayerInput::focus(bool gained) { hand(ints(InputKind::Focus, {gained ? 1 : 0})); }
void PlayerInput::windowSize(int width, int height) { hand(ints(InputKind::WindowSize, {width, height})); }

// This goes straight to the listener, because hand() would lead to the Script case in run() and
// execute the line a second time.
void PlayerInput::scenarioLine(const std::string& line) {
  // The scenario runner runs its own lines; a recording only keeps them.
  if (live_ && listener_) listener_->handed(InputEvent(InputKind::Script, line));
}

bool PlayerInput::apply(const InputEvent& e, std::string& problem) {
  // The listener is told before anything runs, so it also hears of events that run() then refuses.
  if (listener_) listener_->handed(e);
  if (e.kind == InputKind::Again) {
    const int k = e.i[0];
    // The number may come from a recording, so it is checked before it indexes the arrays, which
    // have kInputKindCount + 1 entries with 0 refused here. Again itself is refused, as it has no
    // content to repeat.
    if (k < 1 || k > kInputKindCount || k == int(InputKind::Again) || !hasLast_[k]) {
      problem = "a repeat of input that never came";
      return false;
    }
    return run(last_[k], problem);
  }
  // Stored for live and replayed events alike, so a later Again finds the full event in both
  // cases. An Again has returned above and never overwrites what it refers to.
  last_[int(e.kind)] = e;
  hasLast_[int(e.kind)] = true;
  return run(e, problem);
}

// Returns false, with the reason in `problem`, when an event can't be carried out; kinds that need
// no action count as done.
bool PlayerInput::run(const InputEvent& e, std::string& problem) {
  Device& device = Device::of(engine_);
  switch (e.kind) {
    case InputKind::TurnBegin: controls_.beginTurn(); return true;
    case InputKind::KeyDown:
    case InputKind::KeyUp: controls_.key(e.name, e.kind == InputKind::KeyDown); return true;
    case InputKind::PadButton: controls_.padButton(e.name, e.i[0] != 0); return true;
    case InputKind::PadSticks: controls_.padSticks(Vec2(e.x, e.y), Vec2(e.z, e.w)); return true;
    case InputKind::Look: controls_.look(e.x, e.y); return true;
    // A temporary PlayerControls has the default look settings, so the player's own sensitivity
    // and inverted axis do not alter this turn.
    case InputKind::Turn: PlayerControls(engine_).look(e.x, e.y); return true;
    case InputKind::Perform:
      // The number is cast to Action below, so one outside 0 to kActionCount - 1 must stop here.
      if (e.i[0] < 0 || std::size_t(e.i[0]) >= kActionCount) {
        problem = "an action the game does not have";
        return false;
      }
      controls_.perform(Action(e.i[0]), e.i[1] != 0);
      return true;
    case InputKind::ControlsPointer:
      controls_.pointer(Vec2(e.x, e.y), (e.i[0] & kPointerWentDown) != 0, (e.i[0] & kPointerDown) != 0,
                        Vec2(e.z, e.w));
      return true;
    case InputKind::EnginePointer: engine_.input().setPointer(Vec2(e.x, e.y), e.i[0] != 0); return true;
    case InputKind::TurnEnd: controls_.endTurn(e.seconds); return true;
    case InputKind::ReleaseAll: controls_.releaseAll(); return true;
    case InputKind::PointerUsed: controls_.pointerUsed(e.i[0] != 0); return true;
    case InputKind::FocusQuery: focused_ = controls_.focusedButton(); return true;
    case InputKind::ControlSettings:
      readControlSettings(e.name, controls_.bindings, controls_.lookSettings);
      return true;
    case InputKind::Button: {
      const std::vector<Button*> buttons = engine_.scene().findComponents<Button>();
      // The range tests come first, so the name is only read from an entry that exists. With four
      // buttons in the scene, position 4 is refused whatever its name.
      if (e.i[1] < 0 || std::size_t(e.i[1]) >= buttons.size() || buttons[e.i[1]]->gameObject().name() != e.name) {
        problem = "the scene holds no such button (" + describe(e) + ")";
        return false;
      }
      UiInput::current().queue(*buttons[e.i[1]], PointerAction(e.i[0]));
      return true;
    }
    case InputKind::Stick: {
      const std::vector<Joystick*> sticks = engine_.scene().findComponents<Joystick>();
      // A joystick is known by position alone, so the order of the scene's joysticks must match
      // the one at the time of recording.
      if (e.i[0] < 0 || std::size_t(e.i[0]) >= sticks.size()) {
        problem = "the scene holds no joystick to move";
        return false;
      }
      if (e.i[1]) sticks[e.i[0]]->setValue(Vec2(e.x, e.y));
      else sticks[e.i[0]]->release();
      return true;
    }
    case InputKind::Canvas: device.setCanvasSize(Vec2(e.x, e.y)); return true;
    case InputKind::Screen:
      device.setDisplaySize(e.i[0], e.i[1]);
      // The resolution is set only if size or mode differs from what the device reports once the
      // display size is in place.
      if (device.screenWidth() != e.i[2] || device.screenHeight() != e.i[3] || device.fullScreen() != (e.i[4] != 0))
        device.setResolution(e.i[2], e.i[3], e.i[4] != 0);
      return true;
    case InputKind::Resolution: device.setResolution(e.i[0], e.i[1], e.i[2] != 0); return true;
    case InputKind::MemorySize: device.setSystemMemoryMB(e.i[0]); return true;
    case InputKind::NetworkToggle: device.toggleNetwork(); return true;
    case InputKind::CloseAd:
      // Every number other than Primary's goes to the secondary network. If the engine has no such
      // service, nothing is closed and the event still counts as done.
      if (e.i[0] == int(ads::AdNetwork::Primary)) {
        if (auto* sdk = engine_.service<ads::PrimaryAdSdk>()) sdk->closeAd();
      } else if (auto* sdk = engine_.service<ads::SecondaryAdSdk>()) {
        sdk->closeAd();
      }
      return true;
    // None of the methods above creates this kind; it arrives through apply().
    case InputKind::Network: device.pinNetworkAnswer(e.i[0] != 0); return true;
    case InputKind::Script:
      // Calling an empty std::function would throw, so a run without a scenario runner reports a
      // problem instead.
      if (!runScenarioLine_) {
        problem = "no scenario runner to run \"" + e.name + "\"";
        return false;
      }
      return runScenarioLine_(e.name, problem);
    // Focus and WindowSize change nothing in the game. Again is resolved in apply() and is listed
    // only to complete the switch.
    case InputKind::Focus:
    case InputKind::WindowSize:
    case InputKind::Again: return true;
  }
  return true;
}

}  // namespace tw
