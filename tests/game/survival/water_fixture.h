#pragma once
// The vitals scene with water immersion over the sea (surface at -0.2) and
// two weapon buttons; the player is a kinematic capsule that the tests move
// in and out of the water.

#include "game/survival/playerdamage.h"
#include "platform/media/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/content/water.h"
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
    auto weapon = [&](const char* name) {
      GameObject& o = scene().create(name);
      o.add<Image>();
      return Ref<Button>(&o.add<Button>());
    };
    water = addWaterImmersion(scene(), {.weapons = {weapon("hammer button"), weapon("spear button")}}).volume.get();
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
