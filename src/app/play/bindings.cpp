/*
 * Turns action names and input names into stored bindings and back. One table gives each action
 * its settings name, screen label and default inputs, and the binding methods walk it to build
 * settings keys, fill the slots and check a file. The slots are plain strings, one array for each
 * device, indexed by the Action's value, and holder() searches them in reverse to find who has an
 * input. Check a file with problems() before load(), which stores what it reads without looking
 * for clashes.
 */
#include "app/play/bindings.h"

#include <algorithm>
#include <map>

#include "platform/device/settings.h"

namespace tw {

// Rows must stand in the order of the Action enum, because infoOf() uses the enum value as the
// index. A row out of place would give one action the name and defaults of another.
const std::array<ActionInfo, kActionCount> kActions = {{
    {Action::WalkForward, "walk_forward", "Walk forward", "W", "dpup"},
    {Action::WalkBack, "walk_back", "Walk back", "S", "dpdown"},
    {Action::WalkLeft, "walk_left", "Walk left", "A", "dpleft"},
    {Action::WalkRight, "walk_right", "Walk right", "D", "dpright"},
    {Action::TurnLeft, "turn_left", "Turn left", "Left", ""},
    {Action::TurnRight, "turn_right", "Turn right", "Right", ""},
    {Action::LookUp, "look_up", "Look up", "Up", ""},
    {Action::LookDown, "look_down", "Look down", "Down", ""},
    {Action::Throw, "throw", "Throw (hold to charge)", "Space", "righttrigger"},
    {Action::BuildThrust, "build_thrust", "Build / Thrust", "E", "a"},
    {Action::ToolHook, "tool_hook", "Hook", "1", ""},
    {Action::ToolHammer, "tool_hammer", "Hammer", "2", ""},
    {Action::ToolSpear, "tool_spear", "Spear", "3", ""},
    {Action::ToolPrevious, "tool_previous", "Previous tool", "Q", "leftshoulder"},
    {Action::ToolNext, "tool_next", "Next tool", "Tab", "rightshoulder"},
    {Action::Inventory, "inventory", "Inventory", "I", "y"},
    {Action::Pause, "pause", "Pause", "Escape", "start"},
    {Action::Back, "back", "Back", "Backspace", "b"},
    {Action::FullScreen, "full_screen", "Full screen / window", "F5", ""},
}};

const ActionInfo& infoOf(Action action) { return kActions[std::size_t(action)]; }

namespace {

struct PadButton {
  std::string_view name, label;
};
constexpr PadButton kPadButtons[] = {
    {"a", "A"},           {"b", "B"},           {"x", "X"},          {"y", "Y"},
    {"back", "Back"},     {"guide", "Guide"},   {"start", "Start"},  {"leftstick", "LS"},
    {"rightstick", "RS"}, {"leftshoulder", "LB"}, {"rightshoulder", "RB"}, {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"}, {"dpleft", "D-pad left"}, {"dpright", "D-pad right"},
    {"lefttrigger", "LT"}, {"righttrigger", "RT"},
};

const char* deviceWord(InputDevice device) { return device == InputDevice::Keyboard ? "key" : "pad"; }

}  // namespace

// Built on the first call and shared afterwards. The views point at string literals, so they stay
// valid for the whole run.
const std::vector<std::string_view>& padButtonNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const PadButton& b : kPadButtons) v.push_back(b.name);
    return v;
  }();
  return names;
}

std::string padButtonLabel(std::string_view button) {
  for (const PadButton& b : kPadButtons)
    if (b.name == button) return std::string(b.label);
  // A name missing from the table is shown as it stands, so a prompt still has some text.
  return std::string(button);
}

std::string promptFor(InputDevice device, std::string_view input) {
  if (input.empty()) return "[unbound]";
  const std::string label = device == InputDevice::Pad ? padButtonLabel(input) : std::string(input);
  return "[" + label + "]";
}

std::optional<Action> Bindings::holder(InputDevice device, std::string_view input) const {
  // Several actions may be unbound at once, so an empty name has no holder. Without this,
  // unbinding a second action would be refused as a clash with the first.
  if (input.empty()) return std::nullopt;
  const auto& slots = slots_[index(device)];
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (slots[i] == input) return Action(i);
  return std::nullopt;
}

