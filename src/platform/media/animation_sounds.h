#pragma once
// Sounds that go with animations: each time the object's animation player
// starts one of `animations`, the object's audio source plays the sound at the
// same place in `sounds` (an animation event, as a scene author sets one).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace tw {

class AnimationSounds : public Behaviour<AnimationSounds> {
 public:
  static constexpr const char* kClassName = "AnimationSounds";
  static void describe(ClassBuilder<AnimationSounds>& b);

  std::vector<std::string> animations;
  std::vector<std::string> sounds;

  void update() override;

 private:
  std::size_t seen_ = 0;  // entries of the player's record already answered
};

}  // namespace tw
