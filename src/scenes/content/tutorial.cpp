#include "scenes/content/tutorial.h"

#include <vector>

#include "game/presentation/animatemouse.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/content/content.h"
#include "scenes/content/loading_tips.h"

namespace tw {

Tutorial addTutorial(Scene& scene, const TutorialParams& params) {
  Tutorial out;
  GameObject& root = scene.create("tutorial");
  root.add<RectTransform>([](RectTransform& r) { r.size = Vec2(1280.0f, 720.0f); });
  out.root = root.ref();

  // On the throw button: a hand up, a hand down, held a little each. It goes
  // with the button, so that it is not left up while a tool takes its place.
  Button* throwButton = params.throwButton.get();
  GameObject* throwObject = throwButton ? &throwButton->gameObject() : nullptr;
  GameObject& hand = throwObject ? addElement(*throwObject, "throw tutorial", Vec2(0.5f, 0.5f), Vec2(120.0f, 120.0f))
                                 : addElement(root, "throw tutorial", Vec2(0.9f, 0.1f), Vec2(120.0f, 120.0f));
  std::vector<ObjectRef> frames;
  for (const char* sprite : {"hand-up", "hand-up", "hand-down", "hand-down", "hand-down", "hand-up"}) {
    GameObject& f = addElement(hand, sprite, Vec2(0.5f, 0.5f), Vec2(80.0f, 80.0f));
    f.add<Image>([&](Image& i) {
      i.sprite = sprite;
      i.raycastTarget = false;
    });
    frames.push_back(f.ref());
  }
  // The HUD names the control as the player's device works it (see the HUD's prompts).
  addElement(hand, "throw tutorial text", Vec2(0.5f, 1.3f), Vec2(220.0f, 24.0f)).add<Text>([](Text& t) {
    t.show("Hold {Throw}, then let go");
  });
  hand.add<AnimateMouse>([&](AnimateMouse& a) { a.mousetransition = frames; });
  out.throwOverlay = hand.ref();
  if (Button* b = params.throwButton.get())
    b->onRelease.addListener([o = out.throwOverlay] {
      if (GameObject* g = o.get()) g->setActive(false);
    });

  // The tips, as on the loading screen, in a strip along the top.
  out.tips = addLoadingTips(scene, {.screen = root.ref(), .anchor = Vec2(0.5f, 0.965f), .size = Vec2(760.0f, 36.0f)})
                 .tipsShown.object();
  return out;
}

}  // namespace tw
