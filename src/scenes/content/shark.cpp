#include "scenes/content/shark.h"

#include <cmath>
#include <string>

#include "game/presentation/offscreencue.h"
#include "game/presentation/recoil.h"
#include "game/presentation/thrustoutcome.h"
#include "game/shark/biteattackshark.h"
#include "game/state/tags.h"
#include "platform/addons/path_follower.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/media/animation_sounds.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/content/content.h"

namespace tw {
namespace {

constexpr int kPathPoints = 8;

std::vector<ObjectRef> points(Scene& scene, const char* name, const std::vector<Vec2>& at, const Vec3& centre,
                              float depth) {
  std::vector<ObjectRef> out;
  for (std::size_t i = 0; i < at.size(); ++i) {
    GameObject& p = scene.create(std::string(name) + " " + std::to_string(i));
    p.setPosition(Vec3(centre.x + at[i].x, depth, centre.z + at[i].y));
    out.push_back(&p);
  }
  return out;
}

}  // namespace

Ref<BiteAttackShark> addShark(Scene& scene, const SharkParams& params) {
  GameObject& blood = scene.create("blood overlay");
  blood.add<RectTransform>([](RectTransform& r) { r.size = Vec2(1280.0f, 720.0f); });
  blood.add<Image>([](Image& i) {
    i.sprite = "blood";
    i.raycastTarget = false;  // touches go through to the controls
  });
  // The bite is heard from the shark (set below), so a bite aside or behind says where it is.
  AudioSource& biteSound = soundOnShow(blood, "shark bite");
  biteSound.spatial = true;

  std::vector<Vec3> loop;
  for (int i = 0; i < kPathPoints; ++i) {
    const float a = 2.0f * 3.14159265f * float(i) / kPathPoints;
    loop.push_back(Vec3(params.centre.x + params.pathRadius * std::cos(a), params.depth,
                        params.centre.z + params.pathRadius * std::sin(a)));
  }

  GameObject& shark = scene.create("shark", tags::kShark);
  shark.setPosition(loop.front());
  shark.add<Rigidbody>([](Rigidbody& b) { b.isKinematic = true; });
  shark.add<Collider>([](Collider& c) { c.size = Vec3(1.0f, 0.8f, 2.5f); });
  biteSound.at = &shark;
  // The look is on a child, so that it can flinch from a thrust while the shark stays where it is.
  GameObject& body = shark.addChild("shark body", tags::kShark);
  addLook(body, ShapeKind::Capsule, Vec3(0.4f, 0.46f, 0.53f), Vec3(1.0f, 0.4f, 1.25f));
  Recoil& recoil = body.add<Recoil>();
  shark.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"swim", "bite", "gothit"}; });
  // A thrust that lands is heard at the shark.
  shark.add<AudioSource>([](AudioSource& a) { a.spatial = true; });
  shark.add<AnimationSounds>([](AnimationSounds& s) {
    s.animations = {"gothit"};
    s.sounds = {"shark hit thud"};
  });
  BiteAttackShark& behaviour = shark.add<BiteAttackShark>([&](BiteAttackShark& s) {
    s.BiteAttackPoints = points(scene, "bite point", params.bitePoints, params.centre, params.biteDepth);
    s.BiteAttackPointsfornextquests =
        points(scene, "later bite point", params.laterBitePoints, params.centre, params.biteDepth);
    s.AwayPoints = points(scene, "away point", params.awayPoints, params.centre, params.depth);
    s.Player = params.player;
    s.BiteAttack = "bite";
    s.swim = "swim";
    s.GotHitShark = "gothit";
    s.BloodImage = &blood;
    s.Spear = params.spear;
    s.SpearAnim = "thrust";
    s.RayStartObject = params.spearTip;
    s.Spearcrafttutorial = params.spearHint;
    s.Animofinventorybtn = params.inventoryButton;
    s.SpearActiveininventory = params.spearEntry;
    s.elseallInventory = params.otherEntries;
  });
  // After the behaviour, so an attack's pause holds from the attack's first frame.
  shark.add<PathFollower>([&](PathFollower& f) {
    f.points = loop;
    f.speed = params.pathSpeed;
  });
  if (Button* thrust = params.spearButton.get()) thrust->onClick.addListener(behaviour, "attackOnShark");

  // What a thrust shows: a splash and the shark's flinch on a hit, a sagging note and a little splash on a miss.
  auto effect = [&](const char* name, int particles, const char* clip, float volume) {
    GameObject& o = scene.create(name);
    o.add<ParticleSystem>([&](ParticleSystem& p) { p.maxParticles = particles; });
    o.add<AudioSource>([&](AudioSource& a) {
      a.clip = clip;
      a.volume = volume;
      a.spatial = true;
    });
    return o.ref();
  };
  shark.add<ThrustOutcome>([&](ThrustOutcome& t) {
    t.spear = params.spear;
    t.spearTip = params.spearTip;
    t.reach = BiteAttackShark::kSpearReach;
    t.surface = params.surface;
    t.hitEffect = effect("spear hit splash", 480, "spear hit splash", 0.9f);
    t.recoil = &recoil;
    t.missEffect = effect("spear miss splash", 96, "spear miss", 0.8f);
  });

  // A bite from behind or aside says which way to turn, at that edge of the screen.
  GameObject& cue = scene.create("bite cue");
  cue.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.7f, 0.55f);
    r.size = Vec2(220.0f, 36.0f);
  });
  Text& cueText = cue.add<Text>([](Text& t) { t.fontSize = 20; });
  cue.setActive(false);
  shark.add<OffscreenCue>([&](OffscreenCue& c) {
    c.target = &shark;
    c.viewer = params.player;
    c.during = &blood;
    c.cue = &cue;
    c.label = &cueText;
  });
  return &behaviour;
}

}  // namespace tw
