// The game played end to end, headless: the bot throws through the HUD's
// button in a game scene, hooks come back, and the catch reaches the store.

#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay.h"
#include "game/hook/instantiatehook.h"
#include "game/state/resource_kinds.h"
#include "platform/core/random.h"
#include "platform/device/preference_store.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class Autoplaying : public EngineTest {
 protected:
  Autoplaying() {
    Random::seed(7);
    registerScenes(engine);
    store = &engine.add(std::make_unique<PreferenceStore>(":memory:"));
    engine.loadScene(kNewGameScene);
    frames(1);
  }
  void play(double seconds) {
    const long end = engine.frameCount() + static_cast<long>(seconds * 60.0);
    while (engine.frameCount() < end) {
      bot.beforeFrame();
      frames(1);
    }
  }
  int caught() const {
    int n = 0;
    for (const ResourceKind& k : kResourceKinds) n += store->getInt(k.key);
    return n;
  }

  PreferenceStore* store = nullptr;
  std::ostringstream out;
  Autoplay bot{engine, out};
};

TEST_F(Autoplaying, TheBotThrowsAgainAndAgainAndTheCatchReachesTheStore) {
  play(30);
  EXPECT_GE(bot.throws(), 5) << out.str();
  EXPECT_NE(out.str().find("autoplay: throw 1 at"), std::string::npos);
  // Debris drifts into reach within the first minute and a half.
  play(60);
  EXPECT_GT(caught(), 0) << out.str();
  EXPECT_EQ(log.count("error"), 0);
}

TEST_F(Autoplaying, NothingIsThrownWhilePaused) {
  engine.setTimeScale(0);
  play(10);
  EXPECT_EQ(bot.throws(), 0) << "a held button does not finish charging in a paused game";
  EXPECT_FALSE(InstantiateHook::Fire);
}

}  // namespace
}  // namespace tw::test
