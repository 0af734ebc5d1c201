/*
 * Builds one disabled image per sprite name under a common "tips" object, then hands the whole
 * list to a TipsShown on that object, which does the switching.
 */
#include "scenes/content/loading_tips.h"

#include "game/presentation/tipsshown.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tw {

LoadingTips addLoadingTips(Scene& scene, const LoadingTipsParams& params) {
  LoadingTips out;
  GameObject* screen = params.screen.get();
  GameObject& tips = screen ? screen->addChild("tips") : scene.create("tips");
  tips.add<RectTransform>([&](RectTransform& r) {
    r.anchor = params.anchor;
    r.size = params.size;
  });
  for (const std::string& sprite : params.tips) {
    GameObject& tip = tips.addChild(sprite);
    tip.add<RectTransform>([&](RectTransform& r) { r.size = params.size; });
    // Hidden until TipsShown picks it, so that no two show in the first frame.
    Image& image = tip.add<Image>([&](Image& i) {
      i.sprite = sprite;
      i.raycastTarget = false;
    });
    image.setEnabled(false);
    out.images.push_back(&image);
  }
  // Added after the loop because the setup takes out.images as it stands at that moment; the order
  // of params.tips is therefore the order of TipsText.
  out.tipsShown = &tips.add<TipsShown>([&](TipsShown& t) { t.TipsText = out.images; });
  return out;
}

}  // namespace tw
