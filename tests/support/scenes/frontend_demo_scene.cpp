/*
 * Builds a small sea scene with floating objects, a fishing line and a HUD, and supplies the two
 * behaviours that move it. Objects made by floating follow the water height on each update, and
 * their child shapes ride along. The throw button's press and release events switch charging in
 * FrontendDemoThrow, whose update fills the gauge and redraws the line. The builder creates the
 * sea, raft and hook first because later parts hold references to them.
 */
#include "support/scenes/frontend_demo_scene.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/sea.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tw {

void FrontendDemoFloat::describe(ClassBuilder<FrontendDemoFloat>& b) {
  b.field("sea", &FrontendDemoFloat::sea).field("draft", &FrontendDemoFloat::draft);
}

void FrontendDemoFloat::update() {
  // Without a sea object, or without a Sea on it, the object keeps its pose.
  const Sea* water = sea ? sea->get<Sea>() : nullptr;
  if (!water) return;
  GameObject& o = gameObject();
  const Vec3 p = o.position();
  const double t = Time::time();
  // The slope across a metre, along the object's own heading, tilts it the way the surface leans.
  const float yaw = o.eulerAngles().y;
  const Quat heading = fromEuler(Vec3(0.0f, yaw, 0.0f));
  // Half a metre to each side puts the paired samples one metre apart, so each height difference
  // is already the slope. A difference of 0.2 gives atan(0.2), a tilt of about 11 degrees.
  const Vec3 right = heading * kRight * 0.5f, forward = heading * kForward * 0.5f;
  const float dx = water->heightAt(p + right, t) - water->heightAt(p - right, t);
  const float dz = water->heightAt(p + forward, t) - water->heightAt(p - forward, t);
  // Height and tilt are replaced on each update while x, z and yaw are kept. A positive draft
  // sinks the origin below the surface and a negative one lifts it: the raft's -0.1 puts it 0.1
  // above the water.
  o.setPose(Vec3(p.x, water->heightAt(p, t) - draft, p.z),
            fromEuler(Vec3(-glm::degrees(std::atan(dz)), yaw, glm::degrees(std::atan(dx)))));
}

void FrontendDemoThrow::describe(ClassBuilder<FrontendDemoThrow>& b) {
  // The button listeners in buildFrontendDemoScene look up hold and letGo by these strings, so a
  // rename has to be made in both places.
  b.field("gauge", &FrontendDemoThrow::gauge)
      .field("charging", &FrontendDemoThrow::charging)
      .field("throws", &FrontendDemoThrow::throws)
      .method("hold", &FrontendDemoThrow::hold)
      .method("letGo", &FrontendDemoThrow::letGo);
}

void FrontendDemoThrow::update() {
  // Scaling by the frame time makes the rate 0.8 a second at any frame rate: going from 0 to 1
  // takes 1.25 seconds of holding.
  if (charging && gauge) gauge->fillAmount = gauge->fillAmount + Time::deltaTime() * 0.8f;
  // Both ends ride the waves, so the two points are set again on each update, whether or not a
  // throw is charging.
  if (line && rodTip && hook) {
    line->setPosition(0, rodTip->position());
    line->setPosition(1, hook->position());
  }
}

void FrontendDemoThrow::letGo() {
  charging = false;
  // Counts each release, however little the gauge had filled.
  ++throws;
  if (gauge) gauge->fillAmount = 0.0f;
  // The sound source is looked up on this behaviour's own object; without one the release is
  // silent.
  if (AudioSource* audio = gameObject().get<AudioSource>()) audio->playOneShot("throw");
}

