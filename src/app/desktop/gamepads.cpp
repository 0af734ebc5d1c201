/*
 * Turns SDL controller events into named button calls and keeps the list of open pads. Button
 * presses, trigger crossings and clear stick movements make their pad the one in use, which
 * sticks() then polls directly, so stick motion is never passed on as a call. Pads are matched by
 * SDL's instance id, which stays the same while the list shifts.
 */
#include "app/desktop/gamepads.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace tw {
namespace {

// A released trigger goes down at 16384 and a held one comes up at 10922 or below, so a value
// wavering around 12000 keeps its state and makes no calls.
constexpr Sint16 kTriggerDown = 16384, kTriggerUp = 10922;

// SDL's range is lopsided: -32768 / 32767 falls just below -1, which the clamp cuts off.
float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
  return std::clamp(float(SDL_GameControllerGetAxis(c, a)) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// The pointer lasts only until pads_ grows or erases.
Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

bool Gamepads::handle(const SDL_Event& e, const ButtonCall& button) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // For this event `which` is a device index, so the instance id has to be asked of the opened
      // pad.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) break;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (find(id)) {
        // Opening it again only raised SDL's reference count, and this close gives that back.
        SDL_GameControllerClose(c);  // SDL reports a pad present at start once more
        break;
      }
      pads_.push_back({c, id});
      const char* name = SDL_GameControllerName(c);
      Log::info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      Pad* p = find(e.cdevice.which);
      if (!p) break;
      SDL_GameControllerClose(p->controller);
      pads_.erase(pads_.begin() + (p - pads_.data()));
      Log::info("gamepad removed");
      if (e.cdevice.which != inUse_) break;
      // No other pad takes over until it gives input, so the sticks read as centred meanwhile.
      inUse_ = -1;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (!find(e.cbutton.which)) break;
      inUse_ = e.cbutton.which;
      if (const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button)))
        button(name, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = find(e.caxis.which);
      if (!p) break;
      const bool isLeft = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
      if (!isLeft && e.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // About a quarter of full travel is needed, so a drifting stick at rest cannot take over
        // from another pad.
        if (std::abs(int(e.caxis.value)) > 8000) inUse_ = p->id;
        break;
      }
      bool& held = isLeft ? p->left : p->right;
      const bool now = held ? e.caxis.value > kTriggerUp : e.caxis.value >= kTriggerDown;
      if (now == held) break;
      held = now;
      inUse_ = p->id;
      button(isLeft ? "lefttrigger" : "righttrigger", now);
      break;
    }
    default: break;
  }
  return false;
}

std::pair<Vec2, Vec2> Gamepads::sticks() const {
  for (const Pad& p : pads_)
    if (p.id == inUse_) {
      SDL_GameController* c = p.controller;
      // SDL's y axes run down; ours run up.
      return {Vec2(axis(c, SDL_CONTROLLER_AXIS_LEFTX), -axis(c, SDL_CONTROLLER_AXIS_LEFTY)),
              Vec2(axis(c, SDL_CONTROLLER_AXIS_RIGHTX), -axis(c, SDL_CONTROLLER_AXIS_RIGHTY))};
    }
  return {Vec2(0.0f), Vec2(0.0f)};
}

void Gamepads::rumble() {
  for (Pad& p : pads_) SDL_GameControllerRumble(p.controller, 0xC000, 0xC000, 250);
}

void Gamepads::closeAll() {
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
  inUse_ = -1;
}

}  // namespace tw
