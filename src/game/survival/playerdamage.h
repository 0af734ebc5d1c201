#pragma once
// The sea's trigger volume. While the "Player" is inside it, the player loses
// health every frame, the view has the underwater look (effects, bubbles,
// blue-green fog) and the weapon buttons take no touches; on leaving, the
// normal look and the buttons come back and water drops cover the screen for
// 2 s of game time. Objects with any other tag change nothing.
//
// The damage is per frame, not per second (6 health a second at 60 frames a
// second). While time is stopped (pause, cleared or failure screen) the call
// is made with 0, so the gauge stays current but nobody drowns behind a
// pause panel.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/media/render_settings.h"
#include "platform/ui/button.h"

namespace tw {

class playerdamage : public Behaviour<playerdamage> {
 public:
  static constexpr const char* kClassName = "playerdamage";
  static void describe(ClassBuilder<playerdamage>& b);

  static constexpr float kDamagePerFrame = 0.1f;

  // The creation steps run as the volume wakes: a player placed in the water
  // is reported by the scene's first physics step, before any frame. An
  // empty entry of WeaponsBtn, or a button without an image, refuses the scene.
  void awake() override;
  void update() override;
  void onTriggerEnter(const Contact& contact) override;
  void onTriggerLeave(const Contact& contact) override;

  bool damage = false;
  AudioClip watersplash;
  AudioClip wateremergeout;

 private:
  Ref<AudioSource> audio;
  Color normalcolor{0.0f};
  Color underwatercolor{0.0f};

 public:
  ObjectRef UnderwaterEffect;
  ObjectRef OriginalEffect;
  ObjectRef bubbles;
  ObjectRef dropsonscreen;
  std::vector<Ref<Button>> WeaponsBtn;

 private:
  // By name, 2 s after leaving: the drops go.
  void off();
  void setWeapons(bool usable);
  void play(const AudioClip& clip);
  static void setFog(const Color& color, float density);
};

}  // namespace tw
