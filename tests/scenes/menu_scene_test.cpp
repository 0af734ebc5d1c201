// The menu scene as the game builds it, played through its buttons the way
// the pointer reaches them: nothing beneath the gate's screens takes a press,
// a game starts from the menu, and a paused game goes back to a menu that
// skips the splash and is usable at once.

#include "scenes/menu_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "game/flow/internetconnection.h"
#include "game/flow/mainmenu.h"
#include "game/inventory/inventory_fixture.h"
#include "game/state/state_keys.h"
#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/media/camera.h"
#include "platform/media/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "scenes/content/flow.h"
#include "scenes/scene_registry.h"

namespace tw::test {
namespace {

class MenuSceneTest : public EngineTest {
 protected:
  MenuSceneTest() {
    store = &engine.add(std::make_unique<PreferenceStore>(":memory:"));
    Device::current().setNetworkMode(NetworkMode::Online);
    engine.registerScene(kMenuScene, "menu", buildMenuScene);
    for (int index : {kNewGameScene, kContinueScene})
      engine.registerScene(index, "game", [index](Scene& s) {
        // The marker's name carries the index, so `active("scene 2")` proves which of the two
        // scenes was built.
        s.create("scene " + std::to_string(index));
        buildVitals(s);
        buildInventory(s);
      });
  }

  void open(int index) {
    engine.loadScene(index);
    frames(2);  // the load, then the creation steps
  }
  // The menu's button whose click calls `method`, when the pointer reaches it at its centre.
  Button* reachable(const char* method) {
    // The layout is worked out for the device's current size, so the centre tested below moves
    // with the resolution.
    const Vec2 screen(float(Device::current().screenWidth()), float(Device::current().screenHeight()));
    for (Button* b : scene().findComponents<Button>()) {
      if (!b->usable() || !b->onClick.calls("MainMenu", method)) continue;
      const Vec2 centre = b->gameObject().get<RectTransform>()->rectOn(screen).centre();
      // A covered button does not end the search: another button calling the same method may still
      // be the one on top.
      if (buttonAtPointer(scene(), screen, centre) == b) return b;
    }
    return nullptr;
  }
  void click(const char* method) {
    Button* b = reachable(method);
    // A fatal assertion leaves only this function; the calling test goes on, so later failures may
    // merely follow from this one.
    ASSERT_NE(b, nullptr) << method << " cannot be pressed";
    // The click is queued as pointer input and the frame after it delivers the press, so callers
    // can check the result straight away.
    UiInput::current().queue(*b, PointerAction::Click);
    frames(1);
  }
  // Answers for the first object of that name and ignores later ones; a name not in the scene
  // counts as inactive.
  bool active(const char* name) {
    for (GameObject* o : scene().allObjects())
      if (o->name() == name) return o->activeInHierarchy();
    return false;
  }
  // Through the gate to the menu, then a new game from the start button.
  void startFirstGame() {
    open(kMenuScene);
    seconds(18.5);
    click("startgame");
    seconds(3.0);
    ASSERT_EQ(engine.activeSceneIndex(), kNewGameScene);
  }

