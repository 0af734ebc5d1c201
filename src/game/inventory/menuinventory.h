#pragma once
// The inventory panel of the game screen. Every frame it shows the thirteen
// resource counters and the recipe progress from the store, and makes the
// hammer and spear buttons usable only while the tool is owned and no hook
// is out. Its handlers craft a hammer or a spear, convert low-grade material
// into wood or grass, and consume a water bottle, a food pack or a medical
// kit on the player's vitals. Once per saved game, after 60 s of play, it
// shows the hammer hint.
//
// A click does its work at once (keys written, sound started); what the
// player sees follows by delayed calls 2 s apart: loading object, then the
// result with a particle burst, then nothing. A click short of its inputs
// shows the not-enough panel for 2 s, logs one line and vibrates once.
//
// The same panel carries the game screen's pause, resume, next, restart and
// back-to-menu handlers.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/device/preference_store.h"
#include "platform/media/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tw {

class MenuInventory : public Behaviour<MenuInventory> {
 public:
  static constexpr const char* kClassName = "MenuInventory";
  static void describe(ClassBuilder<MenuInventory>& b);

  static constexpr float kStepSeconds = 2.0f;  // between a click, its result and the result going
  static constexpr float kHintAfter = 60.0f;   // seconds of play before the hammer hint
  static constexpr std::size_t kCounterCount = 24;  // labels that show a count

  // An Animofinventorybtn without an animator refuses the scene.
  void awake() override;
  void start() override;
  void update() override;

  // ---- crafting and conversion ----
  void Hammarcraft();
  void Spearcraft();
  void WoodConvert();
  void GrassConvert();
  // ---- consumption ----
  void UseofWaterbottle();
  void Useoffoodpack();
  void Useofhealthkit();
  // ---- the drain of thirst and hunger ----
  void StopTimeWhenrefill();
  void StartTimeWhenrefill();
  // ---- pause and scene flow ----
  void Pausebutton();
  void resumebutton();
  void Nextbutton();
  void Restart();
  void Menubutton();

  // ---- fields, in declaration order ----
  Ref<ParticleSystem> craftparticle;
  Ref<Text> BarrelValues, ClothValues, WaterBottleValues, MetalValues, SeaFoodValues, GrassValues, LeavesValues,
      MedicValues, CratesValues, WoodValues, OilcaneValues, BushesValues, WoodplankValues;
  Ref<Text> GrassValueneedinSpearCraft, WoodValueneedinSpearCraft, metalValueneedinSpearCraft;
  Ref<Text> GrassValueneedinHammarCraft, WoodValueneedinHammarCraft, metalValueneedinHammarCraft;
  Ref<Text> BushesValuesinconversion, LeavesValuesinconverion, WoodplankValuesinconversion, CratesValuesinconversion,
      BarrelValuesinconversion;
  ObjectRef notenoughobjects;
  ObjectRef converiondone;
  ObjectRef craftdone;
  ObjectRef LoadingObjectConvert, LoadingObjectCraft, LoadingObjectUse;
  Ref<Button> HammarWorking, SpearWorking;
  Ref<Text> CraftMessageDisplay, ConvertMessageDisplay;
  AudioClip btnsound, equipsound, usesound;
  Ref<Text> ConsumeMessageDisplay;
  ObjectRef Hammarcrafttutorial;
  ObjectRef HammarActiveinInventory;
  std::vector<ObjectRef> elseallInventory;
  ObjectRef Animofinventorybtn;

 private:
  float timer = 0.0f;

  // What the panel shows of the store, taken again only after the store changed.
  struct Shown {
    char text[24];
    std::uint8_t size;
  };
  void takeCounts();
  StoreWatch storeWatch_;
  std::array<Shown, kCounterCount> shown_{};
  bool hammerOwned_ = false, spearOwned_ = false, hintDone_ = false;
  bool countsTaken_ = false;        // taken since the labels were last shown
  unsigned long labelChanges_ = 0;  // Text::changes() after the labels were last shown

  // ---- delayed-call targets ----
  void off();
  void loadingshowcraft();
  void loadingshowconversion();
  void offCosumemsgthirst();
  void offCosumemsghunger();
  void offCosumemhealth();
  void ofmsg();
  void menu();

  struct Recipe;
  struct Consumable;
  void make(const Recipe& recipe);
  void consume(const Consumable& item);
  void showConsumeMessage(const char* text);
  void notEnough();
  void hammerHint();
  void play(const AudioClip& clip);
};

}  // namespace tw
