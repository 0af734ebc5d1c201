#include "game/inventory/menuinventory.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "game/ads/adscallermanager.h"
#include "game/flow/internetconnection.h"
#include "game/hook/instantiatehook.h"
#include "game/state/state_keys.h"
#include "game/survival/playerhealth.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/media/animation_player.h"

namespace tw {

using M = MenuInventory;

namespace {

void setText(const Ref<Text>& label, std::string text) {
  if (Text* t = label.get()) t->show(std::move(text));
}

struct Counter {
  Ref<Text> M::*label;
  const char* key;
  const char* suffix;  // fixed text after the number: it does not follow the recipe amounts
};

constexpr Counter kCounters[] = {
    {&M::BarrelValues, "barrels", ""},
    {&M::ClothValues, "cloth", ""},
    {&M::WaterBottleValues, "bottle", ""},
    {&M::MetalValues, "metal", ""},
    {&M::SeaFoodValues, "food", ""},
    {&M::GrassValues, "grass", ""},
    {&M::LeavesValues, "leaves", ""},
    {&M::MedicValues, "medic", ""},
    {&M::CratesValues, "crates", ""},
    {&M::WoodValues, "wood", ""},
    {&M::OilcaneValues, "oil", ""},
    {&M::BushesValues, "bush", ""},
    {&M::WoodplankValues, "plank", ""},
    {&M::GrassValueneedinSpearCraft, "grass", "/5"},
    {&M::WoodValueneedinSpearCraft, "wood", "/5"},
    {&M::metalValueneedinSpearCraft, "metal", "/5"},
    {&M::GrassValueneedinHammarCraft, "grass", "/2"},
    {&M::WoodValueneedinHammarCraft, "wood", "/2"},
    {&M::metalValueneedinHammarCraft, "metal", "/2"},
    {&M::LeavesValuesinconverion, "leaves", "/5"},
    {&M::BushesValuesinconversion, "bush", "/5"},
    {&M::BarrelValuesinconversion, "barrels", "/3"},
    {&M::CratesValuesinconversion, "crates", "/3"},
    {&M::WoodplankValuesinconversion, "plank", "/3"},
};
static_assert(std::size(kCounters) == MenuInventory::kCounterCount);

}  // namespace

struct MenuInventory::Recipe {
  struct Input {
    const char* key;
    int amount;
  };
  std::array<Input, 3> inputs;
  int inputCount;
  const char* output;
  ObjectRef M::*indicator;  // shown at the click too; nullptr for none
  Ref<Text> M::*message;
  const char* text;
  ObjectRef M::*loading;
  const char* reveal;
};

struct MenuInventory::Consumable {
  const char* key;
  void (*effect)(PlayerHealth&);
  const char* messageCall;
  bool labelAtClick;  // the label shows from the click on, still with its old text
};

void MenuInventory::describe(ClassBuilder<MenuInventory>& b) {
  b.field("craftparticle", &M::craftparticle)
      .field("BarrelValues", &M::BarrelValues)
      .field("ClothValues", &M::ClothValues)
      .field("WaterBottleValues", &M::WaterBottleValues)
      .field("MetalValues", &M::MetalValues)
      .field("SeaFoodValues", &M::SeaFoodValues)
      .field("GrassValues", &M::GrassValues)
      .field("LeavesValues", &M::LeavesValues)
      .field("MedicValues", &M::MedicValues)
      .field("CratesValues", &M::CratesValues)
      .field("WoodValues", &M::WoodValues)
      .field("OilcaneValues", &M::OilcaneValues)
      .field("BushesValues", &M::BushesValues)
      .field("WoodplankValues", &M::WoodplankValues)
      .field("GrassValueneedinSpearCraft", &M::GrassValueneedinSpearCraft)
      .field("WoodValueneedinSpearCraft", &M::WoodValueneedinSpearCraft)
      .field("metalValueneedinSpearCraft", &M::metalValueneedinSpearCraft)
      .field("GrassValueneedinHammarCraft", &M::GrassValueneedinHammarCraft)
      .field("WoodValueneedinHammarCraft", &M::WoodValueneedinHammarCraft)
      .field("metalValueneedinHammarCraft", &M::metalValueneedinHammarCraft)
      .field("BushesValuesinconversion", &M::BushesValuesinconversion)
      .field("LeavesValuesinconverion", &M::LeavesValuesinconverion)
      .field("WoodplankValuesinconversion", &M::WoodplankValuesinconversion)
      .field("CratesValuesinconversion", &M::CratesValuesinconversion)
      .field("BarrelValuesinconversion", &M::BarrelValuesinconversion)
      .field("notenoughobjects", &M::notenoughobjects)
      .field("converiondone", &M::converiondone)
      .field("craftdone", &M::craftdone)
      .field("LoadingObjectConvert", &M::LoadingObjectConvert)
      .field("LoadingObjectCraft", &M::LoadingObjectCraft)
      .field("LoadingObjectUse", &M::LoadingObjectUse)
      .field("HammarWorking", &M::HammarWorking)
      .field("SpearWorking", &M::SpearWorking)
      .field("CraftMessageDisplay", &M::CraftMessageDisplay)
      .field("ConvertMessageDisplay", &M::ConvertMessageDisplay)
      .field("btnsound", &M::btnsound)
      .field("equipsound", &M::equipsound)
      .field("usesound", &M::usesound)
      .field("ConsumeMessageDisplay", &M::ConsumeMessageDisplay)
      .field("Hammarcrafttutorial", &M::Hammarcrafttutorial)
      .field("HammarActiveinInventory", &M::HammarActiveinInventory)
      .field("elseallInventory", &M::elseallInventory)
      .field("Animofinventorybtn", &M::Animofinventorybtn)
      .field("timer", &M::timer)
      .method("Hammarcraft", &M::Hammarcraft)
      .method("Spearcraft", &M::Spearcraft)
      .method("WoodConvert", &M::WoodConvert)
      .method("GrassConvert", &M::GrassConvert)
      .method("UseofWaterbottle", &M::UseofWaterbottle)
      .method("Useoffoodpack", &M::Useoffoodpack)
      .method("Useofhealthkit", &M::Useofhealthkit)
      .method("StopTimeWhenrefill", &M::StopTimeWhenrefill)
      .method("StartTimeWhenrefill", &M::StartTimeWhenrefill)
      .method("Pausebutton", &M::Pausebutton)
      .method("resumebutton", &M::resumebutton)
      .method("Nextbutton", &M::Nextbutton)
      .method("Restart", &M::Restart)
      .method("Menubutton", &M::Menubutton)
      .method("off", &M::off)
      .method("loadingshowcraft", &M::loadingshowcraft)
      .method("loadingshowconversion", &M::loadingshowconversion)
      .method("offCosumemsgthirst", &M::offCosumemsgthirst)
      .method("offCosumemsghunger", &M::offCosumemsghunger)
      .method("offCosumemhealth", &M::offCosumemhealth)
      .method("ofmsg", &M::ofmsg)
      .method("menu", &M::menu);
}

// References left unset are skipped where they are used; one set to the wrong
// kind of object is a content error.
void MenuInventory::awake() {
  if (GameObject* button = Animofinventorybtn.get(); button && !button->get<AnimationPlayer>())
    gameObject().scene().refuse(gameObject(), "Animofinventorybtn", "carries no animator for the hint");
}

void MenuInventory::start() {
  for (ObjectRef o : {notenoughobjects, converiondone, craftdone, LoadingObjectConvert, LoadingObjectCraft,
                      LoadingObjectUse, ConsumeMessageDisplay.object(), CraftMessageDisplay.object(),
                      ConvertMessageDisplay.object(), HammarActiveinInventory})
    setActive(o, false);
}

// Also while time is stopped: the counters and buttons stay current on the pause screen.
void MenuInventory::update() {
  if (storeWatch_.changed()) takeCounts();
  hammerHint();
  if (storeWatch_.changed()) takeCounts();  // the hint was written
  // The labels are looked at only when the counts were taken again or some
  // label changed since they were last shown (a text written over shows the count again).
  if (countsTaken_ || Text::changes() != labelChanges_) {
    for (std::size_t i = 0; i < kCounterCount; ++i)
      if (Text* label = (this->*kCounters[i].label).get()) label->show(std::string_view(shown_[i].text, shown_[i].size));
    countsTaken_ = false;
    labelChanges_ = Text::changes();
  }
  const bool hookOut = InstantiateHook::Fire;
  if (Button* b = HammarWorking.get()) b->interactable = hammerOwned_ && !hookOut;
  if (Button* b = SpearWorking.get()) b->interactable = spearOwned_ && !hookOut;
}

// The labels' texts and the store's flags, read only when the store changed.
void MenuInventory::takeCounts() {
  for (std::size_t i = 0; i < kCounterCount; ++i) {
    const Counter& c = kCounters[i];
    Shown& shown = shown_[i];
    char* end = std::to_chars(shown.text, shown.text + 12, PreferenceStore::readCurrent(c.key)).ptr;
    const std::size_t suffix = std::strlen(c.suffix);
    std::memcpy(end, c.suffix, suffix);
    shown.size = static_cast<std::uint8_t>(end - shown.text + static_cast<std::ptrdiff_t>(suffix));
  }
  countsTaken_ = true;
  hammerOwned_ = PreferenceStore::readCurrent(keys::kHammar) >= 1;
  spearOwned_ = PreferenceStore::readCurrent(keys::kSpear) >= 1;
  hintDone_ = PreferenceStore::readCurrent(keys::kHammart) == 1;
}

// The hint counts scaled play time from the panel's creation and fires once
// per saved game. From the next frame on the button's animator is switched
// off again every frame, so it runs for exactly the frame of the hint.
void MenuInventory::hammerHint() {
  GameObject* button = Animofinventorybtn.get();
  AnimationPlayer* animator = button ? button->get<AnimationPlayer>() : nullptr;
  if (hintDone_) {
    if (animator) animator->setEnabled(false);
    return;
  }
  timer += Time::deltaTime();
  if (!(timer > kHintAfter)) return;
  if (animator) animator->setEnabled(true);
  setActive(Hammarcrafttutorial, true);
  setActive(HammarActiveinInventory, true);
  for (ObjectRef o : elseallInventory) setActive(o, false);
  PreferenceStore::writeCurrent(keys::kHammart, 1);
}

// ---- crafting and conversion ----

// Inputs are tested and deducted in the listed order. The hammer and the wood
// show their done indicator at the click as well as at the reveal.
void MenuInventory::Hammarcraft() {
  static const Recipe hammer{{{{"metal", 2}, {"wood", 2}, {"grass", 2}}}, 3,
                             keys::kHammar,           &M::craftdone,
                             &M::CraftMessageDisplay, "Hammar is ready for use",
                             &M::LoadingObjectCraft,  "loadingshowcraft"};
  make(hammer);
}

void MenuInventory::Spearcraft() {
  static const Recipe spear{{{{"metal", 5}, {"wood", 5}, {"grass", 5}}}, 3,
                            keys::kSpear,            nullptr,
                            &M::CraftMessageDisplay, "Spear is ready for use",
                            &M::LoadingObjectCraft,  "loadingshowcraft"};
  make(spear);
}

void MenuInventory::WoodConvert() {
  static const Recipe wood{{{{"crates", 3}, {"plank", 3}, {"barrels", 3}}}, 3,
                           "wood",                    &M::converiondone,
                           &M::ConvertMessageDisplay, "Wood +1",
                           &M::LoadingObjectConvert,  "loadingshowconversion"};
  make(wood);
}

void MenuInventory::GrassConvert() {
  static const Recipe grass{{{{"bush", 5}, {"leaves", 5}, {nullptr, 0}}}, 2,
                            "grass",                   nullptr,
                            &M::ConvertMessageDisplay, "Grass +1",
                            &M::LoadingObjectConvert,  "loadingshowconversion"};
  make(grass);
}

void MenuInventory::make(const Recipe& r) {
  for (int i = 0; i < r.inputCount; ++i)
    if (PreferenceStore::readCurrent(r.inputs[i].key) < r.inputs[i].amount) return notEnough();
  for (int i = 0; i < r.inputCount; ++i)
    PreferenceStore::addCurrent(r.inputs[i].key, -r.inputs[i].amount);
  PreferenceStore::addCurrent(r.output, 1);
  if (r.indicator) setActive(this->*r.indicator, true);
  setText(this->*r.message, r.text);
  setActive(this->*r.loading, true);
  invoke(r.reveal, kStepSeconds);
  play(equipsound);
}

void MenuInventory::loadingshowcraft() {
  if (craftparticle) craftparticle->play();
  setActive(CraftMessageDisplay.object(), true);
  setActive(craftdone, true);
  setActive(LoadingObjectCraft, false);
  invoke("off", kStepSeconds);
}

void MenuInventory::loadingshowconversion() {
  if (craftparticle) craftparticle->play();
  setActive(converiondone, true);
  setActive(LoadingObjectConvert, false);
  setActive(ConvertMessageDisplay.object(), true);
  invoke("off", kStepSeconds);
}

// Hides every craft and conversion result at once, whichever click scheduled it.
void MenuInventory::off() {
  for (ObjectRef o : {notenoughobjects, converiondone, craftdone, CraftMessageDisplay.object(),
                      ConvertMessageDisplay.object()})
    setActive(o, false);
}

// The refusal of every recipe and consumable; nothing but the panel changes.
void MenuInventory::notEnough() {
  setActive(notenoughobjects, true);
  Log::info("Not Enough Resources");
  Device::current().vibrate();
  invoke("off", kStepSeconds);
}

// ---- consumption ----

// The bottle's label shows from the click on, still with its old text.
void MenuInventory::UseofWaterbottle() {
  static const Consumable bottle{
      "bottle", [](PlayerHealth& h) { if (h.ThirstObject) h.ThirstObject->fillAmount = 1.0f; }, "offCosumemsgthirst",
      true};
  consume(bottle);
}

void MenuInventory::Useoffoodpack() {
  static const Consumable food{
      "food", [](PlayerHealth& h) { if (h.HungerObject) h.HungerObject->fillAmount = 1.0f; }, "offCosumemsghunger",
      false};
  consume(food);
}

// The constant 100, not startingHealth; the gauge shows it at the next damage call.
void MenuInventory::Useofhealthkit() {
  static const Consumable kit{"medic", [](PlayerHealth& h) { h.currentHealth = 100.0f; }, "offCosumemhealth", false};
  consume(kit);
}

void MenuInventory::consume(const Consumable& item) {
  if (PreferenceStore::readCurrent(item.key) < 1) return notEnough();
  // Without vitals in the scene there is nothing to refill: nothing is spent or shown.
  PlayerHealth* vitals = gameObject().scene().findComponent<PlayerHealth>();
  if (!vitals) return;
  item.effect(*vitals);
  PreferenceStore::addCurrent(item.key, -1);
  if (item.labelAtClick) setActive(ConsumeMessageDisplay.object(), true);
  setActive(LoadingObjectUse, true);
  invoke(item.messageCall, kStepSeconds);
  play(usesound);
}

void MenuInventory::offCosumemsgthirst() { showConsumeMessage("Thirst Refill !"); }
void MenuInventory::offCosumemsghunger() { showConsumeMessage("Hunger Refill "); }
void MenuInventory::offCosumemhealth() { showConsumeMessage("Health Refill !"); }

void MenuInventory::showConsumeMessage(const char* text) {
  if (craftparticle) craftparticle->play();
  setActive(ConsumeMessageDisplay.object(), true);
  setText(ConsumeMessageDisplay, text);
  setActive(LoadingObjectUse, false);
  invoke("ofmsg", kStepSeconds);
}

void MenuInventory::ofmsg() { setActive(ConsumeMessageDisplay.object(), false); }

// ---- the drain of thirst and hunger ----

void MenuInventory::StopTimeWhenrefill() { PlayerHealth::startloss = 1; }
void MenuInventory::StartTimeWhenrefill() { PlayerHealth::startloss = 0; }

// ---- pause and scene flow ----

void MenuInventory::Pausebutton() {
  Time::setTimeScale(0.0f);
  play(btnsound);
  if (AdsCallerManager* ads = AdsCallerManager::Instance()) ads->PauseAdCall();
}

void MenuInventory::resumebutton() {
  Time::setTimeScale(1.0f);
  play(btnsound);
}

void MenuInventory::Nextbutton() {
  Time::setTimeScale(1.0f);
  play(btnsound);
}

// The reloaded scene's vitals start time again; this leaves the time scale alone.
void MenuInventory::Restart() {
  Engine& engine = Engine::current();
  engine.loadScene(engine.activeSceneIndex());
  play(btnsound);
}

// Time runs first, so the 3 s wait passes even from a paused game.
void MenuInventory::Menubutton() {
  Time::setTimeScale(1.0f);
  invoke("menu", 3.0f);
  InternetConnection::loadnotagain = 1;
  play(btnsound);
}

void MenuInventory::menu() { Engine::current().loadScene(0); }

void MenuInventory::play(const AudioClip& clip) {
  if (auto* audio = gameObject().get<AudioSource>()) audio->playOneShot(clip);
}

}  // namespace tw
