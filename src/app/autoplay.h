#pragma once
// A bot that plays through the UI the way a player would. In the menu it
// starts a game (continue when offered, else start). In a game it presses and
// holds the throw button for a while, releases it, waits for the hook to come
// back, and reports each catch. It changes the game only through button
// presses and releases queued on the UI input, like touches.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "platform/core/handle.h"
#include "game/state/resource_kinds.h"

namespace tw {
class Button;
class Engine;
class MainMenu;

class Autoplay {
 public:
  Autoplay(Engine& engine, std::ostream& out);
  // Decide this frame's touches; call before each frame.
  void beforeFrame();
  // One line with the throws made and the store's resource totals.
  void summary();
  int throws() const { return throws_; }

 private:
  enum class Phase { Idle, Charging, HookOut, Resting };
  Button* throwButton();
  // A usable button whose click calls className.method and that the pointer reaches at its centre.
  Button* reachableButton(std::string_view className, std::string_view method);
  // In the menu scene: start a game once. False outside the menu.
  bool inMenu();
  // The store's resource totals now (zeros without a store).
  std::array<std::int32_t, kResourceKinds.size()> totals() const;
  void reportCatch();

  Engine& engine_;
  std::ostream& out_;
  Phase phase_ = Phase::Idle;
  double phaseEnds_ = 0.0;  // game time at which a hold or a rest ends
  int throws_ = 0;
  Ref<MainMenu> chosenIn_;  // the menu in which a game was chosen
  // The totals when the throw began: what a continued game had saved is not this run's catch.
  std::array<std::int32_t, kResourceKinds.size()> totalsAtThrow_{};
};

}  // namespace tw
