#pragma once
// The spear's two clips: a thrust, then 3 s later the spear drawn back in
// (CrossbowAnimation on the spear's animated model). The spear button binds
// the model's "animtionshoot".

#include "platform/core/handle.h"
#include "platform/media/animation_player.h"

namespace tw {
class CrossbowAnimation;
class Scene;

struct SpearClipsParams {
  ObjectRef spear;  // the spear the model hangs under
  AnimationClip shoot = "shoot";
  AnimationClip getitem = "getitem";
};

// The animated model under the spear; a missing spear refuses the scene.
Ref<CrossbowAnimation> addSpearClips(Scene& scene, const SpearClipsParams& params);

}  // namespace tw