namespace {

GameObject& shape(GameObject& parent, const char* name, ShapeKind kind, const Vec3& localPosition, const Vec3& size,
                  const Vec3& color) {
  // The mesh sits on a child, so a floating parent can be moved and tilted while its shapes keep
  // their local places.
  GameObject& o = parent.addChild(name);
  o.setLocalPosition(localPosition);
  o.add<MeshShape>([&](MeshShape& m) {
    m.shape = kind;
    m.size = size;
    m.color = color;
  });
  return o;
}

GameObject& floating(Scene& scene, const char* name, const Vec3& at, float yaw, GameObject& sea, float draft) {
  GameObject& o = scene.create(name);
  // The height given here lasts until the first update, which takes it from the water; x, z and
  // yaw stay as given.
  o.setPose(at, fromEuler(Vec3(0.0f, yaw, 0.0f)));
  o.add<FrontendDemoFloat>([&](FrontendDemoFloat& f) {
    f.sea = sea.ref();
    f.draft = draft;
  });
  return o;
}

GameObject& element(GameObject& parent, const char* name, const Vec2& anchor, const Vec2& position, const Vec2& size) {
  GameObject& o = parent.addChild(name);
  o.add<RectTransform>([&](RectTransform& r) {
    // The anchor is a fraction of the parent and the position an offset from that point. Elements
    // at the top (y 1) therefore use negative y offsets and those at the bottom (y 0) positive
    // ones.
    r.anchor = anchor;
    r.anchoredPosition = position;
    r.size = size;
  });
  return o;
}

void label(GameObject& o, const char* text, int fontSize) {
  o.add<Text>([&](Text& t) {
    t.show(text);
    t.fontSize = fontSize;
  });
}

void gauge(GameObject& o, const char* sprite, float fill) {
  o.add<Image>([&](Image& i) {
    i.sprite = sprite;
    i.fillAmount = fill;
  });
}

}  // namespace

