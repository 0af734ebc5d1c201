#pragma once
// The player's vitals: health, thirst and hunger. Thirst and hunger live in
// their gauges' fill (no separate number) and drain with game time; health
// falls only through TakeDamage. A vital below 0.2 shows its warning label;
// one below 0.01 fails the run: the HUD of `whenFailed` goes, the failure
// panel comes, and (once per instance) time stops and the level-failed ad is
// asked for. Nothing leaves the failed state but a scene load.
//
// One instance per scene: the class-wide `player` is the live one, and a
// second instance destroys its own object as it starts. `startloss` other
// than 0 holds the drain (the inventory panel writes it).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tw {

class PlayerHealth : public Behaviour<PlayerHealth> {
 public:
  static constexpr const char* kClassName = "PlayerHealth";
  static void describe(ClassBuilder<PlayerHealth>& b);

  static constexpr float kDrainPerSecond = 0.001f;  // a full gauge empties in 1000 s
  static constexpr float kWarnBelow = 0.2f;
  static constexpr float kFailBelow = 0.01f;

  // A startingHealth of 0 or less refuses the scene: the health gauge divides
  // by it. Other references left unset are skipped where they are used.
  void awake() override;
  void start() override;
  void update() override;

  // Remove `amount` health points and show the result on the health gauge.
  void TakeDamage(float amount);

  float startingHealth = 100.0f;
  float currentHealth = 0.0f;
  Ref<Image> healthSlider;
  ObjectRef ignoregunplane;

 private:
  int flag = 0;

 public:
  Ref<Image> ThirstObject;
  Ref<Image> HungerObject;
  Ref<Text> Refillmsghealth;
  Ref<Text> refillmsghunger;
  Ref<Text> refillmsgthirst;
  std::vector<ObjectRef> whenFailed;
  ObjectRef failedob;

  static inline Ref<PlayerHealth> player;
  static inline int startloss = 0;

 private:
  void failed();
  // The warning or failure check of one vital.
  void check(const Ref<Image>& gauge, const Ref<Text>& label);
  void ignoreGunPlane();
};

}  // namespace tw
