#pragma once
// The player's settings screen, drawn with ImGui over everything else:
// volume (master, music, effects), look (mouse and stick sensitivity, invert
// vertical, field of view), display (full screen, quality tier, HUD scale)
// and controls (every key and pad binding, and a restore of the defaults).
//
// The mouse works its widgets as ImGui's own; the arrow keys, the d-pad and
// the left stick move a focus between its rows (left and right change the
// focused value or pick the key or pad column of a binding), Return or the
// south button acts on the focused row, and Escape or the east button closes
// the screen. Rebinding waits for the next key (or pad button); one another
// action holds asks whether to swap the two.
//
// Each change is made to the PlayerSettings at once and handed back by its
// settings key, for the front end to apply and save.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/player_settings.h"
#include "platform/core/math.h"

namespace tw {

class SettingsScreen {
 public:
  explicit SettingsScreen(PlayerSettings& settings) : settings_(settings) {}

  bool isOpen() const { return open_; }
  void open();
  void close() { open_ = false; }

  // ---- input while open ----
  void key(std::string_view name, bool down);
  void padButton(std::string_view name, bool down);
  // The pointer moved or pressed: the focus is no longer shown.
  void pointerUsed() { navigating_ = false; }
  // A line shown at the foot of the screen (the settings file could not be written).
  void setWarning(std::string line) { warning_ = std::move(line); }

  // Draw the screen on a canvas of this size (between ImGui's NewFrame and
  // Render); returns the settings keys changed since the last call.
  std::vector<std::string> draw(const Vec2& canvas);

  // ---- for tests and the front end ----
  // Waiting for a key or pad button for this binding.
  struct Capture {
    Action action;
    InputDevice device;
  };
  const std::optional<Capture>& capturing() const { return capture_; }
  // A rebinding refused because `holder` has the input, asking for a swap.
  struct Conflict {
    Action action;
    InputDevice device;
    std::string input;
    Action holder;
  };
  const std::optional<Conflict>& conflict() const { return conflict_; }
  // What the focused row is about ("Master volume", "Throw (hold to charge)").
  std::string focusedLabel() const;

 private:
  enum class Kind { Percent, Sensitivity, Degrees, Toggle, Quality, Binding, Restore, Close };
  struct Row {
    Kind kind;
    const char* section;  // a heading before the row ("" none)
    const char* label;
    const char* key;  // settings key (none for bindings, restore and close)
    int* whole = nullptr;
    double* number = nullptr;
    bool* truth = nullptr;
    int least = 0, most = 0;
    Action action = Action::Throw;
  };
  std::vector<Row> rows();
  void step(const Row& row, int direction);
  void activate(const Row& row);
  void navigate(int dy, int dx);
  void offerInput(InputDevice device, std::string_view input);
  void changedBinding(Action action, InputDevice device);
  void changed(const char* key) { changes_.emplace_back(key); }

  PlayerSettings& settings_;
  bool open_ = false;
  bool navigating_ = false;
  bool scrollToFocus_ = false;
  int focusRow_ = 0;
  int focusColumn_ = 0;  // on a binding row: 0 the key, 1 the pad button; in the swap question: 0 swap, 1 cancel
  std::optional<Capture> capture_;
  std::optional<Conflict> conflict_;
  std::string warning_;
  std::vector<std::string> changes_;
};

}  // namespace tw
