#include "scenes/content/hook_hud.h"

#include <string>

#include "game/state/resource_kinds.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tw {

HookHud addHookHud(Scene& scene, const HookHudParams& params) {
  HookHud out;
  GameObject& hud = scene.create("hud");
  out.panel = hud.ref();
  hud.add<RectTransform>([&](RectTransform& r) { r.size = params.canvas; });
  GameObject& bar = hud.addChild("force bar");
  // Upright beside the throw button, clear of it and of the hint above it.
  bar.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.969f, 0.1f);
    r.size = Vec2(24.0f, 120.0f);
  });
  out.forceBar = &bar.add<Image>([](Image& i) {
    i.sprite = "forcebar";
    i.fillAmount = 0.0f;
  });
  GameObject& button = hud.addChild("throw button");
  button.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.9f, 0.1f);
    r.size = Vec2(120.0f, 120.0f);
  });
  button.add<Image>([](Image& i) { i.sprite = "throw"; });
  button.add<Text>([](Text& l) { l.show("Throw"); });
  out.throwButton = &button.add<Button>();
  // Down the left side, under the vitals and above the joystick, each in a
  // row of its own wide enough for its longest count ("Wooden Plank+12").
  float y = 0.8f;
  for (const ResourceKind& k : kResourceKinds) {
    if (!k.labelTag) continue;
    GameObject& label = hud.addChild(std::string("label ") + k.key, k.labelTag);
    label.add<RectTransform>([&](RectTransform& r) {
      r.anchor = Vec2(0.12f, y);
      r.size = Vec2(200.0f, 26.0f);
    });
    out.labels.emplace_back(k.key, &label.add<Text>());
    label.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"textanim"}; });
    y -= 0.045f;
  }
  return out;
}

}  // namespace tw
