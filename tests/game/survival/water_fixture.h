#pragma once
// The vitals scene with the sea's volume: a trigger box under the surface with
// its playerdamage, the underwater and above-water effects, bubbles, the drops
// overlay and two weapon buttons; the player is a kinematic capsule that the
// tests move in and out of the water.

#include "game/survival/playerdamage.h"
#include "platform/media/audio_source.h"
#include "platform/media/render_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"
#include "vitals_fixture.h"

namespace tw::test {

class WaterTest : public EngineTest {
 protected:
  static constexpr Vec3 kOnRaft{0.0f, 3.0f, 0.0f};
  static constexpr Vec3 kInWater{0.0f, -3.0f, 0.0f};

  WaterTest() : vitals(buildVitals(scene())) {
    GameObject& player = vitals.gameObject();
    player.setPosition(kOnRaft);
    player.add<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
    auto object = [&](const char* name, bool active) {
      GameObject& o = scene().create(name);
      o.setActive(active);
      return o.ref();
    };
    auto weapon = [&](const char* name) {
      GameObject& o = scene().create(name);
      o.add<Image>();
      return Ref<Button>(&o.add<Button>());
    };
    GameObject& sea = scene().create("sea", "water");
    sea.setPosition(Vec3(0.0f, -4.0f, 0.0f));
    sea.setLocalScale(Vec3(40.0f, 6.0f, 40.0f));
    sea.add<Collider>([](Collider& c) { c.isTrigger = true; });
    sea.add<AudioSource>();
    water = &sea.add<playerdamage>([&](playerdamage& w) {
      w.watersplash = "watersplash";
      w.wateremergeout = "wateremergeout";
      w.UnderwaterEffect = object("underwater effect", false);
      w.OriginalEffect = object("original effect", true);
      w.bubbles = object("bubbles", false);
      w.dropsonscreen = object("drops", true);
      w.WeaponsBtn = {weapon("hammer button"), weapon("spear button")};
    });
    // The scene's own fog is the above-water look.
    RenderSettings::current().fogColor = Color(0.5f, 0.5f, 0.5f, 0.5f);
    frames(1);
  }

  GameObject& player() { return vitals.gameObject(); }
  AudioSource& audio() { return *water->gameObject().get<AudioSource>(); }
  // Frames until the volume's state is `inside` (at most a second); false if it never is.
  bool runUntilInside(bool inside) {
    for (int i = 0; i < 60 && water->damage != inside; ++i) frames(1);
    return water->damage == inside;
  }
  void enter() {
    player().setPosition(kInWater);
    ASSERT_TRUE(runUntilInside(true));
  }
  void leave() {
    player().setPosition(kOnRaft);
    ASSERT_TRUE(runUntilInside(false));
  }

  PlayerHealth& vitals;
  playerdamage* water = nullptr;
};

}  // namespace tw::test
