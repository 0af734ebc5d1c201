#pragma once
// A two-clip sequence on its object's own animation player: animtionshoot
// plays `shoot` and, 3 s of game time later, `getitem`. Each call schedules
// its own `getitem`, so two shots play it twice.

#include "platform/core/component.h"
#include "platform/media/animation_player.h"

namespace tw {

class CrossbowAnimation : public Behaviour<CrossbowAnimation> {
 public:
  static constexpr const char* kClassName = "CrossbowAnimation";
  static void describe(ClassBuilder<CrossbowAnimation>& b);
  static constexpr float kSecondClipDelay = 3.0f;

  void awake() override;

  void animtionshoot();
  void animtiongetiem();

  AnimationClip shoot;
  AnimationClip getitem;

 private:
  void play(const AnimationClip& clip);
};

}  // namespace tw
