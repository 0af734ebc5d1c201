#pragma once
// A looping flip-book: the frames are scene objects shown one at a time, ten
// per second of game time. Past the last frame comes one engine frame with
// none shown, then the first again.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace tw {

class AnimateMouse : public Behaviour<AnimateMouse> {
 public:
  static constexpr const char* kClassName = "AnimateMouse";
  static void describe(ClassBuilder<AnimateMouse>& b);
  static constexpr float kFramesPerSecond = 10.0f;

  void awake() override;
  void update() override;

  std::vector<ObjectRef> mousetransition;

 private:
  float check = 0.0f;
};

}  // namespace tw