void buildFrontendDemoScene(Scene& scene) {
  GameObject& sea = scene.create("sea");
  sea.add<Sea>();

  const Vec3 wood{0.55f, 0.38f, 0.22f}, darkWood{0.42f, 0.28f, 0.16f};
  GameObject& raft = floating(scene, "raft", Vec3(0.0f), 0.0f, sea, -0.1f);
  // Centres at x -1.5, -0.5, 0.5 and 1.5 with a width of 0.9 leave gaps of 0.1. The tops are at
  // 0.1 + 0.1 = 0.2, where the crate's underside also lies: 0.6 - 0.4.
  for (int i = 0; i < 4; ++i)
    shape(raft, "plank", ShapeKind::Box, Vec3(-1.5f + float(i), 0.1f, 0.0f), Vec3(0.9f, 0.2f, 4.0f), i % 2 ? wood : darkWood);
  shape(raft, "crate", ShapeKind::Box, Vec3(-1.0f, 0.6f, 1.0f), Vec3(0.8f), Vec3(0.70f, 0.55f, 0.30f));
  shape(raft, "barrel", ShapeKind::Cylinder, Vec3(1.0f, 0.65f, -0.8f), Vec3(0.7f, 0.45f, 0.7f), Vec3(0.45f, 0.30f, 0.20f));
  shape(raft, "rod", ShapeKind::Cylinder, Vec3(1.4f, 1.0f, 1.6f), Vec3(0.06f, 0.9f, 0.06f), Vec3(0.25f, 0.2f, 0.15f));
  GameObject& rodTip = raft.addChild("rod tip");
  // The rod's centre height 1.0 plus its size 0.9 gives 1.9, so the line starts at the rod's top.
  // Move the rod and this point together.
  rodTip.setLocalPosition(Vec3(1.4f, 1.9f, 1.6f));

  const Vec3 hookAt(3.0f, 0.0f, 9.0f);
  GameObject& hook = floating(scene, "hook", hookAt, 0.0f, sea, 0.0f);
  shape(hook, "bobber", ShapeKind::Sphere, Vec3(0.0f), Vec3(0.3f), Vec3(0.9f, 0.15f, 0.1f));
  shape(floating(scene, "debris barrel", Vec3(-6.0f, 0.0f, 14.0f), 30.0f, sea, 0.2f), "body", ShapeKind::Cylinder,
        Vec3(0.0f), Vec3(0.8f, 0.5f, 0.8f), Vec3(0.30f, 0.45f, 0.60f));
  shape(floating(scene, "debris plank", Vec3(7.0f, 0.0f, 20.0f), 60.0f, sea, 0.05f), "body", ShapeKind::Box,
        Vec3(0.0f), Vec3(0.5f, 0.15f, 2.0f), wood);
  shape(floating(scene, "debris leaves", Vec3(-3.0f, 0.0f, 26.0f), 0.0f, sea, 0.1f), "body", ShapeKind::Sphere,
        Vec3(0.0f), Vec3(1.0f, 0.35f, 1.0f), Vec3(0.30f, 0.60f, 0.20f));
  // The negative draft holds the fin's origin 0.4 above the water.
  shape(floating(scene, "shark fin", Vec3(12.0f, 0.0f, 32.0f), -40.0f, sea, -0.4f), "fin", ShapeKind::Capsule,
        Vec3(0.0f), Vec3(0.25f, 0.5f, 0.6f), Vec3(0.35f, 0.38f, 0.42f));

  GameObject& camera = scene.create("camera");
  camera.setPosition(Vec3(0.0f, 4.0f, -8.0f));
  // The aim depends on where the camera stands, so the position is set first.
  camera.lookAt(Vec3(0.0f, 0.6f, 4.0f));
  camera.add<Camera>();

  // The HUD: two vitals gauges with labels, the force gauge and the throw button.
  GameObject& hud = scene.create("hud");
  label(element(hud, "title", Vec2(0.5f, 1.0f), Vec2(0.0f, -36.0f), Vec2(400.0f, 40.0f)), "Tidewrack", 30);
  gauge(element(hud, "thirst", Vec2(0.0f, 1.0f), Vec2(130.0f, -40.0f), Vec2(200.0f, 22.0f)), "thirst", 0.7f);
  // The label is a separate element with the same rectangle as its gauge; change both together to
  // keep the words on the bar.
  label(element(hud, "thirst label", Vec2(0.0f, 1.0f), Vec2(130.0f, -40.0f), Vec2(200.0f, 22.0f)), "Thirst", 16);
  gauge(element(hud, "hunger", Vec2(0.0f, 1.0f), Vec2(130.0f, -72.0f), Vec2(200.0f, 22.0f)), "hunger", 0.45f);
  label(element(hud, "hunger label", Vec2(0.0f, 1.0f), Vec2(130.0f, -72.0f), Vec2(200.0f, 22.0f)), "Hunger", 16);
  GameObject& force = element(hud, "force", Vec2(0.5f, 0.0f), Vec2(0.0f, 60.0f), Vec2(320.0f, 18.0f));
  gauge(force, "force", 0.0f);
  GameObject& throwButton = element(hud, "throw", Vec2(1.0f, 0.0f), Vec2(-120.0f, 80.0f), Vec2(170.0f, 70.0f));
  gauge(throwButton, "throw", 1.0f);
  throwButton.add<Button>();
  // Has to be on the button's object, because letGo searches there.
  throwButton.add<AudioSource>();
  label(element(throwButton, "throw label", Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(170.0f, 70.0f)), "Throw", 24);
  auto& thrower = throwButton.add<FrontendDemoThrow>([&](FrontendDemoThrow& t) {
    t.gauge = force.get<Image>();
    t.rodTip = rodTip.ref();
    t.hook = hook.ref();
    // The line component belongs to the rod tip, but the thrower sets its points.
    t.line = &rodTip.add<LineRenderer>();
  });
  Button& button = *throwButton.get<Button>();
  // Press and release just switch the charging state; the filling between them happens in update.
  button.onPress.addListener(thrower, "hold");
  button.onRelease.addListener(thrower, "letGo");
}

}  // namespace tw
