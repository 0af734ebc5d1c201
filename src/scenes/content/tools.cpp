/*
 * Hangs the hammer and the spear under the player's view, makes a screen control for each, and
 * switches tools purely by setting objects active or inactive. addTools first fills the returned
 * Tools, then gives a copy of it to click listeners on the tool buttons. Each listener hides the
 * other tools with their controls before showing its own pair. No current tool is stored: what is
 * active is the only state.
 */
#include "scenes/content/tools.h"

#include <initializer_list>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/content/content.h"

namespace tw {
namespace {

// A tool's control stands where the throw button does: one action button at a time.
GameObject& control(Scene& scene, const char* name, const char* label) {
  GameObject& c = scene.create(name);
  c.add<RectTransform>([&](RectTransform& r) {
    r.anchor = Vec2(0.9f, 0.1f);
    r.size = Vec2(120.0f, 120.0f);
  });
  c.add<Image>([&](Image& i) { i.sprite = label; });
  c.add<Text>([&](Text& t) { t.show(label); });
  c.add<Button>();
  c.setActive(false);
  return c;
}

// Empty references are skipped, so the listeners can pass a hook or hook control that the caller
// never supplied.
void show(std::initializer_list<ObjectRef> objects, bool shown) {
  for (const ObjectRef& o : objects)
    if (GameObject* g = o.get()) g->setActive(shown);
}

}  // namespace

Tools addTools(Scene& scene, const ToolsParams& params) {
  Tools out;
  GameObject* view = params.view.get();
  // Without a view nothing can be held: the scene is refused and the returned Tools has only empty
  // references, so callers must check before using them.
  if (!view) {
    GameObject& marker = scene.create("tools");
    scene.refuse(marker, "view", "the tools need the player's view to be held in");
    return out;
  }
  GameObject& hammer = view->addChild("hammer");
  hammer.setLocalPosition(Vec3(0.35f, -0.3f, 0.6f));
  hammer.setLocalScale(Vec3(0.15f, 0.4f, 0.15f));
  addLook(hammer, ShapeKind::Box, Vec3(0.5f, 0.35f, 0.2f));
  hammer.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"hammering"}; });
  hammer.setActive(false);

  GameObject& spear = view->addChild("spear");
  spear.setLocalPosition(Vec3(0.3f, -0.25f, 0.5f));
  spear.setLocalScale(Vec3(0.06f, 0.06f, 1.6f));
  addLook(spear, ShapeKind::Box, Vec3(0.6f, 0.5f, 0.35f));
  spear.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"thrust"}; });
  spear.setActive(false);
  // On the view, not the spear: the thrust reaches where the player looks,
  // from the eyes, whether or not the spear is out.
  GameObject& tip = view->addChild("spear tip");

  GameObject& hammerControl = control(scene, "hammer control", "Build");
  // The "ready" player is added switched off, and nothing here enables it; showing the control
  // does not change that.
  hammerControl.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"ready"}; }).setEnabled(false);
  GameObject& spearControl = control(scene, "spear control", "Thrust");
  out.hammer = &hammer;
  out.hammerControl = &hammerControl;
  out.hammerButton = hammerControl.get<Button>();
  out.spear = &spear;
  out.spearControl = &spearControl;
  out.spearButton = spearControl.get<Button>();
  out.spearTip = &tip;
  // The thrust is heard whether it lands or not; a hit adds the shark's own sound.
  soundOnClick(*out.spearButton.get(), "spear thrust");

  // Taking a tool out puts the others away.
  const Tools t = out;
  // The listeners run after this call has returned, so they hold copies, not params or out. The
  // copy t is taken before hookButton is set, so t.hookButton is empty and no listener may rely on
  // it.
  const ObjectRef hook = params.hook, hookControl = params.hookControl;
  // With the spear out, a click here deactivates the spear, the hook and both their controls, then
  // activates the hammer pair. Clicking again changes nothing.
  if (Button* b = params.hammerTool.get()) b->onClick.addListener([t, hook, hookControl] {
      show({t.spear, t.spearControl, hook, hookControl}, false);
      show({t.hammer, t.hammerControl}, true);
    });
  if (Button* b = params.spearTool.get()) b->onClick.addListener([t, hook, hookControl] {
      show({t.hammer, t.hammerControl, hook, hookControl}, false);
      show({t.spear, t.spearControl}, true);
    });
  // A local reference, so that the fallback button can fill it and both cases share the listener
  // below.
  Ref<Button> hookTool = params.hookTool;
  if (!hookTool) {
    GameObject& b = scene.create("hook button");
    b.add<RectTransform>([&](RectTransform& r) {
      r.anchor = Vec2(0.6f, 0.1f);
      r.size = Vec2(100.0f, 100.0f);
    });
    b.add<Image>([](Image& i) { i.sprite = "button"; });
    b.add<Text>([](Text& t) { t.show("Hook"); });
    hookTool = &b.add<Button>();
  }
  out.hookButton = hookTool;
  // Only the button made here gets the draw sound; a button passed in keeps whatever sound its
  // maker gave it.
  if (Button* b = hookTool.get(); b && !params.hookTool) soundOnClick(*b, "tool draw");
  if (Button* b = hookTool.get()) b->onClick.addListener([t, hook, hookControl] {
      show({t.hammer, t.hammerControl, t.spear, t.spearControl}, false);
      show({hook, hookControl}, true);
    });
  return out;
}

}  // namespace tw
