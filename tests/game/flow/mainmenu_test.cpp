// The main menu and the next-scene control: which controls show, which scene
// loads when, what the store holds at each step and which ads are asked for.

#include "game/flow/mainmenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/ad_world.h"
#include "game/flow/loadscene.h"
#include "game/state/state_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/media/audio_source.h"
#include "platform/ui/button.h"

namespace tw::test {
namespace {

// Fixture with three registered scenes: the menu at 0 and two small targets at 1 and 2. Tests
// prepare the store first, then call open(), because the menu reads the store when its scene is
// created.
class MenuTest : public ::testing::Test, protected AdWorld {
 protected:
  // Scenes 1 and 2 each hold an object named after themselves, so a test can tell which one was
  // really built. Scene 2 also carries a LoadScene, because the last-scene case needs a next
  // control with nothing after it.
  MenuTest() {
    engine.registerScene(0, "menu", [this](Scene& s) { buildMenu(s); });
    engine.registerScene(1, "new game", [](Scene& s) { s.create("scene 1"); });
    engine.registerScene(2, "continue", [](Scene& s) {
      s.create("scene 2");
      s.create("next").add<LoadScene>();
    });
  }

  // Creates the button, the confirmation and the loading screen before the menu object, so the
  // references exist when the MainMenu callback fills its fields.
  void buildMenu(Scene& s) {
    GameObject& cont = s.create("continue");
    Button& continueButton = cont.add<Button>();
    GameObject& confirm = s.create("erase confirmation");
    GameObject& loading = s.create("loading screen");
    // Authored standing: the menu puts them away on creation.
    confirm.setActive(true);
    loading.setActive(true);
    GameObject& menu = s.create("menu");
    menu.add<AudioSource>();
    menu.add<MainMenu>([&](MainMenu& m) {
      m.continuebtn = &continueButton;
      m.btnsound = "click";
      m.earsegamedata = &confirm;
      m.loadingscreen = &loading;
    });
    // Sits on the menu object so that the next control can also be tried from scene 0.
    menu.add<LoadScene>();
  }

