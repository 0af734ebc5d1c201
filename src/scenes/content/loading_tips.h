#pragma once
// Tips on the loading screen: one image per tip, shown one at a time by
// TipsShown, each for 20 s, in order and round again.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Image;
class Scene;
class TipsShown;

struct LoadingTipsParams {
  ObjectRef screen;  // the loading screen's panel the tips sit on; none: a top-level element
  // The tips' sprites, in display order.
  std::vector<std::string> tips = {"tip-throw", "tip-craft", "tip-drink", "tip-shark", "tip-build"};
  Vec2 anchor{0.5f, 0.2f};
  Vec2 size{900.0f, 140.0f};
};

struct LoadingTips {
  Ref<TipsShown> tipsShown;
  std::vector<Ref<Image>> images;
};

LoadingTips addLoadingTips(Scene& scene, const LoadingTipsParams& params);

}  // namespace tw
