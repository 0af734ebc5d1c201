/*
 * Builds three fixture scenes: HUD behaviours, scene motion, and physics probes. Each builder
 * creates the objects a behaviour refers to before or while it sets that behaviour up, since the
 * fields hold pointers or references to them. The helpers hudElement and box give the objects a
 * common form, and the builders add the behaviour under test on top.
 */
#include "support/scenes/presentation_fixture_scenes.h"

#include <string>
#include <vector>

#include "game/presentation/animatemouse.h"
#include "game/presentation/cameralookat.h"
#include "game/presentation/capsuleraycasting.h"
#include "game/presentation/fishmovement.h"
#include "game/presentation/hookcollider.h"
#include "game/presentation/inventory.h"
#include "game/presentation/objectcollection.h"
#include "game/presentation/rotation.h"
#include "game/presentation/scaleobj.h"
#include "game/presentation/test.h"
#include "game/presentation/touchandmove.h"
#include "game/presentation/tutorial.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content/loading_tips.h"
#include "scenes/content/sliding_panel.h"
#include "scenes/content/splash_logo.h"
#include "scenes/content/spear_clips.h"

namespace tw {
namespace {

GameObject& hudElement(Scene& scene, const std::string& name, Vec2 centre, Vec2 size) {
  GameObject& o = scene.create(name);
  o.add<RectTransform>([&](RectTransform& r) {
    // Anchoring at zero measures the centre from the parent's lower left corner, in the same units
    // as the size.
    r.anchor = Vec2(0.0f);
    r.anchoredPosition = centre;
    r.size = size;
  });
  // The object's name doubles as its sprite name, so renaming an element also changes its picture.
  o.add<Image>([&](Image& i) { i.sprite = name; });
  return o;
}

GameObject& box(Scene& scene, const std::string& name, const char* tag, const Vec3& at, bool falls) {
  GameObject& o = scene.create(name, tag);
  o.setPosition(at);
  // Without falls there is no Rigidbody, so code that fetches one must pass true.
  if (falls) o.add<Rigidbody>();
  o.add<Collider>();
  return o;
}

const Template kProbeStone{"probe-stone", identityRotation(), [](GameObject& root) {
                             root.setTag("Stone");
                             // With gravity off, a stone is not pulled down from the path it is
                             // given.
                             root.add<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
                             root.add<Collider>([](Collider& c) { c.shape = ColliderShape::Sphere; });
                           }};

}  // namespace

void buildHudFixtureScene(Scene& scene) {
  GameObject& loading = scene.create("loading screen");
  // The loading screen is made first because the tips keep a pointer to it.
  loading.add<RectTransform>([](RectTransform& r) { r.size = Vec2(1280.0f, 720.0f); });
  LoadingTipsParams tips;
  tips.screen = &loading;
  tips.tips = {"tip-a", "tip-b", "tip-c"};
  addLoadingTips(scene, tips);
  SlidingPanelParams panel;
  panel.position = Vec2(0.0f, 20.0f);
  panel.tabs = {"Craft", "Convert", "Use"};
  addSlidingPanel(scene, panel);

  std::vector<ObjectRef> frames;
  // All four pictures share one place and size, so AnimateMouse can flip through them on the spot.
  for (int i = 0; i < 4; ++i)
    frames.push_back(hudElement(scene, "mouse " + std::to_string(i), Vec2(1100.0f, 600.0f), Vec2(60.0f)).ref());
  scene.create("mouse hint").add<AnimateMouse>([&](AnimateMouse& a) { a.mousetransition = frames; });

  GameObject& target = hudElement(scene, "drop target", Vec2(500.0f, 150.0f), Vec2(120.0f));
  // The tile spans x 150 to 250 and the target 440 to 560, at the same height. They start apart,
  // and a drag of 300 to the right centres the tile on the target.
  GameObject& tile = hudElement(scene, "tile", Vec2(200.0f, 150.0f), Vec2(100.0f));
  TouchAndMove& mover = tile.add<TouchAndMove>([&](TouchAndMove& m) { m.target = &target; });
  DragHandler& drag = tile.add<DragHandler>();
  // The drag handler reports the events and the mover acts on them; the strings must match the
  // method names TouchAndMove describes.
  drag.onBeginDrag.addListener(mover, "OnBeginDrag");
  drag.onDrag.addListener(mover, "OnDrag");
  drag.onEndDrag.addListener(mover, "OnEndDrag");

  GameObject& slots = hudElement(scene, "slots", Vec2(640.0f, 650.0f), Vec2(300.0f, 60.0f));
  // Makes three image entries and assigns no picture to them here.
  slots.add<Inventory>([](Inventory& i) { i.image.resize(3); });
}

void buildMotionFixtureScene(Scene& scene) {
  // The logo comes first: the camera below is aimed at it and keeps it as its target.
  GameObject& logo = addSplashLogo(scene, {});
  GameObject& spinner = scene.create("spinner");
  spinner.setPosition(Vec3(-4.0f, 1.0f, 6.0f));
  spinner.add<rotation>([](rotation& r) { r.yRotation = 2.0f; });
  GameObject& pulse = scene.create("pulse");
  pulse.setPosition(Vec3(4.0f, 2.0f, 6.0f));
  pulse.add<ScaleObj>([](ScaleObj& s) {
    s.speed = 2.0f;
    s.speedposition = 1.0f;
  });
  GameObject& view = scene.create("view");
  view.setPosition(Vec3(0.0f, 3.0f, -4.0f));
  // Aims from the position just set, so the order of these two calls matters.
  view.lookAt(logo.position());
  view.add<Camera>();
  view.add<CameraLookAT>([&](CameraLookAT& c) { c.lookTarget = &logo; });
  GameObject& spear = scene.create("spear");
  SpearClipsParams clips;
  clips.spear = &spear;
  addSpearClips(scene, clips);
}

void buildProbesFixtureScene(Scene& scene) {
  // The template is passed by address, here and to the player's test below; it has static storage,
  // so it outlives the scene.
  Templates::add(&kProbeStone);
  GameObject& player = scene.create("player", "Player");
  player.setPosition(Vec3(0.0f, 20.0f, -20.0f));
  GameObject& eyes = player.addChild("eyes");
  // The eyes look along the x axis, the direction in which the sign stands 10 units away at the
  // player's own height. Turning the eyes or moving the sign breaks that line of sight.
  eyes.setRotation(lookRotation(kRight));
  box(scene, "sign", "Box", player.position() + Vec3(10.0f, 0.0f, 0.0f), false);
  GameObject& hand = player.addChild("hand");
  player.add<probes::test>([&](probes::test& t) {
    t.throwobj = &kProbeStone;
    t.spawnpoint = &hand;
    // The camera is added to the eyes, not the player, so it takes their direction.
    t.fpsCam = &eyes.add<Camera>();
  });

  box(scene, "crate", "Box", Vec3(0.0f), false);
  // Starts 2 above the crate with gravity on, so it drops towards it.
  box(scene, "probe", "Untagged", Vec3(0.0f, 2.0f, 0.0f), true).add<probes::capsuleraycasting>();
  GameObject& waiting = box(scene, "waiting probe", "Untagged", Vec3(0.0f, 2.0f, 30.0f), true);
  // Hangs in place at z 30, away from the crate. The Rigidbody fetched here exists because box was
  // called with falls set.
  waiting.get<Rigidbody>()->useGravity = false;
  waiting.add<probes::capsuleraycasting>();

  box(scene, "barrel", "barrel", Vec3(10.0f, 0.0f, 0.0f), false);
  // Set 2 above the barrel and 10 to the side of the crate, so each falling probe has its own
  // object beneath it.
  box(scene, "barrel probe", "Untagged", Vec3(10.0f, 2.0f, 0.0f), true).add<probes::hookcollider>();

  // These three components share a bare object, with no collider and no fields set.
  GameObject& inert = scene.create("inert");
  inert.add<probes::ObjectCollection>();
  inert.add<probes::Tutorial>();
  inert.add<probes::fishmovement>();
}

}  // namespace tw