  void open(int index) {
    engine.loadScene(index);
    frames(2);  // the load at the end of the first, the creation steps in the second
  }
  // Dereferences without a check, so it may be called only while scene 0 stands. After a load to
  // scene 1 or 2 there is no MainMenu to find.
  MainMenu& menu() { return *scene().findComponent<MainMenu>(); }
  // Reads the object's own flag. A name that is not in the scene also gives false.
  bool active(const char* name) {
    for (GameObject* o : scene().allObjects())
      if (o->name() == name) return o->activeSelf();
    return false;
  }
  // Which scene stands after `s` more seconds.
  int sceneAfter(double s) {
    // The clock moves on with each call, so waits add up: 2.9 followed by 0.2 checks the scene 3.1
    // s after the click.
    seconds(s);
    return engine.activeSceneIndex();
  }
};

TEST_F(MenuTest, ContinueShowsWheneverTheStoreHoldsGameplayedWhateverItsValue) {
  open(0);
  EXPECT_FALSE(active("continue")) << "an empty store";
  // The 0 matters most here: it separates a key that is present from a key whose value is true.
  for (int value : {1, 0, -7}) {
    store().setInt(keys::kGamePlayed, value);
    open(0);
    EXPECT_TRUE(active("continue")) << "gameplayed " << value;
  }
  // buildMenu switched both objects on, so finding them off shows that the menu itself hid them.
  EXPECT_FALSE(active("erase confirmation"));
  EXPECT_FALSE(active("loading screen"));
}

TEST_F(MenuTest, StartOnAnEmptyStoreShowsTheLoadingScreenAndLoadsSceneOneAfterThreeSecondsWithNoAd) {
  makeManager();
  // With ads loaded, "nothing" on screen further down means that none was asked for, not that none
  // was available.
  fillStartupLoads();
  store().setInt("Wood", 5);  // progress without a saved game's flag
  open(0);
  menu().startgame();
  EXPECT_TRUE(active("loading screen"));
  EXPECT_FALSE(active("erase confirmation"));
  EXPECT_EQ(sceneAfter(2.9), 0);
  EXPECT_EQ(sceneAfter(0.2), 1);
  EXPECT_TRUE(active("scene 1"));
  EXPECT_EQ(onScreen(), "nothing");
  EXPECT_EQ(store().getInt("Wood"), 5) << "no wipe on this path";
}

TEST_F(MenuTest, StartWithASavedGameOnlyAsksBeforeErasingIt) {
  store().setInt(keys::kGamePlayed, 1);
  store().setInt("Wood", 12);
  open(0);
  menu().startgame();
  EXPECT_TRUE(active("erase confirmation"));
  EXPECT_FALSE(active("loading screen"));
  // Five seconds outlast the three-second load delay, so a load started by the click would have
  // shown by now.
  EXPECT_EQ(sceneAfter(5.0), 0);
  EXPECT_EQ(store().getInt("Wood"), 12);
}

TEST_F(MenuTest, NewGameWipesEveryKeyAtTheClickAsksForTheLoadAdAndLoadsSceneOne) {
  makeManager();
  fillStartupLoads();
  // Fills many keys, including some that only hold progress, so that the size check below catches
  // a wipe that misses one.
  for (const char* key : {keys::kGamePlayed, "Wood", "Plastic", keys::kHammar, keys::kSpear, keys::kQuests,
                          keys::kValue, keys::kBuild, keys::kHammart, keys::kSpeart, keys::kStart})
    store().setInt(key, 3);
  open(0);
  menu().newgame();
  EXPECT_EQ(store().size(), 0u) << "wiped at the click, before the delay";
  EXPECT_FALSE(store().hasKey(keys::kGamePlayed));
  EXPECT_EQ(onScreen(), "primary interstitial") << "the load-time ad";
  closeAll();
  EXPECT_EQ(sceneAfter(2.8), 0);
  EXPECT_EQ(sceneAfter(0.2), 1);
  EXPECT_FALSE(store().hasKey(keys::kGamePlayed)) << "until the game scene writes it";
}

TEST_F(MenuTest, ContinueAsksForTheLoadAdAndLoadsSceneTwoWhateverTheProgress) {
  makeManager();
  fillStartupLoads();
  store().setInt(keys::kGamePlayed, 1);
  // Scene 2 is loaded with progress in the store, and both values must come through the load
  // untouched.
  store().setInt("Wood", 5);
  open(0);
  menu().continuegame();
  EXPECT_EQ(onScreen(), "primary interstitial");
  closeAll();
  EXPECT_EQ(sceneAfter(2.8), 0);
  EXPECT_EQ(sceneAfter(0.2), 2);
  EXPECT_EQ(store().getInt(keys::kGamePlayed), 1) << "the store is left as it was";
  EXPECT_EQ(store().getInt("Wood"), 5);
}

TEST_F(MenuTest, WithoutAnAdManagerTheHandlersStillLoadTheirScenes) {
  store().setInt(keys::kGamePlayed, 1);
  open(0);
  // makeManager() is not called in this test, so each handler that asks for an ad has to cope
  // without one. Quit comes first to show that it neither ends the game nor stops the load that
  // follows.
  menu().quitgame();
  menu().continuegame();
  EXPECT_EQ(sceneAfter(3.1), 2);
  // The menu has to be opened again, because the previous handler left scene 2 standing.
  open(0);
  menu().newgame();
  EXPECT_EQ(sceneAfter(3.1), 1);
  EXPECT_EQ(log.count("error"), 0);
  EXPECT_FALSE(engine.quitRequested());
}

TEST_F(MenuTest, TheMenuRestoresGameTimeAndTurnsTheScreenToLandscape) {
  engine.setTimeScale(0.0f);  // as a paused game leaves it
  open(0);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(device().orientation(), ScreenOrientation::LandscapeLeft);
  menu().startgame();
  EXPECT_EQ(sceneAfter(3.1), 1) << "the delay runs";
}

TEST_F(MenuTest, QuitAsksForTheLevelCompleteAdAndOnlyYesEndsTheGame) {
  makeManager();
  fillStartupLoads();
  open(0);
  menu().quitgame();
  EXPECT_EQ(onScreen(), "primary interstitial");
  EXPECT_FALSE(engine.quitRequested());
  closeAll();
  menu().no();
  menu().RateUs();
  EXPECT_FALSE(engine.quitRequested());
  // Longer than the load delay, so neither answer can have started a scene load.
  EXPECT_EQ(sceneAfter(4.0), 0);
  // Comes last because the quit request is checked as false up to this point.
  menu().yes();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuTest, TheClickSoundPlaysOnTheMenusAudioSource) {
  open(0);
  menu().btnsoundeffect();
  menu().btnsoundeffect();
  // The count is kept per clip name, here the one buildMenu put in btnsound. Two clicks must give
  // 2, so the second is not swallowed.
  EXPECT_EQ(menu().gameObject().get<AudioSource>()->playCount("click"), 2);
}

TEST_F(MenuTest, NextLoadsTheFollowingSceneAndFromTheLastOneWarnsAndStays) {
  open(0);
  scene().findComponent<LoadScene>()->Nextbutton();
  // One frame is enough for the index, since the load happens at the end of that frame.
  frames(1);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  // Scene 1 has no LoadScene, so the last-scene case opens scene 2 directly.
  open(2);
  scene().findComponent<LoadScene>()->Nextbutton();
  frames(2);
  EXPECT_EQ(engine.activeSceneIndex(), 2);
  EXPECT_TRUE(active("scene 2")) << "the scene was not reloaded either";
  std::vector<LogLevel> levels;
  for (const LogLine& l : log.lines())
    if (l.text.find("scene 2 is the last one") != std::string::npos) levels.push_back(l.level);
  // Comparing the whole list checks two things at once: the message appears exactly once, and its
  // level is a warning.
  EXPECT_EQ(levels, std::vector<LogLevel>{LogLevel::Warning});
  EXPECT_EQ(log.count("cannot load"), 0);
}

}  // namespace
}  // namespace tw::test
