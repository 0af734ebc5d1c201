// Headless runs: their length from the settings, and how an autoplay run ends.

#include "app/play/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/play/autoplay.h"
#include "game/survival/playerhealth.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"
#include "platform/ui/image.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"
#include "support/scenes/fixture_scenes.h"

namespace tw::test {
namespace {

// Seconds are divided by the frame time: 0.05 s at 1/60 s is 3 frames, and 14400 s is 14400 x 60 =
// 864000. With neither key set the result is -1, which stands for no length given and not for a
// count.
TEST(HeadlessFrames, FramesOrSecondsAtTheFrameTime) {
  const struct {
    const char* key;
    const char* value;
    double frameTime;
    long long frames;
  } cases[] = {
      {"run.frames", "10", 1.0 / 60, 10},     {"run.seconds", "1", 1.0 / 60, 60},
      {"run.seconds", "0.5", 0.1, 5},         {"run.seconds", "0.05", 1.0 / 60, 3},
      {"run.seconds", "14400", 1.0 / 60, 864000}, {nullptr, nullptr, 1.0 / 60, -1},
  };
  for (const auto& c : cases) {
    Settings s;
    if (c.key) s.set(c.key, c.value);
    EXPECT_EQ(headlessFrames(s, c.frameTime), c.frames) << (c.key ? c.value : "neither");
  }
}

class HeadlessRun : public EngineTest {
 protected:
  // Registers the fixture scenes but loads none, so each test loads its own before running.
  HeadlessRun() {
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
    registerFixtureScenes(engine);
  }
  // Empties err first, so the text a test reads afterwards comes from this run alone.
  int run(Settings settings) {
    err.str({});
    return runHeadless(engine, settings, &bot, err);
  }
  // The streams must stay declared above bot: members are built in this order, and bot is
  // constructed with out.
  std::ostringstream out, err;
  Autoplay bot{engine, out};
};

TEST_F(HeadlessRun, APlainRunPlaysAMinute) {
  engine.loadScene(kSurvivalFixtureScene);
  // With no length in the settings and no bot, the run falls back to the default frame count and
  // returns 0.
  EXPECT_EQ(runHeadless(engine, Settings{}, nullptr, err), 0);
  EXPECT_EQ(engine.frameCount(), kDefaultHeadlessFrames);
}

TEST_F(HeadlessRun, APlayerWhoFailsEndsTheRunWithOneLineAndExitCode1) {
  engine.loadScene(kSurvivalFixtureScene);
  frames(2);
  // Leaves a sliver of the thirst meter, so it runs out within a few frames of the run.
  scene().findComponent<PlayerHealth>()->ThirstObject->fillAmount = 0.005f;
  Settings s;
  // Far more frames than the run should need; a count below 10, which includes the two already
  // played, shows that the failure ended it and not this limit.
  s.set("run.frames", "600");
  EXPECT_EQ(run(s), 1);
  EXPECT_LT(engine.frameCount(), 10) << "the run stops as the player fails";
  const std::string line = err.str();
  EXPECT_NE(line.find("thirst ran out"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

TEST_F(HeadlessRun, TheBotGivesUpWhenTheGameTimeCapPassesPausedTimeIncluded) {
  engine.loadScene(kSurvivalFixtureScene);
  frames(2);
  engine.setTimeScale(0.0f);  // a paused game: game time stands still, the run's clock does not
  Settings s;
  s.set("autoplay.max_game_hours", "0.01");  // 36 s
  EXPECT_EQ(run(s), 1);
  // 0.01 h x 3600 = 36 s. Scaled time would stay still here, so the cap can only be reached on the
  // unscaled clock.
  EXPECT_NEAR(engine.unscaledTime(), 36.0, 0.05);
  EXPECT_NE(err.str().find("gave up: 0.01 h of game time passed with 0 of 10 quests done"), std::string::npos)
      << err.str();
}

TEST_F(HeadlessRun, OfflineTheMenuNeverOpensAndTheBotSaysSoWhenItGivesUp) {
  // Set before the start scene is loaded, so the menu is offline from its first frame.
  Device::of(engine).setNetworkMode(NetworkMode::Offline);
  registerScenes(engine);
  engine.loadScene(kStartScene);
  Settings s;
  s.set("autoplay.max_game_hours", "0.02");
  // Giving up in the menu returns the same exit code 1 as a failed player, so only the message
  // tells the two apart.
  EXPECT_EQ(run(s), 1);
  EXPECT_NE(err.str().find("in the menu, which never let a game start (offline? --network online)"),
            std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace tw::test