std::optional<Action> Bindings::bind(Action action, InputDevice device, std::string input) {
  // An action may be given the input it already has; another action as holder stops the call
  // before anything is written.
  if (std::optional<Action> other = holder(device, input); other && *other != action) return other;
  slots_[index(device)][std::size_t(action)] = std::move(input);
  return std::nullopt;
}

void Bindings::swap(Action action, InputDevice device, std::string input) {
  auto& slots = slots_[index(device)];
  // The other action must take the old input before the next line overwrites it. With Throw on
  // "Space" and Inventory on "I", swapping Throw to "I" first gives Inventory "Space", then Throw
  // "I". An empty input finds no holder, so the action is just unbound.
  if (std::optional<Action> other = holder(device, input)) slots[std::size_t(*other)] = slots[std::size_t(action)];
  slots[std::size_t(action)] = std::move(input);
}

void Bindings::restoreDefaults() {
  for (const ActionInfo& a : kActions) {
    slots_[0][std::size_t(a.action)] = a.key;
    slots_[1][std::size_t(a.action)] = a.pad;
  }
}

std::string Bindings::settingsKey(Action action, InputDevice device) {
  return std::string("controls.") + deviceWord(device) + "." + infoOf(action).name;
}

void Bindings::load(const Settings& settings) {
  for (const ActionInfo& a : kActions)
    for (InputDevice d : {InputDevice::Keyboard, InputDevice::Pad}) {
      const std::string key = settingsKey(a.action, d);
      // A key missing from the settings leaves its slot as it was, while one saved as "" unbinds
      // the action, so the two cases must stay apart.
      if (settings.has(key)) slots_[index(d)][std::size_t(a.action)] = settings.getString(key, "");
    }
}

// Unbound actions are written too, as "", since leaving them out would bring their defaults back
// at the next load.
std::vector<std::pair<std::string, SettingValue>> Bindings::asSettings() const {
  std::vector<std::pair<std::string, SettingValue>> out;
  for (const ActionInfo& a : kActions)
    for (InputDevice d : {InputDevice::Keyboard, InputDevice::Pad})
      out.emplace_back(settingsKey(a.action, d), SettingValue(of(a.action, d)));
  return out;
}

std::vector<std::string> Bindings::problems(const Settings& settings) {
  std::vector<std::string> lines;
  for (InputDevice d : {InputDevice::Keyboard, InputDevice::Pad}) {
    // Bindings as they would stand once loaded: a clash with a default counts too.
    std::map<std::string, std::string> heldBy;
    for (const ActionInfo& a : kActions) {
      const std::string key = settingsKey(a.action, d);
      std::string input = d == InputDevice::Keyboard ? a.key : a.pad;
      if (settings.has(key)) {
        if (auto p = settings.typeProblem(key, Settings::Type::Text)) {
          lines.push_back(*p);
          // A value of the wrong type, like an unknown pad button below, is left out of heldBy, so
          // one bad entry gives one line and no clash as well.
          continue;
        }
        input = settings.getString(key, "");
        const auto& pads = padButtonNames();
        if (d == InputDevice::Pad && !input.empty() && std::find(pads.begin(), pads.end(), input) == pads.end()) {
          lines.push_back(key + ": expected a pad button (a, b, x, y, start, leftshoulder, righttrigger, ...), found \"" +
                          input + "\"");
          continue;
        }
      }
      if (input.empty()) continue;
      // emplace() keeps the first holder, and the later action in table order gets the message. If
      // the file sets controls.key.throw to "E" and says nothing of build_thrust, the line is
      // about controls.key.build_thrust, whose default "E" is already held by controls.key.throw.
      auto [it, fresh] = heldBy.emplace(input, key);
      if (!fresh) lines.push_back(key + ": \"" + input + "\" is already bound by " + it->second);
    }
  }
  return lines;
}

std::vector<std::string> Bindings::keys() {
  std::vector<std::string> out;
  for (const ActionInfo& a : kActions)
    for (InputDevice d : {InputDevice::Keyboard, InputDevice::Pad}) out.push_back(settingsKey(a.action, d));
  return out;
}

}  // namespace tw
