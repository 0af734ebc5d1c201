#pragma once
// One thing a player (or a bot, or a scenario line) handed to the engine
// between two frames, in the form a replay keeps it. PlayerInput makes these
// from what the front ends hand it and applies them; a replay applies the
// recorded ones in the same order at the same frames.

#include <cstdint>
#include <string>

namespace tw {

enum class InputKind : std::uint8_t {
  TurnBegin = 1,   // the front end's turn starts (held-back key releases go out)
  KeyDown,         // name
  KeyUp,           // name
  PadButton,       // name, i0 1 down / 0 up
  PadSticks,       // x, y the left stick, z, w the right
  Look,            // x, y: mouse look in pixels, at the player's sensitivity
  Turn,            // x, y: the same at the default sensitivity (a bot)
  Perform,         // i0 the Action, i1 1 down / 0 up
  ControlsPointer, // x, y canvas units, z, w the canvas; i0 flags (kPointer*)
  EnginePointer,   // x, y canvas units; i0 1 down
  TurnEnd,         // seconds: held keys and sticks act over them
  ReleaseAll,      // held inputs forgotten (focus lost, the pad gone)
  PointerUsed,     // the pointer moved: the keys' focus is not shown; i0 1 for a finger
  FocusQuery,      // the front end asked which button has the keys' focus
  ControlSettings, // name: the bindings and look settings as "key=value" lines
  Button,          // i0 action (PointerAction), i1 the button's index in the scene, name its object's
  Stick,           // i0 the joystick's index in the scene, i1 1 held / 0 let go, x, y its value
  Canvas,          // x, y: the canvas size in its units
  Screen,          // i0 i1 the display's size, i2 i3 the window's, i4 1 for full screen
  Resolution,      // i0 i1 the screen's size, i2 1 for full screen (the settings screen)
  MemorySize,      // i0 the memory size in MB the device reports (the quality setting)
  NetworkToggle,   // the network key
  CloseAd,         // i0 the AdNetwork
  Network,         // i0 1 reachable / 0 not: what the device's automatic look found
  Focus,           // i0 1 gained / 0 lost (kept for the record; the game takes no notice)
  WindowSize,      // i0 i1: the window's new size in pixels (kept for the record)
  Script,          // name: a scenario line that changes the game
  Again,           // i0 a kind: the last event of that kind once more
};
inline constexpr int kInputKindCount = static_cast<int>(InputKind::Again);

// Pointer flags.
inline constexpr int kPointerDown = 1;      // the button or finger is down
inline constexpr int kPointerWentDown = 2;  // it went down this turn

struct InputEvent {
  InputEvent() = default;
  explicit InputEvent(InputKind k, std::string n = {}) : kind(k), name(std::move(n)) {}

  InputKind kind = InputKind::TurnBegin;
  std::string name;
  std::int32_t i[5] = {0, 0, 0, 0, 0};
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
  double seconds = 0.0;

  bool operator==(const InputEvent& o) const;
};

// What an event carries besides its kind, for the file's encoding.
struct InputLayout {
  bool name;
  int ints;    // i[0] .. i[ints - 1]
  int floats;  // x, y, z, w in that order
  bool seconds;
};
InputLayout layoutOf(InputKind kind);
bool validInputKind(int raw);
// A short description for messages: `key down "W"`, `button press "Pausebutton"`.
std::string describe(const InputEvent& e);

}  // namespace tw
