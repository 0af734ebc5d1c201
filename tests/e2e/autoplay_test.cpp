// The game played end to end, headless: the bot throws through the HUD's
// button in a game scene, hooks come back, and the catch reaches the store.

#include <gtest/gtest.h>

#include <sstream>

#include "app/play/autoplay.h"
#include "game/hook/instantiatehook.h"
#include "game/state/resource_kinds.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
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
    frames(2);  // the load, then the creation steps (the vitals start time running)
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
  Autoplay bot{engine, out, {.reportThrows = true}};
};

TEST_F(Autoplaying, TheBotThrowsAgainAndAgainAndTheCatchReachesTheStore) {
  play(30);
  EXPECT_GE(bot.throws(), 5) << out.str();
  EXPECT_NE(out.str().find("autoplay: throw 1:"), std::string::npos);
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

// A continued game: the store holds an earlier run's totals, which no throw
// reports as caught; the summary's catch is what this run's throws brought.
TEST_F(Autoplaying, ACatchIsWhatTheThrowBroughtNotWhatAContinuedGameHadSaved) {
  // Not enough kinds for a craft, so the bot fishes.
  for (const char* key : {"barrels", "cloth", "bottle", "food", "leaves", "medic", "oil"}) store->setInt(key, 1000);
  play(90);
  const std::string text = out.str();
  EXPECT_EQ(text.find("+100"), std::string::npos) << text;
  int reported = 0;
  for (std::size_t at = text.find("autoplay: throw "); at != std::string::npos; at = text.find("autoplay: throw ", at + 1)) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    for (std::size_t plus = line.find('+'); plus != std::string::npos; plus = line.find('+', plus + 1))
      reported += std::stoi(line.substr(plus + 1));
  }
  ASSERT_GT(reported, 0) << text;
  bot.summary();
  const std::string summary = out.str().substr(text.size());
  EXPECT_NE(summary.find("caught this run: " + std::to_string(reported) + " pieces"), std::string::npos) << summary;
  EXPECT_NE(summary.find("stored totals: barrels=" + std::to_string(store->getInt("barrels"))), std::string::npos)
      << summary;
}

// A fresh process's worth of engine, playing from the menu for `seconds` of game time.
std::string playFromTheMenu(std::uint64_t seed, double seconds) {
  ClassInfo::resetAllClassWide();
  Engine engine;
  installPlatform(engine);
  Random::seed(seed);
  registerScenes(engine);
  engine.add(std::make_unique<PreferenceStore>(":memory:"));
  Device::of(engine).setNetworkMode(NetworkMode::Online);
  std::ostringstream out;
  Autoplay bot(engine, out, {.reportThrows = true});
  engine.loadScene(kStartScene);
  while (engine.time() < seconds) {
    bot.beforeFrame();
    engine.runFrames(1);
  }
  bot.summary();
  return out.str();
}

TEST(AutoplayRuns, FollowFromTheirSeed) {
  Log::setEcho(false);
  const std::string first = playFromTheMenu(11, 150);
  EXPECT_NE(first.find("autoplay: throw 10:"), std::string::npos) << first;
  EXPECT_EQ(playFromTheMenu(11, 150), first);
  EXPECT_NE(playFromTheMenu(12, 150), first) << "another seed, another sea";
}

// From the menu, on a fresh store: the hammer crafted and the first raft
// piece built within twenty minutes of play, without the player failing.
TEST(AutoplayFromTheMenu, BuildsQuest0WithinTwentyMinutesOfPlay) {
  Log::setEcho(false);
  ClassInfo::resetAllClassWide();
  Engine engine;
  installPlatform(engine);
  Random::seed(3);
  registerScenes(engine);
  PreferenceStore& store = engine.add(std::make_unique<PreferenceStore>(":memory:"));
  Device::of(engine).setNetworkMode(NetworkMode::Online);
  std::ostringstream out;
  Autoplay bot(engine, out);
  engine.loadScene(kStartScene);
  double gameStarted = -1;
  while (store.getInt("Quests") < 1 && !bot.failed() && engine.time() < 3600) {
    bot.beforeFrame();
    engine.runFrames(1);
    if (gameStarted < 0 && engine.activeSceneIndex() == kNewGameScene) gameStarted = engine.time();
  }
  for (int i = 0; i < 30; ++i) {  // the bot sees the quest done after its tap's pause
    bot.beforeFrame();
    engine.runFrames(1);
  }
  ASSERT_GE(gameStarted, 0) << out.str();
  EXPECT_FALSE(bot.failed()) << bot.failure();
  EXPECT_EQ(store.getInt("Quests"), 1) << out.str();
  EXPECT_LE(engine.time() - gameStarted, 20 * 60.0) << out.str();
  EXPECT_EQ(store.getInt("Hammar"), 1);
  EXPECT_NE(out.str().find("autoplay: crafted the hammer at"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("autoplay: quest 0 done (1 of 10) at"), std::string::npos) << out.str();
}

// From the start scene: the bot waits for the gate to open, starts a game
// through the menu's button and plays it.
TEST(AutoplayFromTheMenu, StartsAGameOnceTheGateOpensAndPlaysIt) {
  Log::setEcho(false);
  ClassInfo::resetAllClassWide();
  Engine engine;
  installPlatform(engine);
  LogCapture log;
  Random::seed(7);
  registerScenes(engine);
  engine.add(std::make_unique<PreferenceStore>(":memory:"));
  Device::of(engine).setNetworkMode(NetworkMode::Online);
  std::ostringstream out;
  Autoplay bot(engine, out);
  engine.loadScene(kStartScene);
  const double startedAt = engine.time();
  // Bounded in frames as well: a refused scene would let no game time pass.
  for (int frame = 0; engine.activeSceneIndex() != kNewGameScene && engine.time() - startedAt < 30.0 && frame < 5000;
       ++frame) {
    bot.beforeFrame();
    engine.runFrames(1);
  }
  ASSERT_EQ(engine.activeSceneIndex(), kNewGameScene) << out.str();
  // The menu is covered until 18 s; the game loads 3 s after the press.
  EXPECT_NEAR(engine.time() - startedAt, 21.0, 0.2) << out.str();
  EXPECT_EQ(out.str().rfind("autoplay: start button at 18 s", 0), 0u) << out.str();
  for (int i = 0; i < 600; ++i) {
    bot.beforeFrame();
    engine.runFrames(1);
  }
  EXPECT_GE(bot.throws(), 1) << out.str();
  for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace tw::test
