/*
 * Sets up the rewarded videos in three steps: a page to hold the buttons, the hidden notice, then
 * the WatchVideoBehaviour that is given the notice. The buttons come last because each binds its
 * click to that behaviour, passing its resource's video name.
 */
#include "scenes/content/rewards.h"

#include <string>

#include "game/ads/watchvideobehaviour.h"
#include "game/state/resource_kinds.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/content/content.h"

namespace tw {

Rewards addRewards(Scene& scene, const RewardsParams& params) {
  Rewards out;
  GameObject* page = params.page.get();
  if (!page) {
    GameObject& own = scene.create("free resources");
    own.add<RectTransform>([](RectTransform& r) { r.size = Vec2(900.0f, 560.0f); });
    page = &own;
  }

  // On the page, in a strip of its own under the buttons, wide enough for its line.
  GameObject& noVideo = page->addChild("no video panel");
  noVideo.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.5f, 0.08f);
    r.size = Vec2(560.0f, 36.0f);
  });
  noVideo.add<Text>([](Text& t) { t.show("No video to watch right now: try again later"); });
  soundOnShow(noVideo, "refusal");
  noVideo.setActive(false);
  out.noVideoPanel = noVideo.ref();

  WatchVideoBehaviour& watch = scene.create("rewarded videos").add<WatchVideoBehaviour>([&](WatchVideoBehaviour& w) {
    w.novideoob = out.noVideoPanel;
  });
  out.watch = &watch;

  // Two columns of six, right of the counters and under the close button.
  int slot = 0;
  for (const ResourceKind& k : kResourceKinds) {
    // Skipped kinds use up no slot, so the grid has no gaps.
    if (!k.videoName) continue;
    // Slots 0 to 5 fill the left column downwards and the next six the right one: slot 7 is at x
    // 0.78 and y 0.83 - 0.125 = 0.705. There is room for twelve, as slot 12 would land on slot 6.
    const Vec2 at(slot < 6 ? 0.45f : 0.78f, 0.83f - 0.125f * float(slot % 6));
    GameObject& b = addElement(*page, std::string("reward ") + k.videoName, at, Vec2(240.0f, 56.0f));
    b.add<Image>([](Image& i) { i.sprite = "video"; });
    b.add<Text>([&](Text& t) { t.show(std::string("Watch a video: +1 ") + k.key); });
    Button& button = b.add<Button>();
    soundOnClick(button, "video click");
    button.onClick.addListener(watch, "WatchVideo", k.videoName);
    // Keeps the table's own pointer to the name, not a copy of the text.
    out.buttons.emplace_back(k.videoName, &button);
    ++slot;
  }
  return out;
}

}  // namespace tw
