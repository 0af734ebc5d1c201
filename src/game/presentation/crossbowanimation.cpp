/*
 * Plays one clip at once and the other through a delayed call; both go through play, which looks
 * the animation player up each time and does nothing without one.
 */
#include "game/presentation/crossbowanimation.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace tw {

void CrossbowAnimation::describe(ClassBuilder<CrossbowAnimation>& b) {
  b.field("shoot", &CrossbowAnimation::shoot)
      .field("getitem", &CrossbowAnimation::getitem)
      .method("animtionshoot", &CrossbowAnimation::animtionshoot)
      .method("animtiongetiem", &CrossbowAnimation::animtiongetiem);
}

void CrossbowAnimation::awake() {
  if (!gameObject().get<AnimationPlayer>())
    gameObject().scene().refuse(gameObject(), "shoot", "the object has no animation player to play its clips");
}

void CrossbowAnimation::animtionshoot() {
  play(shoot);
  // The target is given by name, so keep it equal to the one registered in describe. Calls at 0 s
  // and 1 s bring the second clip at 3 s and 4 s.
  invoke("animtiongetiem", kSecondClipDelay);
}

void CrossbowAnimation::animtiongetiem() { play(getitem); }

void CrossbowAnimation::play(const AnimationClip& clip) {
  if (auto* player = gameObject().get<AnimationPlayer>()) player->play(clip);
}

}  // namespace tw
