#pragma once
// The player's bindings: which key and which gamepad button perform each
// action. Every action has one of each (an empty name leaves it unbound);
// keys go by SDL's key names ("Space", "W", "Escape"), pad buttons by SDL's
// game-controller names ("a", "rightshoulder", "righttrigger" for the trigger
// pulled past half way). No two actions share a key or a pad button.
//
// Rebinding: bind() takes a key or button nobody holds; one that another
// action holds is refused, naming that action, so the screen can offer a
// swap, which gives the other action the key this one had.
//
// Saved under controls.key.<action> and controls.pad.<action>.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/settings_file.h"

namespace tw {

class Settings;

enum class Action {
  WalkForward, WalkBack, WalkLeft, WalkRight,
  TurnLeft, TurnRight, LookUp, LookDown,
  Throw, BuildThrust,
  ToolHook, ToolHammer, ToolSpear, ToolPrevious, ToolNext,
  Inventory, Pause, Back, FullScreen,
};
inline constexpr std::size_t kActionCount = std::size_t(Action::FullScreen) + 1;

enum class InputDevice { Keyboard, Pad };

struct ActionInfo {
  Action action;
  const char* name;   // in the settings keys
  const char* label;  // on the settings screen
  const char* key;    // default key
  const char* pad;    // default pad button ("" none)
};
// Every action, in the settings screen's order.
extern const std::array<ActionInfo, kActionCount> kActions;
const ActionInfo& infoOf(Action action);

// The pad buttons a binding may name, and how a prompt shows each ("RT", "A").
const std::vector<std::string_view>& padButtonNames();
std::string padButtonLabel(std::string_view button);
// A key or button as a prompt shows it: "[Space]", "[RT]"; "[unbound]" for none.
std::string promptFor(InputDevice device, std::string_view input);

class Bindings {
 public:
  Bindings() { restoreDefaults(); }

  const std::string& of(Action action, InputDevice device) const { return slots_[index(device)][std::size_t(action)]; }
  // The action holding this key or pad button, if any.
  std::optional<Action> holder(InputDevice device, std::string_view input) const;
  // Bind the action to `input` unless another action holds it: then nothing
  // changes and that action is returned. Binding to "" unbinds.
  std::optional<Action> bind(Action action, InputDevice device, std::string input);
  // Bind the action to `input`; the action holding it gets this action's old one.
  void swap(Action action, InputDevice device, std::string input);
  void restoreDefaults();

  // "controls.key.throw", "controls.pad.throw".
  static std::string settingsKey(Action action, InputDevice device);
  // Take the bindings the settings hold (validated beforehand); others keep their defaults.
  void load(const Settings& settings);
  // Every binding as settings-file values.
  std::vector<std::pair<std::string, SettingValue>> asSettings() const;
  // One line per faulty binding in the settings: not text, an unknown pad
  // button, or a key or button two actions hold.
  static std::vector<std::string> problems(const Settings& settings);
  // Every settings key of the bindings.
  static std::vector<std::string> keys();

 private:
  static std::size_t index(InputDevice device) { return device == InputDevice::Keyboard ? 0 : 1; }
  std::array<std::array<std::string, kActionCount>, 2> slots_;
};

}  // namespace tw
