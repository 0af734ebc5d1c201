#pragma once
// The gamepads, through SDL's game-controller API (its mapping database
// names the buttons of the common pads alike: a south, b east, x west, y
// north). Pads are opened as SDL reports them, also while the game runs, and
// let go when removed. The pad that last gave input is the one in use: its
// sticks walk and look. A trigger counts as a button ("lefttrigger",
// "righttrigger") from past half way until back under a third.

#include <SDL.h>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace tw {

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads() { closeAll(); }
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  using ButtonCall = std::function<void(std::string_view button, bool down)>;

  // Handle a controller event (added, removed, button, axis); others are
  // ignored. A button going down or up, or a trigger crossing, calls `button`.
  // True when the pad in use was just removed.
  bool handle(const SDL_Event& e, const ButtonCall& button);
  // The sticks of the pad in use, x right and y up, in [-1, 1]; centred without one.
  std::pair<Vec2, Vec2> sticks() const;
  // Rumble every pad briefly.
  void rumble();
  bool any() const { return !pads_.empty(); }
  void closeAll();

 private:
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    bool left = false, right = false;  // triggers held as buttons
  };
  Pad* find(SDL_JoystickID id);

  std::vector<Pad> pads_;
  SDL_JoystickID inUse_ = -1;
};

}  // namespace tw