  PreferenceStore* store = nullptr;
};

TEST_F(MenuSceneTest, TheMenuTakesNoPressUntilTheGateHasOpened) {
  open(kMenuScene);
  const struct {
    double at;
    const char* covering;
  } covered[] = {{1.0, "company splash"}, {10.0, "connecting screen"}, {16.0, "loading resources"}};
  double now = 0.0;
  for (const auto& c : covered) {
    // The times are measured from the opening, so only the difference is run: 1, then 9, then 6
    // seconds, and 2.5 more to reach 18.5.
    seconds(c.at - now);
    now = c.at;
    EXPECT_TRUE(active(c.covering)) << c.at << " s";
    EXPECT_EQ(reachable("startgame"), nullptr) << "at " << c.at << " s, under the " << c.covering;
    EXPECT_FALSE(active("background music")) << "at " << c.at << " s: the music waits for the open gate";
  }
  seconds(18.5 - now);
  EXPECT_NE(reachable("startgame"), nullptr);
  EXPECT_EQ(reachable("continuegame"), nullptr) << "hidden on an empty store";
  EXPECT_TRUE(active("background music"));
  EXPECT_TRUE(active("Ads"));

  click("startgame");
  EXPECT_TRUE(active("loading screen"));
  EXPECT_EQ(reachable("startgame"), nullptr) << "the loading screen covers the menu";
  // Brackets the wait of about three seconds between the press and the load: still the menu at 2.9
  // s, the game scene by 3.1 s.
  seconds(2.9);
  EXPECT_EQ(engine.activeSceneIndex(), kMenuScene);
  seconds(0.2);
  EXPECT_TRUE(active("scene 1"));
  for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(MenuSceneTest, BackToTheMenuFromAPausedGameSkipsTheSplashAndTheMenuWorksAtOnce) {
  startFirstGame();
  // Without this key the continue button stays hidden, and the press on it further down would
  // fail.
  store->setInt(keys::kGamePlayed, 1);  // as the game scene's quests do
  MenuInventory* inventory = scene().findComponent<MenuInventory>();
  inventory->Pausebutton();
  inventory->Menubutton();
  // The return is delayed like the start, and must run out even though the game was paused when it
  // was asked for.
  seconds(2.9);
  EXPECT_EQ(engine.activeSceneIndex(), kNewGameScene);
  seconds(0.1);
  frames(1);  // the menu's creation steps
  ASSERT_EQ(engine.activeSceneIndex(), kMenuScene);
  // A static, so it outlives the scene change; this is how the second visit can differ from the
  // first.
  EXPECT_EQ(InternetConnection::loadnotagain, 1);
  EXPECT_FALSE(active("company splash"));
  EXPECT_FALSE(active("connecting screen"));
  EXPECT_TRUE(active("background music"));
  EXPECT_EQ(engine.timeScale(), 1.0f);

  click("continuegame");
  seconds(3.1);
  EXPECT_TRUE(active("scene 2"));

  // Pause, then restart: the same scene again, running.
  inventory = scene().findComponent<MenuInventory>();
  // The reloaded scene has a marker of the same name, so the name alone cannot show a reload. This
  // reference to the old inventory object turns false once that object is destroyed.
  const ObjectRef old = inventory->gameObject().ref();
  inventory->Pausebutton();
  inventory->Restart();
  // Restart has no three-second wait: two frames are enough.
  frames(2);
  EXPECT_TRUE(active("scene 2"));
  EXPECT_FALSE(old) << "reloaded, not kept";
  EXPECT_EQ(engine.timeScale(), 1.0f);
}

TEST_F(MenuSceneTest, StartOverASavedGameAsksAndNoPutsTheQuestionAway) {
  store->setInt(keys::kGamePlayed, 1);
  // Stands for the saved progress: it must survive "no" and be gone as soon as "newgame" is
  // pressed.
  store->setInt("Wood", 9);
  open(kMenuScene);
  seconds(18.5);
  click("startgame");
  EXPECT_TRUE(active("erase confirmation"));
  EXPECT_EQ(reachable("continuegame"), nullptr) << "the question covers the menu";
  click("no");
  EXPECT_FALSE(active("erase confirmation"));
  EXPECT_EQ(store->getInt("Wood"), 9);
  click("startgame");
  click("newgame");
  EXPECT_FALSE(store->hasKey("Wood"));
  seconds(3.1);
  EXPECT_EQ(engine.activeSceneIndex(), kNewGameScene);
}

TEST_F(MenuSceneTest, QuitAsksBeforeLeavingAndNoStays) {
  open(kMenuScene);
  seconds(18.5);
  click("quitgame");
  EXPECT_TRUE(active("quit dialog"));
  click("no");
  EXPECT_FALSE(active("quit dialog"));
  EXPECT_FALSE(engine.quitRequested());
  click("quitgame");
  click("yes");
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuSceneTest, TheMenuSceneTunesTheDeviceAndF5SwitchesTheDisplay) {
  Device& device = Device::current();
  // Memory and display are set before the scene opens, since the tuning happens while it starts.
  device.setSystemMemoryMB(1500);
  device.setDisplaySize(2560, 1440);
  device.setResolution(1280, 720, false);
  open(kMenuScene);
  EXPECT_EQ(log.count("For 2 GB Ram"), 1);
  EXPECT_EQ(RenderSettings::current().qualityLevel(), 2);
  EXPECT_EQ(scene().findComponent<Camera>()->farClipPlane, 200.0f);
  engine.input().queueKeyDown("F5");
  frames(1);
  EXPECT_TRUE(device.fullScreen());
  // Full screen takes the display's own width, 2560, not the 1280 of the window.
  EXPECT_EQ(device.screenWidth(), 2560);
}

TEST_F(MenuSceneTest, AGateOrMenuMissingItsObjectsRefusesTheScene) {
  engine.registerScene(50, "broken menu", [](Scene& s) {
    addStartupGate(s, {});  // no ad object
    s.create("bare menu").add<MainMenu>();
  });
  open(50);
  EXPECT_TRUE(scene().refused());
  // Each missing field gets its own line, so one run reports the gate's gap and all three of the
  // menu's, not just the first.
  for (const char* line : {"object \"startup gate\", field \"Ads\"", "object \"bare menu\", field \"continuebtn\"",
                           "object \"bare menu\", field \"earsegamedata\"",
                           "object \"bare menu\", field \"loadingscreen\""})
    EXPECT_EQ(log.count(line), 1) << line;
  EXPECT_EQ(log.count("startup gate\", field \"Bars\""), 0) << "only what is missing";
}

}  // namespace
}  // namespace tw::test
