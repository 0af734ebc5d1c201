// The inventory panel: counters, recipes, consumables, tool buttons, the
// hammer hint, the drain pause and the pause and scene-flow handlers.

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "game/ads/ad_world.h"
#include "game/flow/internetconnection.h"
#include "game/hook/instantiatehook.h"
#include "inventory_fixture.h"
#include "platform/core/time.h"

namespace tw::test {
namespace {

using Keys = std::map<std::string, int>;

// The whole inventory-relevant store at once, so "nothing changed" is one comparison.
Keys storeKeys(const PreferenceStore& store) {
  // A key that was never written reads as 0, so a missing key and a zero count compare equal here.
  // Quests and Hammart are not in the list, so a change to either goes unnoticed by this
  // comparison.
  Keys out;
  for (const char* k : {"barrels", "cloth", "bottle", "metal", "food", "grass", "leaves", "medic", "crates", "wood",
                        "oil", "bush", "plank", "Hammar", "Spear"})
    out[k] = store.getInt(k);
  return out;
}

// Writes just the keys given and leaves the others as they were, so a caller that needs a known
// store runs deleteAll first.
void setKeys(PreferenceStore& store, const Keys& keys) {
  for (const auto& [k, v] : keys) store.setInt(k, v);
}

// Whether the object itself is switched on (entries sit in the inventory window, closed in these tests).
bool shown(ObjectRef o) { return o && o->activeSelf(); }
// Goes through the label's object, so an unset label counts as not shown, as an unset object does.
bool shown(const Ref<Text>& label) { return shown(label.object()); }

class MenuInventoryTest : public InventoryTest {
 protected:
  // A running total over the whole log, so tests compare it with an earlier reading unless they
  // expect none at all.
  int refusals() { return log.count("Not Enough Resources"); }
};

TEST_F(MenuInventoryTest, CreationHidesTheIndicatorsMessagesAndTheHammerRecipe) {
  for (ObjectRef o : {inventory->notenoughobjects, inventory->converiondone, inventory->craftdone,
                      inventory->LoadingObjectConvert, inventory->LoadingObjectCraft, inventory->LoadingObjectUse,
                      inventory->ConsumeMessageDisplay.object(), inventory->CraftMessageDisplay.object(),
                      inventory->ConvertMessageDisplay.object(), inventory->HammarActiveinInventory})
    EXPECT_FALSE(shown(o)) << o->name();
  for (ObjectRef o : inventory->elseallInventory) EXPECT_TRUE(shown(o)) << o->name();
}

TEST_F(MenuInventoryTest, CountersShowEveryKeyAndProgressLabelsTheirFixedSuffix) {
  const std::pair<const char*, const char*> counters[] = {
      {"BarrelValues", "barrels"}, {"ClothValues", "cloth"},  {"WaterBottleValues", "bottle"},
      {"MetalValues", "metal"},    {"SeaFoodValues", "food"}, {"GrassValues", "grass"},
      {"LeavesValues", "leaves"},  {"MedicValues", "medic"},  {"CratesValues", "crates"},
      {"WoodValues", "wood"},      {"OilcaneValues", "oil"},  {"BushesValues", "bush"},
      {"WoodplankValues", "plank"}};
  int value = 11;
  // The counters get 11 to 23 in table order, all different, so a label reading the wrong key
  // fails. Wood is tenth and would be 20, but is then overwritten with 7.
  for (const auto& [field, key] : counters) store->setInt(key, value++);
  store->setInt("wood", 7);
  frames(1);
  const ClassInfo& info = MenuInventory::classInfo();
  value = 11;
  for (const auto& [field, key] : counters) {
    // The running value still steps past wood, which keeps the rows after it in line: oil, next in
    // the table, expects 21.
    const int expected = std::string(key) == "wood" ? 7 : value;
    EXPECT_EQ(info.field(field)->read(inventory).str(), std::to_string(expected)) << field;
    ++value;
  }
  // The number before the slash is the plain count, not capped at the amount needed: grass at 16
  // reads 16/5 for the spear and 16/2 for the hammer.
  const std::pair<const char*, const char*> progress[] = {
      {"GrassValueneedinSpearCraft", "16/5"}, {"WoodValueneedinSpearCraft", "7/5"},
      {"metalValueneedinSpearCraft", "14/5"}, {"GrassValueneedinHammarCraft", "16/2"},
      {"WoodValueneedinHammarCraft", "7/2"},  {"metalValueneedinHammarCraft", "14/2"},
      {"LeavesValuesinconverion", "17/5"},    {"BushesValuesinconversion", "22/5"},
      {"BarrelValuesinconversion", "11/3"},   {"CratesValuesinconversion", "19/3"},
      {"WoodplankValuesinconversion", "23/3"}};
  for (const auto& [field, text] : progress) EXPECT_EQ(info.field(field)->read(inventory).str(), text) << field;

  // Rewritten every frame, also while time is stopped.
  engine.setTimeScale(0.0f);
  store->setInt("wood", 0);
  frames(1);
  EXPECT_EQ(inventory->WoodValues->text(), "0");
  EXPECT_EQ(inventory->WoodValueneedinHammarCraft->text(), "0/2");
  // A label written over shows its count again at the next frame, the store unchanged.
  inventory->WoodValues->show("written over");
  frames(1);
  EXPECT_EQ(inventory->WoodValues->text(), "0");
  // With the keys gone, the labels must fall back to 0 rather than keep the last count they
  // showed.
  store->deleteAll();
  frames(1);
  EXPECT_EQ(inventory->MetalValues->text(), "0");
}

// One craft or conversion and what it should leave behind. The panel parts are held as pointers to
// members because the table exists before any panel does; the test applies them to its own panel.
struct RecipeCase {
  const char* handler;
  Keys inputs;  // at exactly their amounts
  const char* output;
  ObjectRef MenuInventory::*done;
  // Whether the result object is already on at the click. The hammer and wood recipes switch it on
  // at once, the spear and grass ones with the message two seconds later.
  bool doneAtClick;
  Ref<Text> MenuInventory::*message;
  const char* text;
  ObjectRef MenuInventory::*loading;
};

const RecipeCase kRecipes[] = {
    {"Hammarcraft", {{"metal", 2}, {"wood", 2}, {"grass", 2}}, "Hammar", &MenuInventory::craftdone, true,
     &MenuInventory::CraftMessageDisplay, "Hammar is ready for use", &MenuInventory::LoadingObjectCraft},
    {"Spearcraft", {{"metal", 5}, {"wood", 5}, {"grass", 5}}, "Spear", &MenuInventory::craftdone, false,
     &MenuInventory::CraftMessageDisplay, "Spear is ready for use", &MenuInventory::LoadingObjectCraft},
    {"WoodConvert", {{"crates", 3}, {"plank", 3}, {"barrels", 3}}, "wood", &MenuInventory::converiondone, true,
     &MenuInventory::ConvertMessageDisplay, "Wood +1", &MenuInventory::LoadingObjectConvert},
    {"GrassConvert", {{"bush", 5}, {"leaves", 5}}, "grass", &MenuInventory::converiondone, false,
     &MenuInventory::ConvertMessageDisplay, "Grass +1", &MenuInventory::LoadingObjectConvert},
};

// Click, loading object for 2 s, result with a burst for 2 s, nothing at 4 s.
TEST_F(MenuInventoryTest, EachRecipeAtExactlyItsAmountsLeavesZeroAndShowsItsResultInSteps) {
  // All recipes run on the same panel one after another, so each must end with its indicators
  // hidden again, or the next one's checks at the click fail.
  for (const RecipeCase& c : kRecipes) {
    SCOPED_TRACE(c.handler);
    store->deleteAll();
    setKeys(*store, c.inputs);
    // Starting from 4 and expecting 5 shows that the recipe adds one to what is owned instead of
    // writing 1. No recipe's output is among its own inputs, so this does not disturb the exact
    // amounts.
    store->setInt(c.output, 4);
    const int sounds = audio().playCount("equipsound");
    const int burstsBefore = bursts();
    ObjectRef done = inventory->*c.done;
    const Ref<Text>& message = inventory->*c.message;
    ObjectRef loading = inventory->*c.loading;

    ASSERT_TRUE(inventory->callMethod(c.handler));
    // Taken after the click and compared again at the end: the timed steps may change what is on
    // screen, but must not write to the store a second time.
    Keys expected = storeKeys(*store);
    for (const auto& [k, v] : c.inputs) EXPECT_EQ(store->getInt(k), 0) << k;
    EXPECT_EQ(store->getInt(c.output), 5);
    EXPECT_EQ(audio().playCount("equipsound"), sounds + 1);
    EXPECT_EQ(message->text(), c.text);
    // The waits add up from the click: 0 and 1.9 s here, then 2.1, 3.9 and 4.1 s below. Each pair
    // of checks sits just either side of a change due at 2 or 4 s.
    for (double wait : {0.0, 1.9}) {
      seconds(wait);
      EXPECT_TRUE(shown(loading));
      EXPECT_EQ(shown(done), c.doneAtClick);
      EXPECT_FALSE(shown(message)) << "the label is written, not shown, at the click";
      EXPECT_EQ(bursts(), burstsBefore);
    }
    seconds(0.2);
    EXPECT_FALSE(shown(loading));
    EXPECT_TRUE(shown(done));
    EXPECT_TRUE(shown(message));
    EXPECT_EQ(bursts(), burstsBefore + 1);
    seconds(1.8);
    EXPECT_TRUE(shown(message));
    seconds(0.2);
    EXPECT_FALSE(shown(done));
    EXPECT_FALSE(shown(message));
    EXPECT_FALSE(shown(loading));
    EXPECT_EQ(storeKeys(*store), expected);
    EXPECT_FALSE(shown(inventory->notenoughobjects));
    EXPECT_EQ(refusals(), 0);
  }
}

struct ConsumableCase {
  const char* handler;
  const char* key;
  const char* text;
  // Whether the message label is on from the click, still with its old text. This holds for the
  // bottle alone.
  bool labelAtClick;
};

// Food first, so the bottle's label shows the last consumption message at its click.
const ConsumableCase kConsumables[] = {
    {"Useoffoodpack", "food", "Hunger Refill ", false},
    {"UseofWaterbottle", "bottle", "Thirst Refill !", true},
    {"Useofhealthkit", "medic", "Health Refill !", false},
};

TEST_F(MenuInventoryTest, EachConsumableRefillsItsVitalAndShowsItsMessageInSteps) {
  // Stops the thirst and hunger drain, so the gauges change through the consumable alone while the
  // seconds below pass.
  PlayerHealth::startloss = 1;
  // The label keeps its last text while hidden. Carrying that text from row to row lets the
  // bottle's check expect "Hunger Refill " at its click, left there by the food pack.
  std::string previous = inventory->ConsumeMessageDisplay->text();
  for (const ConsumableCase& c : kConsumables) {
    SCOPED_TRACE(c.handler);
    vitals->ThirstObject->fillAmount = 0.3f;
    vitals->HungerObject->fillAmount = 0.3f;
    // Brings health to exactly 40 whatever it was before. When it is 40 already this is a damage
    // of 0, which still rewrites the gauge to 0.4.
    vitals->TakeDamage(vitals->currentHealth - 40.0f);
    store->setInt(c.key, 1);
    const int sounds = audio().playCount("usesound");
    const int burstsBefore = bursts();

    ASSERT_TRUE(inventory->callMethod(c.handler));
    EXPECT_EQ(store->getInt(c.key), 0);
    const std::string k = c.key;
    EXPECT_FLOAT_EQ(vitals->ThirstObject->fillAmount, k == "bottle" ? 1.0f : 0.3f);
    EXPECT_FLOAT_EQ(vitals->HungerObject->fillAmount, k == "food" ? 1.0f : 0.3f);
    EXPECT_FLOAT_EQ(vitals->currentHealth, k == "medic" ? 100.0f : 40.0f);
    EXPECT_FLOAT_EQ(vitals->healthSlider->fillAmount, 0.4f) << "the kit leaves the gauge to the next damage";
    EXPECT_EQ(audio().playCount("usesound"), sounds + 1);
    for (double wait : {0.0, 1.9}) {
      seconds(wait);
      EXPECT_TRUE(shown(inventory->LoadingObjectUse));
      EXPECT_EQ(shown(inventory->ConsumeMessageDisplay), c.labelAtClick);
      EXPECT_EQ(inventory->ConsumeMessageDisplay->text(), previous) << "the old text until the message call";
    }
    seconds(0.2);
    EXPECT_FALSE(shown(inventory->LoadingObjectUse));
    EXPECT_TRUE(shown(inventory->ConsumeMessageDisplay));
    EXPECT_EQ(inventory->ConsumeMessageDisplay->text(), c.text);
    EXPECT_EQ(bursts(), burstsBefore + 1);
    seconds(2.0);
    EXPECT_FALSE(shown(inventory->ConsumeMessageDisplay));
    previous = c.text;
  }
  EXPECT_EQ(refusals(), 0);
}

// Every recipe with each input one short, and every consumable at 0: nothing
// but the not-enough panel, one log line and one vibration.
TEST_F(MenuInventoryTest, OneInputShortDeductsNothingAndShowsThePanelForTwoSeconds) {
  // A handler with the counts it finds in the store; in each case these are too few for it.
  struct Short {
    std::string handler;
    Keys keys;
  };
  std::vector<Short> cases;
  for (const RecipeCase& c : kRecipes)
    for (const auto& [shortKey, amount] : c.inputs) {
      // Starts from the full amounts and lowers one key, so the hammer gives three cases, the
      // first with grass 1, metal 2 and wood 2. The four recipes make 11 cases, and the
      // consumables below bring the total to 15.
      Keys keys = c.inputs;
      keys[shortKey] = amount - 1;
      cases.push_back({c.handler, keys});
    }
  for (const ConsumableCase& c : kConsumables) cases.push_back({c.handler, {{c.key, 0}}});
  // A count below zero must be refused just like zero, not only a count equal to 0.
  cases.push_back({"Useofhealthkit", {{"medic", -3}}});

  PlayerHealth::startloss = 1;
  vitals->ThirstObject->fillAmount = 0.5f;
  for (const Short& c : cases) {
    SCOPED_TRACE(c.handler + " with " + std::to_string(c.keys.begin()->second) + " " + c.keys.begin()->first);
    store->deleteAll();
    setKeys(*store, c.keys);
    const Keys before = storeKeys(*store);
    // Counts all sounds played, whatever their name, so a refusal that plays any clip is caught.
    const int lines = refusals(), shakes = vibrations(), sounds = static_cast<int>(audio().played().size());
    const float health = vitals->currentHealth;

    ASSERT_TRUE(inventory->callMethod(c.handler));
    EXPECT_EQ(storeKeys(*store), before);
    EXPECT_TRUE(shown(inventory->notenoughobjects));
    EXPECT_EQ(refusals(), lines + 1);
    EXPECT_EQ(log.lines().back().text, "device: vibrate") << "the vibration comes after the log line";
    EXPECT_EQ(vibrations(), shakes + 1);
    EXPECT_EQ(static_cast<int>(audio().played().size()), sounds);
    EXPECT_FLOAT_EQ(vitals->ThirstObject->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(vitals->currentHealth, health);
    for (ObjectRef o : {inventory->LoadingObjectConvert, inventory->LoadingObjectCraft, inventory->LoadingObjectUse,
                        inventory->craftdone, inventory->converiondone})
      EXPECT_FALSE(shown(o)) << o->name();
    // The panel must be gone by 2.1 s, which also gives the next case a hidden panel to start
    // from.
    seconds(1.9);
    EXPECT_TRUE(shown(inventory->notenoughobjects));
    seconds(0.2);
    EXPECT_FALSE(shown(inventory->notenoughobjects));
  }
  // The running count accepts a line that merely contains the words. This pass wants the whole
  // text at Info level, once per case.
  int exact = 0;
  for (const LogLine& l : log.lines()) exact += l.text == "Not Enough Resources" && l.level == LogLevel::Info;
  EXPECT_EQ(exact, static_cast<int>(cases.size()));
}

TEST_F(MenuInventoryTest, AConsumableWithoutVitalsInTheSceneSpendsAndShowsNothing) {
  // The fixture's vitals pointer must not be used after this.
  scene().destroy(vitals->gameObject());
  frames(1);
  for (const ConsumableCase& c : kConsumables) {
    SCOPED_TRACE(c.handler);
    // Two in stock, so the count test passes and the missing vitals alone stop the action. It ends
    // silently: nothing is spent, and there is no panel, sound or vibration.
    store->setInt(c.key, 2);
    ASSERT_TRUE(inventory->callMethod(c.handler));
    EXPECT_EQ(store->getInt(c.key), 2);
    EXPECT_FALSE(shown(inventory->LoadingObjectUse));
    EXPECT_FALSE(shown(inventory->ConsumeMessageDisplay));
    // Longer than the two seconds after which a message would appear, so one scheduled at the
    // click would be seen.
    seconds(2.5);
    EXPECT_FALSE(shown(inventory->ConsumeMessageDisplay));
  }
  EXPECT_TRUE(audio().played().empty());
  EXPECT_EQ(vibrations(), 0);

  // None left is refused as always: the count is tested before the vitals are looked for.
  store->setInt("food", 0);
  inventory->Useoffoodpack();
  EXPECT_TRUE(shown(inventory->notenoughobjects));
  EXPECT_EQ(vibrations(), 1);
}

// The kit writes 100 whatever full health is; the gauge shows 100 / startingHealth at the next damage call.
TEST_F(MenuInventoryTest, AHealthKitWritesOneHundredWhateverTheStartingHealth) {
  struct Case {
    float startingHealth;
    float gauge;
  };
  // After the kit, 100 of 200 gives 0.5 and 100 of 400 gives 0.25. For a starting health of 80 the
  // ratio is 1.25, and the gauge stops at 1.
  for (const Case& c : {Case{80.0f, 1.0f}, Case{200.0f, 0.5f}, Case{400.0f, 0.25f}}) {
    SCOPED_TRACE(c.startingHealth);
    // Scene 200 is registered anew for each starting health. The fixture's own panel and vitals
    // belong to the earlier scene, so the new ones are looked up after the load.
    engine.registerScene(200, "kit", [&](Scene& s) {
      buildVitals(s, c.startingHealth);
      buildInventory(s);
    });
    engine.loadScene(200);
    frames(2);
    PlayerHealth& health = *scene().findComponent<PlayerHealth>();
    MenuInventory& panel = *scene().findComponent<MenuInventory>();
    // Leaves a tenth of the starting health, 8, 20 or 40, so the kit has something to raise in
    // each case.
    health.TakeDamage(health.startingHealth * 0.9f);
    store->setInt("medic", 1);
    panel.Useofhealthkit();
    EXPECT_FLOAT_EQ(health.currentHealth, 100.0f);
    // Damage of 0 leaves health at 100 and only makes the gauge catch up with it.
    health.TakeDamage(0.0f);
    EXPECT_FLOAT_EQ(health.healthSlider->fillAmount, c.gauge);
  }
}

// The handler looks at the count and not at how full the gauge is, so a bottle drunk at full
// thirst is spent with no gain.
TEST_F(MenuInventoryTest, ABottleAtFullThirstIsStillConsumed) {
  store->setInt("bottle", 1);
  vitals->ThirstObject->fillAmount = 1.0f;
  inventory->UseofWaterbottle();
  EXPECT_EQ(store->getInt("bottle"), 0);
  EXPECT_FLOAT_EQ(vitals->ThirstObject->fillAmount, 1.0f);
}

// The first action's `off` hides every craft and conversion result, the second's too,
// and leaves a consumption message that is showing.
TEST_F(MenuInventoryTest, TwoActionsLessThanTwoSecondsApartShareTheFirstOff) {
  setKeys(*store, {{"metal", 2}, {"wood", 2}, {"grass", 2}, {"crates", 3}, {"plank", 3}, {"barrels", 3}});
  store->setInt("bottle", 1);
  // The times below count from this click. The hammer's result is due at 2 s and its hiding at 4
  // s; the wood conversion clicked at 1 s is due at 3 s and would stay until 5 s on its own.
  inventory->Hammarcraft();
  seconds(1.0);
  inventory->WoodConvert();
  inventory->UseofWaterbottle();  // its message shows from the click until 5 s
  seconds(2.1);  // 3.1 s: both results are up
  EXPECT_TRUE(shown(inventory->CraftMessageDisplay));
  EXPECT_TRUE(shown(inventory->ConvertMessageDisplay));
  seconds(1.0);  // 4.1 s: the hammer's off
  EXPECT_FALSE(shown(inventory->CraftMessageDisplay));
  EXPECT_FALSE(shown(inventory->ConvertMessageDisplay)) << "hidden a second early";
  EXPECT_FALSE(shown(inventory->converiondone));
  EXPECT_TRUE(shown(inventory->ConsumeMessageDisplay)) << "off leaves the consumption message alone";
  EXPECT_EQ(inventory->ConsumeMessageDisplay->text(), "Thirst Refill !");
}

// A count at the 32-bit maximum stays there: the made item, and the quest count (undefined behaviour before).
TEST_F(MenuInventoryTest, MakingAtTheLargestCountHoldsItThere) {
  // The three inputs are still deducted although the result has no room to grow: the recipe is not
  // refused at the limit.
  setKeys(*store, {{"wood", INT32_MAX}, {"crates", 3}, {"plank", 3}, {"barrels", 3}});
  inventory->WoodConvert();
  EXPECT_EQ(store->getInt("wood"), INT32_MAX);
  EXPECT_EQ(store->getInt("crates"), 0);
  store->setInt("Quests", INT32_MAX);
  // A static call that names no store. It works on the current one, which is the fixture's, as the
  // read below shows.
  PreferenceStore::addCurrent("Quests", 1);
  EXPECT_EQ(store->getInt("Quests"), INT32_MAX);
  store->setInt("metal", INT32_MIN);
  // The lower end holds in the same way: taking 5 from the smallest value stays there instead of
  // wrapping round to a large positive count.
  PreferenceStore::addCurrent("metal", -5);
  EXPECT_EQ(store->getInt("metal"), INT32_MIN);
}

TEST_F(MenuInventoryTest, AClickWhilePausedWritesAtOnceAndShowsOnlyOnceTimeHasRun) {
  setKeys(*store, {{"bush", 5}, {"leaves", 5}});
  engine.setTimeScale(0.0f);
  inventory->GrassConvert();
  EXPECT_EQ(store->getInt("grass"), 1);
  // Many times the two-second delay in frames, but none of it counts while the time scale is 0, so
  // the loading object stays on.
  frames(600);
  EXPECT_TRUE(shown(inventory->LoadingObjectConvert));
  EXPECT_FALSE(shown(inventory->ConvertMessageDisplay));
  engine.setTimeScale(1.0f);
  // The delay starts to run only now, so the full two seconds are still needed after the pause.
  seconds(2.1);
  EXPECT_TRUE(shown(inventory->ConvertMessageDisplay));
}

TEST_F(MenuInventoryTest, ToolButtonsAreUsableOnlyWhenOwnedAndNoHookIsOut) {
  struct Case {
    int hammers, spears;
    bool fire;
    bool hammerUsable, spearUsable;
  };
  // The rows run in order on one panel. The fourth repeats the second after a row with a hook out,
  // so it shows that the hammer button comes back once the flag drops. The last rows show that
  // owning several of both does not override the flag.
  const Case cases[] = {
      {0, 0, false, false, false}, {1, 0, false, true, false}, {1, 0, true, false, false},
      {1, 0, false, true, false},  {3, 2, false, true, true},  {3, 2, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hammers << " hammers, " << c.spears << " spears, fire " << c.fire);
    store->setInt("Hammar", c.hammers);
    store->setInt("Spear", c.spears);
    // The class-wide flag is set directly, so no hook has to be thrown. The buttons follow it at
    // the next frame.
    InstantiateHook::Fire = c.fire;
    frames(1);
    EXPECT_EQ(inventory->HammarWorking->interactable, c.hammerUsable);
    EXPECT_EQ(inventory->SpearWorking->interactable, c.spearUsable);
  }
}

TEST_F(MenuInventoryTest, DrainPauseHandlersHoldAndReleaseThirstAndHunger) {
  inventory->StopTimeWhenrefill();
  EXPECT_EQ(PlayerHealth::startloss, 1);
  const float held = vitals->ThirstObject->fillAmount;
  seconds(10.0);
  EXPECT_FLOAT_EQ(vitals->ThirstObject->fillAmount, held);
  inventory->StartTimeWhenrefill();
  EXPECT_EQ(PlayerHealth::startloss, 0);
  seconds(10.0);
  // With the drain running again, ten seconds take 0.01 off the gauge, a thousandth per second.
  // The hold above must therefore show no change at all to pass.
  EXPECT_NEAR(vitals->ThirstObject->fillAmount, held - 0.01f, 1e-4f);
}

// The timer is summed in floats like the panel's own, so the firing frame is the real one.
class HammerHintTest : public MenuInventoryTest {
 protected:
  static constexpr int kGameScene = 200;
  // The menu scene has no panel, so nothing counts towards the hint there. The game scene is built
  // from scratch at each load, with a new panel and a new timer.
  HammerHintTest() {
    engine.registerScene(0, "menu", [](Scene& s) { s.create("menu"); });
    engine.registerScene(kGameScene, "inventory", [](Scene& s) {
      buildVitals(s);
      buildInventory(s);
    });
  }
  // Points the fixture at the new scene's panel, but not at its vitals: that pointer still means
  // the scene from the constructor. The timer starts at one frame because the scene's first frame
  // has already been counted by the panel.
  void loadGameScene() {
    engine.loadScene(kGameScene);
    frames(2);  // the load, then the scene's first frame
    inventory = scene().findComponent<MenuInventory>();
    timer = static_cast<float>(engine.config().frameTime);
  }
  // Frames until the hint fires; checks that nothing shows before and returns the frames run.
  int runUntilHint() {
    const float dt = static_cast<float>(engine.config().frameTime);
    // At 60 frames a second the hint is due near frame 3600, less the one already counted. The
    // limit of 4000 ends the loop if it never comes, and the -1 then fails the callers' lower
    // bound.
    for (int frame = 1; frame <= 4000; ++frame) {
      frames(1);
      // Adding the same float step in the same order repeats the panel's rounding. Computing frame
      // * dt instead could put the limit a few frames off, which is also why callers ask for more
      // than 3590 rather than an exact number.
      timer += dt;
      const bool due = timer > 60.0f;
      EXPECT_EQ(shown(inventory->Hammarcrafttutorial), due) << "frame " << frame << ", timer " << timer;
      if (due) return frame;
    }
    return -1;
  }
  float timer = 0.0f;
};

TEST_F(HammerHintTest, FiresInTheFirstFramePastSixtySecondsOncePerSavedGame) {
  loadGameScene();
  engine.setTimeScale(0.0f);
  frames(300);  // a pause adds nothing
  // Compares the panel's own timer with the test's copy, which was not advanced for the 300 paused
  // frames.
  EXPECT_FLOAT_EQ(inventory->classInfo().field("timer")->read(inventory).number, timer);
  engine.setTimeScale(1.0f);

  // The lower bound rejects a hint that comes early as well as the -1 for none.
  ASSERT_GT(runUntilHint(), 3590);
  EXPECT_TRUE(shown(inventory->HammarActiveinInventory));
  for (ObjectRef o : inventory->elseallInventory) EXPECT_FALSE(shown(o)) << o->name();
  EXPECT_EQ(store->getInt("Hammart"), 1);
  AnimationPlayer& animator = *inventory->Animofinventorybtn->get<AnimationPlayer>();
  EXPECT_TRUE(animator.enabled());
  frames(1);
  EXPECT_FALSE(animator.enabled()) << "on for exactly the frame of the hint";
  // The panel must switch the animator off whenever it finds it on, not only after its own hint.
  animator.setEnabled(true);  // another hint switching it on
  frames(1);
  EXPECT_FALSE(animator.enabled());

  // The next game scene of the same save: no hint again.
  loadGameScene();
  // Well past the sixty seconds at which the hint would fire. The Hammart key written by the first
  // hint is what holds it back, since the new panel's timer starts again.
  seconds(65.0);
  EXPECT_FALSE(shown(inventory->Hammarcrafttutorial));
  EXPECT_TRUE(shown(inventory->elseallInventory[0]));
}

// Quarter-second frames sum to exactly 60.0: that frame does not fire the hint, the next one does.
TEST_F(HammerHintTest, AFrameEndingAtExactlySixtySecondsDoesNotFireIt) {
  engine.loadScene(kGameScene);
  // loadGameScene is not used here because it runs frames of the default length. Quarters are
  // exact in binary, so 240 of them make 60.0 with no rounding; the load frame itself adds nothing
  // to the timer.
  engine.frame(0.25);  // the load
  inventory = scene().findComponent<MenuInventory>();
  const FieldInfo& clock = *inventory->classInfo().field("timer");
  for (int frame = 0; frame < 240; ++frame) engine.frame(0.25);
  ASSERT_EQ(clock.read(inventory).number, 60.0);
  EXPECT_FALSE(shown(inventory->Hammarcrafttutorial));
  EXPECT_EQ(store->getInt("Hammart"), 0);
  engine.frame(0.25);
  EXPECT_TRUE(shown(inventory->Hammarcrafttutorial));
  EXPECT_EQ(store->getInt("Hammart"), 1);
}

TEST_F(HammerHintTest, AGameSavedBeforeTheHintCountsAgainAndAWipeBringsItBack) {
  loadGameScene();
  // Half the wait, then a reload with Hammart still unset. If the timer carried over, the hint
  // would come after about 1800 frames and fail the bound below.
  seconds(30.0);
  loadGameScene();
  {
    SCOPED_TRACE("saved before the hint");
    EXPECT_GT(runUntilHint(), 3590) << "the count starts from 0 in a new scene";
  }

  // A new game wipes the store from the menu.
  engine.loadScene(0);
  frames(2);
  // Removes Hammart too, which the hint above had set to 1, so the next game scene is allowed to
  // show it again.
  store->deleteAll();
  loadGameScene();
  EXPECT_GT(runUntilHint(), 3590);
  EXPECT_EQ(store->getInt("Hammart"), 1);
}

// ---- pause and scene flow ----

class FlowHandlersTest : public HammerHintTest {
 protected:
  // Starts in a registered game scene, so that Restart has a scene to load again and the menu
  // exists at index 0.
  FlowHandlersTest() { loadGameScene(); }
};

TEST_F(FlowHandlersTest, PauseStopsTimeAndResumeAndNextStartItWithTheClickSound) {
  inventory->Pausebutton();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(audio().playCount("btnsound"), 1);
  for (const char* handler : {"resumebutton", "Nextbutton"}) {
    SCOPED_TRACE(handler);
    // Stopped again before each handler, so the second cannot pass on the time scale left by the
    // first.
    engine.setTimeScale(0.0f);
    ASSERT_TRUE(inventory->callMethod(handler));
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
  EXPECT_EQ(audio().playCount("btnsound"), 3);
}

TEST_F(FlowHandlersTest, RestartFromAPauseReloadsTheSceneWhichStartsTimeAgain) {
  inventory->Pausebutton();
  // A reference that turns false once its object is gone. The plain panel pointer could not be
  // tested after the reload.
  ObjectRef old = inventory->gameObject().ref();
  inventory->Restart();
  EXPECT_EQ(audio().playCount("btnsound"), 2);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "restart leaves the time scale alone";
  frames(1);  // the reload
  frames(1);  // the new scene's first frame
  EXPECT_EQ(engine.activeSceneIndex(), kGameScene);
  MenuInventory* fresh = scene().findComponent<MenuInventory>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(old) << "the old panel went with its scene";
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the vitals start it";
}

TEST_F(FlowHandlersTest, BackToMenuRunsTimeMarksTheReturnAndLoadsTheMenuThreeSecondsLater) {
  inventory->Pausebutton();
  inventory->Menubutton();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // A class-wide value, set at the click and still 1 after the menu has replaced the scene, as the
  // last check shows.
  EXPECT_EQ(InternetConnection::loadnotagain, 1);
  EXPECT_EQ(audio().playCount("btnsound"), 2);
  // Checks at 2.9 and 3.1 s bracket the three-second delay.
  seconds(2.9);
  EXPECT_EQ(engine.activeSceneIndex(), kGameScene);
  seconds(0.2);
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  EXPECT_EQ(InternetConnection::loadnotagain, 1);
}

TEST(MenuInventoryAds, PauseAsksForThePauseAdAfterStoppingTime) {
  // The ad world brings its own engine and scene, so these tests build the vitals and panel there
  // instead of using the fixture.
  AdWorld world;
  world.makeManager();
  world.fillStartupLoads();
  buildVitals(world.scene());
  MenuInventory& inventory = buildInventory(world.scene());
  world.frames(1);
  inventory.Pausebutton();
  // Both hold after the one click: time is stopped and the ad is up, so showing the ad does not
  // start time again.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(world.onScreen(), "primary interstitial");
}

// With no interstitial loaded the pause ad waits for the secondary video,
// which, ready already, shows at once.
TEST(MenuInventoryAds, WithoutAnInterstitialThePauseShowsTheReadyVideo) {
  AdWorld world;
  world.makeManager();  // its interstitial is still loading
  // Only the video is made ready, and the startup loads are not filled as in the test above. That
  // leaves the pause with no interstitial to show.
  world.makeReady("video");
  buildVitals(world.scene());
  MenuInventory& inventory = buildInventory(world.scene());
  world.frames(1);
  inventory.Pausebutton();
  EXPECT_EQ(world.onScreen(), "secondary video");
}

}  // namespace
}  // namespace tw::test
