// The game's own scene registry: only the game's scenes, each built without a refusal.

#include "scenes/scene_registry.h"

#include <gtest/gtest.h>

#include "platform/device/preference_store.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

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

}  // namespace
}  // namespace tw::test
