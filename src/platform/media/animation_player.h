#pragma once
// An animation player: plays clips by name and records what it played (the
// window front end animates from the record, tests read it). Enabling and
// disabling the component switches the player on and off; a disabled player
// plays nothing.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

// An animation clip, by name.
using AnimationClip = std::string;

class AnimationPlayer : public Behaviour<AnimationPlayer> {
 public:
  static constexpr const char* kClassName = "AnimationPlayer";
  static void describe(ClassBuilder<AnimationPlayer>& b);

  // The clips this player knows; an empty list knows every name.
  std::vector<AnimationClip> clips;

  // Play a clip by name. False, with nothing recorded, when the player is not
  // active and enabled, and also (with a warning line) when it does not know the clip.
  bool play(std::string_view clip);

  // ---- what was played ----
  // The clip played last, empty when none.
  const AnimationClip& current() const { return current_; }
  const std::vector<AnimationClip>& played() const { return played_; }
  int playCount(std::string_view clip) const;

 private:
  AnimationClip current_;
  std::vector<AnimationClip> played_;
};

}  // namespace tw
