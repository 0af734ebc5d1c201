/*
 * Keeps the player's vitals moving and ends the run when one runs out. Each frame update() drains
 * the thirst and hunger gauges, then hands all three gauges to check(), which shows or hides a
 * warning label or calls failed(). check() judges a gauge's fill, so damage ends a run only
 * through the fill that TakeDamage() writes. failed() can run on many frames in a row; `flag`
 * holds its time stop and ad request to one occurrence until start() clears it.
 */
#include "game/survival/playerhealth.h"

#include "game/ads/adscallermanager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace tw {

void PlayerHealth::describe(ClassBuilder<PlayerHealth>& b) {
  b.field("startingHealth", &PlayerHealth::startingHealth)
      .field("currentHealth", &PlayerHealth::currentHealth)
      .field("healthSlider", &PlayerHealth::healthSlider)
      .field("ignoregunplane", &PlayerHealth::ignoregunplane)
      .field("flag", &PlayerHealth::flag)
      .field("ThirstObject", &PlayerHealth::ThirstObject)
      .field("HungerObject", &PlayerHealth::HungerObject)
      .field("Refillmsghealth", &PlayerHealth::Refillmsghealth)
      .field("refillmsghunger", &PlayerHealth::refillmsghunger)
      .field("refillmsgthirst", &PlayerHealth::refillmsgthirst)
      .field("whenFailed", &PlayerHealth::whenFailed)
      .field("failedob", &PlayerHealth::failedob)
      .classField("player", &PlayerHealth::player)
      .classField("startloss", &PlayerHealth::startloss, 0)
      .method("TakeDamage", &PlayerHealth::TakeDamage)
      .method("failed", &PlayerHealth::failed);
}

void PlayerHealth::awake() {
  // The comparison is negated so that a NaN is refused as well; `startingHealth <= 0` would let it
  // through.
  if (!(startingHealth > 0.0f))
    gameObject().scene().refuse(gameObject(), "startingHealth",
                                "is " + FieldValue::ofNumber(startingHealth).str() +
                                    "; it must be above 0, since the health gauge shows currentHealth / startingHealth");
}

void PlayerHealth::start() {
  // A restart reloads the scene with time stopped by the failure; this is what starts it again.
  Time::setTimeScale(1.0f);
  flag = 0;
  setActive(Refillmsghealth.object(), false);
  setActive(refillmsghunger.object(), false);
  setActive(refillmsgthirst.object(), false);
  startloss = 0;
  currentHealth = startingHealth;
  if (!player) player = this;
  else gameObject().scene().destroy(gameObject());
  setActive(failedob, false);
}

void PlayerHealth::update() {
  if (startloss == 0) {
    // Scaled by the frame's time, so the frame rate does not matter: from full, the warning level
    // is reached after about 800 s (1.0 - 800 * 0.001 = 0.2).
    const float drain = kDrainPerSecond * Time::deltaTime();
    if (ThirstObject) ThirstObject->fillAmount = ThirstObject->fillAmount - drain;
    if (HungerObject) HungerObject->fillAmount = HungerObject->fillAmount - drain;
  }
  check(HungerObject, refillmsghunger);
  check(ThirstObject, refillmsgthirst);
  check(healthSlider, Refillmsghealth);
  ignoreGunPlane();
}

void PlayerHealth::check(const Ref<Image>& gauge, const Ref<Text>& label) {
  if (!gauge) return;
  const float fill = gauge->fillAmount;
  if (fill < kWarnBelow && fill > kFailBelow) setActive(label.object(), true);
  else if (fill < kFailBelow) failed();
  else setActive(label.object(), false);
}

void PlayerHealth::ignoreGunPlane() {
  GameObject* plane = ignoregunplane.get();
  Collider* own = gameObject().get<Collider>();
  Collider* other = plane ? plane->get<Collider>() : nullptr;
  // Asked for again each frame, and skipped while either object lacks a collider.
  if (own && other) own->ignoreCollision(*other);
}

void PlayerHealth::TakeDamage(float amount) {
  // With 100 starting health, 85 points of damage leave 15 and a fill of 0.15, so the next check()
  // shows the warning.
  currentHealth -= amount;
  if (healthSlider) healthSlider->fillAmount = currentHealth / startingHealth;
}

void PlayerHealth::failed() {
  for (ObjectRef o : whenFailed) setActive(o, false);
  setActive(failedob, true);
  if (flag == 0) {
    Time::setTimeScale(0.0f);
    if (AdsCallerManager* ads = AdsCallerManager::Instance()) ads->LevelFailedAdCall();
    flag = 1;
  }
}

}  // namespace tw
