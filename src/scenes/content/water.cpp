#include "scenes/content/water.h"

#include "game/survival/fog_looks.h"
#include "game/survival/foggenerator.h"
#include "game/survival/playerdamage.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"
#include "platform/media/render_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content/content.h"

namespace tw {

WaterImmersion addWaterImmersion(Scene& scene, const WaterParams& params) {
  WaterImmersion out;
  // The fog starts as the scene's own: above water.
  RenderSettings& fog = RenderSettings::current();
  fog.fogColor = fog::kAboveWaterColor;
  fog.fogDensity = fog::kAboveWaterDensity;

  const Vec3 centre(params.centre.x, params.surface - params.size.y * 0.5f, params.centre.y);
  GameObject& volume = addBox(scene, "water immersion", "Untagged", centre, params.size, true);
  volume.add<AudioSource>();
  // The sea floor under the volume: a player who sinks that far sees the underwater fog.
  GameObject& seabed = addBox(scene, "seabed", "Untagged", Vec3(centre.x, params.surface - params.size.y - 0.5f, centre.z),
                              Vec3(params.size.x, 1.0f, params.size.z), false);
  seabed.add<foggenerator>();

  // The two looks are effects in the world; the drops are a few drops on the HUD.
  auto effect = [&](const char* name, float height, bool shown) {
    GameObject& o = scene.create(name);
    o.setPosition(Vec3(params.centre.x, height, params.centre.y));
    o.add<ParticleSystem>([](ParticleSystem& p) {
      p.playOnAwake = true;
      p.maxParticles = 300;
    });
    o.setActive(shown);
    return o.ref();
  };
  out.underwaterEffect = effect("underwater effect", params.surface - 1.0f, false);
  out.originalEffect = effect("above-water effect", params.surface + 0.5f, true);
  out.bubbles = effect("bubbles", params.surface - 1.5f, false);
  // A beacon over the raft, up while the underwater effect is (the player is in the water).
  if (params.wayBack) {
    GameObject& beacon = scene.create("way back beacon");
    beacon.setPosition(*params.wayBack);
    GameObject& pole = beacon.addChild("pole");
    pole.setLocalPosition(Vec3(0.0f, 2.5f, 0.0f));
    pole.setLocalScale(Vec3(0.12f, 5.0f, 0.12f));
    addLook(pole, ShapeKind::Cylinder, Vec3(1.0f, 0.85f, 0.2f));
    GameObject& light = beacon.addChild("light");
    light.setLocalPosition(Vec3(0.0f, 5.2f, 0.0f));
    light.setLocalScale(Vec3(0.6f));
    addLook(light, ShapeKind::Sphere, Vec3(1.0f, 0.55f, 0.1f));
    beacon.setParent(out.underwaterEffect.get(), true);
  }
  GameObject& drops = scene.create("drops on screen");
  drops.add<RectTransform>([&](RectTransform& r) { r.size = params.canvas; });
  const Vec2 spots[] = {{0.2f, 0.7f}, {0.35f, 0.3f}, {0.6f, 0.8f}, {0.75f, 0.45f}, {0.9f, 0.2f}};
  for (const Vec2& at : spots) {
    GameObject& drop = drops.addChild("drop");
    drop.add<RectTransform>([&](RectTransform& r) {
      r.anchor = at;
      r.size = Vec2(40.0f, 56.0f);
    });
    // A drop never takes a touch meant for a button under it.
    drop.add<Image>([](Image& i) {
      i.sprite = "drop";
      i.raycastTarget = false;
    });
  }
  out.drops = drops.ref();

  out.volume = &volume.add<playerdamage>([&](playerdamage& w) {
    w.watersplash = "watersplash";
    w.wateremergeout = "wateremergeout";
    w.UnderwaterEffect = out.underwaterEffect;
    w.OriginalEffect = out.originalEffect;
    w.bubbles = out.bubbles;
    w.dropsonscreen = out.drops;
    w.WeaponsBtn = params.weapons;
  });
  return out;
}

}  // namespace tw
