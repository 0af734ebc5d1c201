#pragma once
// Free resources for a watched video: the scene's one WatchVideoBehaviour,
// a reward button for every resource that has a video name (each passes that
// name to WatchVideo), and the no-video panel shown when no network has a
// video to offer.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class Scene;
class WatchVideoBehaviour;

struct RewardsParams {
  ObjectRef page{};  // where the reward buttons go (the inventory's free-resources page); none: a HUD panel
  Vec2 canvas{1280.0f, 720.0f};
};

struct Rewards {
  Ref<WatchVideoBehaviour> watch;
  // The reward buttons, in the resource kinds' order, with the video name each passes.
  std::vector<std::pair<const char*, Ref<Button>>> buttons;
  ObjectRef noVideoPanel;
};

Rewards addRewards(Scene& scene, const RewardsParams& params);

}  // namespace tw
