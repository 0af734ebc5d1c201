// The game's own scene registry: only the game's scenes, each built without a
// refusal, and without a settings button where the front end has no settings screen.

#include "scenes/scene_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

bool overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class GameScenes : public EngineTest {
 protected:
  GameScenes() {
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
    registerScenes(engine);
  }
};

TEST_F(GameScenes, HoldOnlyTheGamesScenes) {
  EXPECT_EQ(engine.sceneIndices(), (std::vector<int>{kMenuScene, kNewGameScene, kContinueScene})) << "fixture scenes belong to the tests";
}

TEST_F(GameScenes, EachBuildsAndRunsWithoutAnError) {
  for (int index : engine.sceneIndices()) {
    engine.loadScene(index);
    frames(30);
    EXPECT_FALSE(scene().refused()) << index << ": " << scene().refusal();
  }
  for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// A front end with no settings screen (the browser's): neither the menu nor
// the pause card offers one, and the buttons beside it close up evenly.
TEST_F(GameScenes, OfferASettingsButtonOnlyWhereThereIsASettingsScreen) {
  for (const bool has : {true, false}) {
    SCOPED_TRACE(has ? "with a settings screen" : "without one");
    Device::current().setHasSettingsScreen(has);
    const Vec2 screen = Device::current().canvasSize();
    for (const auto& [index, holder] : {std::pair{kMenuScene, "menu buttons"}, std::pair{kNewGameScene, "pause card"}}) {
      engine.loadScene(index);
      frames(3);  // built, and the menu's column laid out
      std::vector<Rect> held;
      int settings = 0;
      // Hidden screens (the menu behind its gate, the pause card) count too.
      for (GameObject* o : scene().allObjects()) {
        if (!o->get<Button>()) continue;
        const Text* label = o->get<Text>();
        if (label && label->text() == "Settings") ++settings;
        if (o->parent() && o->parent()->name() == holder && o->activeSelf())
          held.push_back(o->get<RectTransform>()->rectOn(screen));
      }
      EXPECT_EQ(settings, has ? 1 : 0) << holder;
      EXPECT_GE(held.size(), 3u) << holder;
      // One under the other, evenly: no gap where a settings button would be.
      std::sort(held.begin(), held.end(), [](const Rect& a, const Rect& b) { return a.centre().y > b.centre().y; });
      for (std::size_t i = 1; i < held.size(); ++i) {
        EXPECT_FALSE(overlap(held[i - 1], held[i])) << holder << ": buttons " << i - 1 << " and " << i << " overlap";
        if (i > 1) {
          EXPECT_NEAR(held[i - 1].centre().y - held[i].centre().y, held[0].centre().y - held[1].centre().y, 0.5f)
              << holder << ": uneven below button " << i - 1;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tw::test
