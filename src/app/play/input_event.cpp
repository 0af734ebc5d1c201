/*
 * Compares, checks and describes recorded input events. layoutOf() is the one place that says
 * which fields a kind uses, so an encoder and a decoder that both follow it agree on an event's
 * contents.
 */
#include "app/play/input_event.h"

#include <cstdio>

namespace tw {

// Compares all the fields, even those the kind does not use, so a stray value in an unused field
// makes two events differ. Floats must match exactly.
bool InputEvent::operator==(const InputEvent& o) const {
  for (int k = 0; k < 5; ++k)
    if (i[k] != o.i[k]) return false;
  return kind == o.kind && name == o.name && x == o.x && y == o.y && z == o.z && w == o.w && seconds == o.seconds;
}

// Must agree with what each kind stores: a Stick has two ints (index, held) and two floats (x, y),
// and a field left out here is not announced to the encoding. The return after the switch covers
// values outside the enum.
InputLayout layoutOf(InputKind kind) {
  switch (kind) {
    case InputKind::TurnBegin:
    case InputKind::ReleaseAll:
    case InputKind::FocusQuery:
    case InputKind::NetworkToggle: return {false, 0, 0, false};
    case InputKind::KeyDown:
    case InputKind::KeyUp:
    case InputKind::ControlSettings:
    case InputKind::Script: return {true, 0, 0, false};
    case InputKind::PadButton: return {true, 1, 0, false};
    case InputKind::PadSticks: return {false, 0, 4, false};
    case InputKind::Look:
    case InputKind::Turn:
    case InputKind::Canvas: return {false, 0, 2, false};
    case InputKind::Perform:
    case InputKind::WindowSize: return {false, 2, 0, false};
    case InputKind::ControlsPointer: return {false, 1, 4, false};
    case InputKind::EnginePointer: return {false, 1, 2, false};
    case InputKind::TurnEnd: return {false, 0, 0, true};
    case InputKind::Button: return {true, 2, 0, false};
    case InputKind::Stick: return {false, 2, 2, false};
    case InputKind::Screen: return {false, 5, 0, false};
    case InputKind::Resolution: return {false, 3, 0, false};
    case InputKind::MemorySize:
    case InputKind::PointerUsed:
    case InputKind::CloseAd:
    case InputKind::Network:
    case InputKind::Focus:
    case InputKind::Again: return {false, 1, 0, false};
  }
  return {false, 0, 0, false};
}

// Kinds start at 1, so 0 is refused. The upper bound is the value of Again, so a kind added after
// it would be refused until kInputKindCount follows.
bool validInputKind(int raw) { return raw >= 1 && raw <= kInputKindCount; }

std::string describe(const InputEvent& e) {
  char xy[64];
  std::snprintf(xy, sizeof xy, "(%.2f, %.2f)", e.x, e.y);
  switch (e.kind) {
    case InputKind::KeyDown: return "key down \"" + e.name + "\"";
    case InputKind::KeyUp: return "key up \"" + e.name + "\"";
    case InputKind::PadButton: return "pad button \"" + e.name + (e.i[0] ? "\" down" : "\" up");
    case InputKind::Button: {
      static const char* kActions[] = {"press", "release", "click"};
      // The index comes from the event's data, so it is checked before it picks a word.
      const char* action = e.i[0] >= 0 && e.i[0] < 3 ? kActions[e.i[0]] : "?";
      return std::string("button ") + action + " \"" + e.name + "\"";
    }
    case InputKind::Stick: return std::string("joystick ") + (e.i[1] ? xy : "let go");
    case InputKind::ControlsPointer:
    case InputKind::EnginePointer: return std::string("pointer ") + xy;
    case InputKind::Script: return "scenario line \"" + e.name + "\"";
    default: break;
  }
  return "input of kind " + std::to_string(int(e.kind));
}

}  // namespace tw
