// The survival and inventory content: the fixture scene builds and runs, and
// content errors refuse the scene naming the object and field.

#include <cmath>
#include <string>

#include "game/inventory/menuinventory.h"
#include "game/survival/playerdamage.h"
#include "game/survival/playerhealth.h"
#include "platform/core/game_object.h"
#include "platform/device/preference_store.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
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
