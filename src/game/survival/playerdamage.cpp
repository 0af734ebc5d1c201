/*
 * Turns the player's entry into and exit from a trigger volume into damage, fog, effects and
 * button changes. The two trigger handlers switch the look at once and flip the damage flag, which
 * update reads each frame to report to PlayerHealth. awake has to run before the first contact,
 * because it fills the audio reference and the two fog colours the handlers use.
 */
#include "game/survival/playerdamage.h"

#include <string>

#include "game/state/tags.h"
#include "game/survival/fog_looks.h"
#include "game/survival/playerhealth.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace tw {

void playerdamage::describe(ClassBuilder<playerdamage>& b) {
  b.field("damage", &playerdamage::damage)
      .field("watersplash", &playerdamage::watersplash)
      .field("wateremergeout", &playerdamage::wateremergeout)
      .field("audio", &playerdamage::audio)
      .field("normalcolor", &playerdamage::normalcolor)
      .field("underwatercolor", &playerdamage::underwatercolor)
      .field("UnderwaterEffect", &playerdamage::UnderwaterEffect)
      .field("OriginalEffect", &playerdamage::OriginalEffect)
      .field("bubbles", &playerdamage::bubbles)
      .field("dropsonscreen", &playerdamage::dropsonscreen)
      .field("WeaponsBtn", &playerdamage::WeaponsBtn)
      .method("off", &playerdamage::off);
}

void playerdamage::awake() {
  Scene& scene = gameObject().scene();
  for (std::size_t i = 0; i < WeaponsBtn.size(); ++i) {
    // The index tells the bad entry apart: the third button is reported as WeaponsBtn[2].
    const std::string field = "WeaponsBtn[" + std::to_string(i) + "]";
    if (!WeaponsBtn[i]) scene.refuse(gameObject(), field, "is not set");
    else if (!WeaponsBtn[i]->gameObject().get<Image>())
      scene.refuse(gameObject(), field, "has no image on its object to stop touches under water");
  }

  audio = gameObject().get<AudioSource>();
  normalcolor = fog::kAboveWaterColor;
  underwatercolor = fog::kUnderwaterColor;
  setActive(dropsonscreen, false);
}

void playerdamage::update() {
  PlayerHealth* health = PlayerHealth::player.get();
  // With no player health registered there is nothing to damage, so the frame is skipped.
  if (!health) return;
  const bool running = Time::timeScale() > 0.0f;
  health->TakeDamage(damage && running ? kDamagePerFrame : 0.0f);
}

void playerdamage::onTriggerEnter(const Contact& contact) {
  if (contact.other->tag() != tags::kPlayer) return;
  setActive(UnderwaterEffect, true);
  setActive(OriginalEffect, false);
  setActive(bubbles, true);
  setWeapons(false);
  damage = true;
  play(watersplash);
  setFog(underwatercolor, fog::kUnderwaterDensity);
}

void playerdamage::onTriggerLeave(const Contact& contact) {
  if (contact.other->tag() != tags::kPlayer) return;
  setActive(UnderwaterEffect, false);
  setActive(OriginalEffect, true);
  damage = false;
  setActive(bubbles, false);
  setActive(dropsonscreen, true);
  setWeapons(true);
  play(wateremergeout);
  // Goes back to the fixed above-water look, not to whatever the fog was on entry, and so also
  // clears the fog set by a foggenerator.
  setFog(normalcolor, fog::kAboveWaterDensity);
  invoke("off", 2.0f);
}

void playerdamage::off() { setActive(dropsonscreen, false); }

// The button and its image change as a pair: interactable governs presses, raycastTarget whether
// the image catches touches, so both must be restored on leaving.
void playerdamage::setWeapons(bool usable) {
  for (const Ref<Button>& button : WeaponsBtn) {
    if (!button) continue;
    button->interactable = usable;
    if (auto* image = button->gameObject().get<Image>()) image->raycastTarget = usable;
  }
}

void playerdamage::play(const AudioClip& clip) {
  if (AudioSource* source = audio.get()) source->playOneShot(clip, 1.0f);
}

void playerdamage::setFog(const Color& color, float density) {
  RenderSettings& settings = RenderSettings::current();
  settings.fogColor = color;
  settings.fogDensity = density;
}

}  // namespace tw
