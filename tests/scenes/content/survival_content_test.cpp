// The survival and inventory content: the fixture scene builds and runs, and
// content errors refuse the scene naming the object and field.

#include <cmath>
#include <string>

#include "game/inventory/menuinventory.h"
#include "game/survival/playerdamage.h"
#include "game/survival/playerhealth.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/device/preference_store.h"
#include "platform/media/render_settings.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "scenes/content/inventory.h"
#include "scenes/content/vitals.h"
#include "scenes/content/water.h"
#include "support/engine_fixture.h"
#include "support/scenes/fixture_scenes.h"

namespace tw::test {
namespace {

class SurvivalContent : public EngineTest {
 protected:
  // Build a scene the way the engine does and report its first refusal ("" when none).
  std::string refusalOf(const std::function<void(Scene&)>& build) {
    engine.registerScene(200, "survival-content", build);
    engine.loadScene(200);
    frames(1);
    return scene().refusal();
  }
  GameObject& player(Scene& s) {
    GameObject& p = s.create("player", "Player");
    p.add<Collider>([](Collider& c) { c.shape = ColliderShape::Capsule; });
    return p;
  }
};

TEST_F(SurvivalContent, TheFixtureSceneBuildsAndRuns) {
  engine.add(std::make_unique<PreferenceStore>(":memory:"));
  registerFixtureScenes(engine);
  engine.loadScene(kSurvivalFixtureScene);
  frames(3);
  EXPECT_FALSE(scene().refused()) << scene().refusal();
  EXPECT_NE(scene().findComponent<PlayerHealth>(), nullptr);
  EXPECT_NE(scene().findComponent<MenuInventory>(), nullptr);
  EXPECT_NE(scene().findComponent<playerdamage>(), nullptr);
  EXPECT_EQ(log.count("refused"), 0);
}

// The panels' buttons reach their handlers when clicked as a player would:
// opening the inventory holds the drain and closing it lets it run and brings
// the full inventory back after the hint; pause and resume; the consumables;
// the failure panel's controls.
TEST_F(SurvivalContent, TheInventoryAndVitalsButtonsReachTheirHandlers) {
  engine.add(std::make_unique<PreferenceStore>(":memory:"));
  InventoryPanel inv;
  VitalsPanel vit;
  engine.registerScene(200, "survival-wiring", [&](Scene& s) {
    GameObject& p = player(s);
    inv = addInventory(s, {});
    vit = addVitals(s, {.player = p.ref(), .whenFailed = inv.controls, .controls = inv.inventory});
  });
  engine.loadScene(200);
  frames(2);
  PreferenceStore& store = *PreferenceStore::current();
  // The usable button whose click calls `method` of the panel, if one is.
  auto buttonFor = [&](const char* method) -> Button* {
    for (Button* b : scene().findComponents<Button>())
      if (b->usable() && b->onClick.calls("MenuInventory", method)) return b;
    return nullptr;
  };
  auto press = [&](const char* method) {
    Button* b = buttonFor(method);
    if (b) b->click();
    return b != nullptr;
  };

  EXPECT_FALSE(press("UseofWaterbottle")) << "inside the closed window";
  inv.openButton->click();
  EXPECT_TRUE(inv.window->activeSelf());
  EXPECT_EQ(PlayerHealth::startloss, 1);
  const std::pair<const char*, const char*> uses[] = {
      {"UseofWaterbottle", "bottle"}, {"Useoffoodpack", "food"}, {"Useofhealthkit", "medic"}};
  for (const auto& [method, key] : uses) {
    SCOPED_TRACE(method);
    store.setInt(key, 1);
    EXPECT_TRUE(press(method));
    EXPECT_EQ(store.getInt(key), 0);
  }
  for (const char* method : {"Hammarcraft", "Spearcraft", "WoodConvert", "GrassConvert"}) EXPECT_TRUE(press(method)) << method;

  // The hint reduces the window to the hammer; closing brings the rest back and lets the drain run.
  seconds(61.0);
  ASSERT_EQ(store.getInt("Hammart"), 1);
  EXPECT_TRUE(inv.inventory->HammarActiveinInventory->activeSelf());
  inv.closeButton->click();
  EXPECT_FALSE(inv.window->activeSelf());
  EXPECT_EQ(PlayerHealth::startloss, 0);
  EXPECT_FALSE(inv.inventory->HammarActiveinInventory->activeSelf());
  EXPECT_FALSE(inv.inventory->Hammarcrafttutorial->activeSelf());
  for (ObjectRef o : inv.inventory->elseallInventory) EXPECT_TRUE(o->activeSelf()) << o->name();

  EXPECT_EQ(buttonFor("Restart"), nullptr);
  inv.pauseButton->click();
  EXPECT_TRUE(inv.pausePanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_NE(buttonFor("Restart"), nullptr) << "on the pause panel";
  EXPECT_NE(buttonFor("Menubutton"), nullptr) << "on the pause panel";
  inv.resumeButton->click();
  EXPECT_FALSE(inv.pausePanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);

  vit.health->TakeDamage(500.0f);
  frames(1);
  EXPECT_TRUE(vit.failedPanel->activeSelf());
  for (ObjectRef o : inv.controls) EXPECT_FALSE(o->activeSelf()) << o->name();
  EXPECT_TRUE(vit.menuButton->onClick.calls("MenuInventory", "Menubutton"));
  vit.restartButton->click();
  EXPECT_TRUE(engine.sceneLoadPending());
}

// A game left from under water must not start the next one in the underwater fog.
TEST_F(SurvivalContent, AScenesWaterImmersionStartsWithTheAboveWaterFog) {
  RenderSettings& fog = RenderSettings::current();
  fog.fogColor = Color(0.22f, 0.65f, 0.77f, 0.5f);
  fog.fogDensity = 0.03f;
  refusalOf([](Scene& s) { addWaterImmersion(s, {}); });
  EXPECT_EQ(fog.fogColor, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(fog.fogDensity, 0.002f);
}

TEST_F(SurvivalContent, AStartingHealthOfZeroOrLessIsRefused) {
  for (float health : {0.0f, -5.0f, NAN}) {
    SCOPED_TRACE(health);
    const std::string why = refusalOf([&](Scene& s) { addVitals(s, {.player = player(s).ref(), .startingHealth = health}); });
    EXPECT_NE(why.find("object \"player\", field \"startingHealth\""), std::string::npos) << why;
    EXPECT_EQ(scene().findComponent<PlayerHealth>()->currentHealth, 0.0f) << "no frame ran on the refused scene";
  }
  EXPECT_EQ(refusalOf([&](Scene& s) { addVitals(s, {.player = player(s).ref(), .startingHealth = 0.5f}); }), "");
}

TEST_F(SurvivalContent, VitalsWithoutAPlayerAreRefused) {
  const std::string why = refusalOf([](Scene& s) { addVitals(s, {}); });
  EXPECT_NE(why.find("object \"vitals\", field \"player\""), std::string::npos) << why;
}

TEST_F(SurvivalContent, AnInventoryButtonWithoutAnAnimatorIsRefused) {
  const std::string why = refusalOf([](Scene& s) {
    GameObject& button = s.create("plain button");
    s.create("panel").add<MenuInventory>([&](MenuInventory& m) { m.Animofinventorybtn = button.ref(); });
  });
  EXPECT_NE(why.find("object \"panel\", field \"Animofinventorybtn\""), std::string::npos) << why;
}

TEST_F(SurvivalContent, AWeaponButtonWithoutAnImageIsRefused) {
  const std::string why = refusalOf([](Scene& s) {
    Button& plain = s.create("bare button").add<Button>();
    addWaterImmersion(s, {.weapons = {&plain}});
  });
  EXPECT_NE(why.find("object \"water immersion\", field \"WeaponsBtn[0]\""), std::string::npos) << why;
}

}  // namespace
}  // namespace tw::test
