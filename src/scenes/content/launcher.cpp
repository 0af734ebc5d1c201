/*
 * Builds the hook launcher and describes the two objects a throw brings into the scene, the hook
 * and its splash. The templates are constants whose setup functions fill in a bare root object;
 * the hook's setup points at the splash template, and the thrower points at the hook's. Building
 * registers both templates, places the rest pose and the launcher together, then connects the
 * throw button to the thrower, press before release.
 */
#include "scenes/content/launcher.h"

#include "game/hook/collideandgetobjectback.h"
#include "game/hook/instantiatehook.h"
#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/line_renderer.h"
#include "platform/media/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/content/content.h"

namespace tw {
namespace {

// Declared ahead of the hook's template, whose setup takes this one's address.
const Template kSplash{"splash", identityRotation(), [](GameObject& root) {
                         root.add<ParticleSystem>([](ParticleSystem& p) {
                           p.playOnAwake = true;
                           p.maxParticles = 200;
                         });
                         // Heard where the hook meets the water, off to that side.
                         soundOnShow(root, "hook splash").spatial = true;
                       }};

const Template kHook{"hook", identityRotation(), [](GameObject& root) {
                       root.setLocalScale(Vec3(0.5f));
                       // The return moves the hook directly while its body keeps its velocity and
                       // gravity: drag caps the fall at about 3 units/s, slow enough for the ease-in to win.
                       root.add<Rigidbody>([](Rigidbody& b) {
                         b.mass = 0.5f;
                         b.drag = 3.0f;
                       });
                       root.add<Collider>([](Collider& c) { c.shape = ColliderShape::Sphere; });
                       root.add<LineRenderer>();
                       addLook(root, ShapeKind::Sphere, Vec3(0.75f, 0.75f, 0.78f));
                       root.add<Collideandgetobjectback>([](Collideandgetobjectback& h) {
                         h.Speedofhookback = 2.0f;
                         h.textanim = "textanim";
                         h.Watersplesh = &kSplash;
                       });
                       // The root is scaled by 0.5, so this local offset of 1 puts the point half
                       // a unit below the hook's centre.
                       root.addChild("item point").setLocalPosition(Vec3(0.0f, -1.0f, 0.0f));
                     }};

}  // namespace

const Template& hookTemplate() { return kHook; }
const Template& splashTemplate() { return kSplash; }

GameObject& addLauncher(Scene& scene, const LauncherParams& params) {
  Templates::add(&kHook);
  Templates::add(&kSplash);
  GameObject& rest = scene.create("hook rest", tags::kHookstartpoint);
  rest.setPosition(params.position);
  GameObject& launcher = scene.create("launcher");
  launcher.setPosition(params.position);
  launcher.add<AudioSource>();
  launcher.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"fire"}; });
  launcher.addChild("rod tip", tags::kStartpoint).setLocalPosition(Vec3(0.0f, 0.6f, 0.6f));
  launcher.addChild("aim", tags::kInstant);
  // The rod runs from the launcher up to its tip.
  GameObject& rod = launcher.addChild("rod");
  // Half of the tip's offset (0, 0.6, 0.6), so the rod is centred between launcher and tip; the 45
  // degree turn about X leans its upright axis equally up and forward. The distance to the tip is
  // about 0.85, and the 0.42 scale is half that, which suits a cylinder two units tall. Move the
  // tip and all three values must follow.
  rod.setLocalPosition(Vec3(0.0f, 0.3f, 0.3f));
  rod.setLocalRotation(fromEuler(Vec3(45.0f, 0.0f, 0.0f)));
  addLook(rod, ShapeKind::Cylinder, Vec3(0.25f, 0.2f, 0.15f), Vec3(0.05f, 0.42f, 0.05f));
  GameObject& model = launcher.addChild("hook model");
  model.setLocalPosition(Vec3(0.0f, 0.0f, 0.6f));
  addLook(model, ShapeKind::Sphere, Vec3(0.75f, 0.75f, 0.78f), Vec3(0.25f));
  InstantiateHook& thrower = launcher.add<InstantiateHook>([&](InstantiateHook& h) {
    h.Hook = &kHook;
    h.Raft = params.raft;
    h.ForceBar = params.forceBar;
    h.hooktoshowoff = model.ref();
    h.fire = "fire";
    h.firesound = "firesound";
    h.loadsound = "loadsound";
  });
  // Rest pose and launcher are separate objects, so both need the carrier as parent; with only one
  // attached, they would drift apart as the carrier turns. The launcher's own children follow it.
  if (GameObject* carrier = params.carrier.get()) {
    rest.setParent(carrier, true);
    launcher.setParent(carrier, true);
  }
  if (!params.raft) scene.refuse(launcher, "Raft", "no raft to throw from");
  if (!params.forceBar) scene.refuse(launcher, "ForceBar", "no force bar to fill");
  if (Button* button = params.throwButton.get()) {
    // The handlers are bound by name in a string, so renaming either method on the thrower means
    // changing it here too.
    button->onPress.addListener(thrower, "PressForceApply");
    button->onRelease.addListener(thrower, "UpForceApply");
  } else {
    scene.refuse(launcher, "throwButton", "no throw button to press");
  }
  return launcher;
}

}  // namespace tw
