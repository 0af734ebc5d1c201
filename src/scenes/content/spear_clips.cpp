/*
 * Hangs a model object under the spear and gives it an AnimationPlayer and a CrossbowAnimation set
 * up with the same two clip names.
 */
#include "scenes/content/spear_clips.h"

#include "game/presentation/crossbowanimation.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace tw {

Ref<CrossbowAnimation> addSpearClips(Scene& scene, const SpearClipsParams& params) {
  GameObject* spear = params.spear.get();
  GameObject& model = spear ? spear->addChild("spear model") : scene.create("spear model");
  model.add<AnimationPlayer>([&](AnimationPlayer& a) { a.clips = {params.shoot, params.getitem}; });
  CrossbowAnimation& clips = model.add<CrossbowAnimation>([&](CrossbowAnimation& c) {
    c.shoot = params.shoot;
    c.getitem = params.getitem;
  });
  // Without a spear the model is still created, at the top level, which gives the refusal an
  // object to point to.
  if (!spear) scene.refuse(model, "spear", "no spear to hang the animated model under");
  return &clips;
}

}  // namespace tw
