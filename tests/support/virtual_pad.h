#pragma once
// A gamepad for the window tests: a virtual joystick of SDL's, typed as a
// game controller, so SDL's game-controller layer maps its buttons and axes
// in its own order (a, b, x, y, ..., the sticks, then the triggers) and the
// window sees it as it would a real pad. Attach it once SDL's joystick system
// is up (from a frame's hook, after the window opened).

#include <SDL.h>

#include <algorithm>

namespace tw::test {

class VirtualPad {
 public:
  ~VirtualPad() { detach(); }

  bool attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    joystick_ = SDL_JoystickOpen(index);
    return joystick_ != nullptr;
  }
  // Unplug it.
  void detach() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  bool attached() const { return joystick_ != nullptr; }

  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  // An axis in [-1, 1] (triggers in [0, 1]); y axes run down, as SDL's do.
  void axis(SDL_GameControllerAxis a, float value) {
    // A trigger's joystick axis spans the whole range, released at its least.
    const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    const float raw = trigger ? value * 65535.0f - 32768.0f : value * 32767.0f;
    SDL_JoystickSetVirtualAxis(joystick_, a, Sint16(std::clamp(raw, -32768.0f, 32767.0f)));
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace tw::test
