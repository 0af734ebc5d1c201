// The game's own scenes played the way a player plays them, headless: every
// control is pressed where the pointer reaches it on the screen, the player
// walks with the keys. From the menu to a first catch; a pause and a resume;
// a run lost in the sea and restarted; back to the menu and on with the
// saved game, also after the program has been closed and started again; a
// quest built and the cleared screen's next control bringing play back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/hook/collideandgetobjectback.h"
#include "game/hook/instantiatehook.h"
#include "game/inventory/menuinventory.h"
#include "game/quests/questmanager.h"
#include "game/state/resource_kinds.h"
#include "game/state/state_keys.h"
#include "game/survival/playerhealth.h"
#include "platform/addons/first_person_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/physics/rigidbody.h"
#include "platform/install/install_platform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "scenes/scene_registry.h"
#include "support/stored_names.h"

namespace tw::test {
namespace {

// One run of the program: an engine with the game's scenes on a store file.
struct Program {
  explicit Program(const std::string& storePath) {
    ClassInfo::resetAllClassWide();  // a new process starts with the class-wide fields fresh
    Random::seed(7);
    installPlatform(engine);
    registerScenes(engine);
    store = &engine.add(std::make_unique<PreferenceStore>(storePath));
    Device::of(engine).setNetworkMode(NetworkMode::Online);
  }
  Engine engine;
  PreferenceStore* store = nullptr;
};

class GameScenesTest : public ::testing::Test {
 protected:
  GameScenesTest() {
    Log::setEcho(false);
    path = (std::filesystem::temp_directory_path() / ("tidewrack-e2e-" + std::to_string(::getpid()) + ".db")).string();
    std::filesystem::remove(path);
    program = std::make_unique<Program>(path);
  }
  ~GameScenesTest() override {
    program.reset();
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
  }

  Engine& engine() { return program->engine; }
  Scene& scene() { return engine().scene(); }
  PreferenceStore& store() { return *program->store; }
  void frames(int n) { engine().runFrames(n); }
  void seconds(double s) { engine().runSeconds(s); }
  // Quit and start the program again on the same store.
  void restartProgram() {
    program.reset();
    program = std::make_unique<Program>(path);
  }

  // The usable button that `pick` chooses and the pointer reaches at its centre.
  Button* reachable(const std::function<bool(Button&)>& pick) {
    const Vec2 screen(float(Device::current().screenWidth()), float(Device::current().screenHeight()));
    for (Button* b : scene().findComponents<Button>()) {
      if (!b->usable() || !pick(*b)) continue;
      const RectTransform* rect = b->gameObject().get<RectTransform>();
      if (rect && buttonAtPointer(scene(), screen, rect->rectOn(screen).centre()) == b) return b;
    }
    return nullptr;
  }
  Button* calling(const char* cls, const char* method) {
    return reachable([&](Button& b) { return b.onClick.calls(cls, method); });
  }
  Button* named(const char* name) {
    return reachable([&](Button& b) { return b.gameObject().name() == name; });
  }
  // Press and let go of the button, as a tap on the screen; false when the pointer cannot reach it.
  bool tap(Button* b) {
    if (!b) return false;
    UiInput::current().queue(*b, PointerAction::Click);
    frames(1);
    return true;
  }
  bool tap(const char* cls, const char* method) { return tap(calling(cls, method)); }

  // The program's start: through the gate to the menu.
  void openTheMenu() {
    engine().loadScene(kStartScene);
    seconds(18.5);
  }
  // Press the menu's control that calls `method` and wait for the game scene it loads.
  void playFromTheMenu(const char* method, int index) {
    ASSERT_TRUE(tap("MainMenu", method)) << method << " is on the menu";
    seconds(3.1);
    ASSERT_EQ(engine().activeSceneIndex(), index);
    frames(2);
  }
  void startFromTheMenu() {
    openTheMenu();
    playFromTheMenu("startgame", kNewGameScene);
  }
  // Hold the throw button for a second, let go, and wait for the hook to come back.
  void throwOnce() {
    Button* t = reachable([](Button& b) { return b.onPress.calls("InstantiateHook", "PressForceApply"); });
    ASSERT_NE(t, nullptr) << "the throw button is on the screen";
    UiInput::current().queue(*t, PointerAction::Press);
    seconds(1.0);
    UiInput::current().queue(*t, PointerAction::Release);
    seconds(9.0);
  }
  int caught() {
    int n = 0;
    for (const ResourceKind& k : kResourceKinds) n += store().getInt(k.key);
    return n;
  }
  // Throws until something is caught, for at most three minutes of play.
  void catchSomething() {
    for (int i = 0; i < 18 && caught() == 0; ++i) throwOnce();
    ASSERT_GT(caught(), 0) << "debris drifts into reach of a straight throw";
  }
  bool shown(const char* name) {
    for (GameObject* o : scene().allObjects())
      if (o->name() == name) return o->activeInHierarchy();
    return false;
  }
  float fill(const Ref<Image>& gauge) { return gauge ? static_cast<float>(gauge->fillAmount) : -1.0f; }
  PlayerHealth& vitals() { return *scene().findComponent<PlayerHealth>(true); }

  std::string path;
  std::unique_ptr<Program> program;
  LogCapture log;
};

// Each screen of play with every control on it bound and under nothing that
// would take its press: the game screen, the inventory on each of its tabs,
// the pause panel, whose veil takes the press of every control beneath it
// (the inventory's, the throw button's).
TEST_F(GameScenesTest, EveryControlOnEachScreenIsBoundAndReachable) {
  engine().loadScene(kNewGameScene);
  frames(4);
  // `on`: the screen's own panel when it holds the game; controls outside it are covered.
  auto check = [&](const char* screen, const GameObject* on = nullptr) {
    SCOPED_TRACE(screen);
    int controls = 0;
    for (Button* b : scene().findComponents<Button>()) {
      if (!b->usable()) continue;
      bool inside = !on;
      for (const GameObject* o = &b->gameObject(); o && !inside; o = o->parent()) inside = o == on;
      EXPECT_GT(b->onClick.listenerCount() + b->onPress.listenerCount(), 0u) << b->gameObject().name() << " is bound";
      if (!inside) {
        EXPECT_EQ(reachable([b](Button& c) { return &c == b; }), nullptr) << b->gameObject().name() << " is reached under the veil";
        continue;
      }
      ++controls;
      EXPECT_EQ(reachable([b](Button& c) { return &c == b; }), b) << b->gameObject().name() << " is covered";
    }
    EXPECT_GT(controls, 0);
  };
  check("game screen");
  ASSERT_TRUE(tap("MenuInventory", "StopTimeWhenrefill"));
  seconds(1.0);
  check("inventory, items");
  ASSERT_TRUE(tap(named("tab Free resources")));
  check("inventory, free resources");
  int rewards = 0;
  for (Button* b : scene().findComponents<Button>())
    for (const ResourceKind& k : kResourceKinds)
      if (k.videoName && b->onClick.calls("WatchVideoBehaviour", "WatchVideo", k.videoName)) ++rewards;
  EXPECT_EQ(rewards, 12) << "one reward button per video name";
  ASSERT_TRUE(tap("MenuInventory", "StartTimeWhenrefill"));
  ASSERT_TRUE(tap(named("pause button")));
  frames(1);
  const GameObject* pausePanel = nullptr;
  for (GameObject* o : scene().allObjects())
    if (o->name() == "pause panel") pausePanel = o;
  ASSERT_TRUE(pausePanel && pausePanel->activeInHierarchy());
  check("pause panel", pausePanel);
}

// The open inventory window lies over everything it overlaps on the game
// screen (the vitals, the tips along the top, the joystick): wherever one of
// its parts meets another element, a press there reaches the window.
TEST_F(GameScenesTest, TheOpenInventoryWindowLiesOverWhatItOverlaps) {
  engine().loadScene(kNewGameScene);
  frames(4);
  ASSERT_TRUE(tap("MenuInventory", "StopTimeWhenrefill"));
  seconds(1.0);  // the window slides in
  const Vec2 screen(float(Device::current().screenWidth()), float(Device::current().screenHeight()));
  GameObject* window = nullptr;
  for (GameObject* o : scene().allObjects())
    if (o->name() == "inventory window") window = o;
  ASSERT_NE(window, nullptr);
  auto inWindow = [&](const GameObject* o) {
    for (; o; o = o->parent())
      if (o == window) return true;
    return false;
  };
  std::vector<const RectTransform*> parts, others;
  for (const RectTransform* r : scene().findComponents<RectTransform>())
    if (r->enabled() && takesPointerHits(r->gameObject())) (inWindow(&r->gameObject()) ? parts : others).push_back(r);
  int overlaps = 0;
  for (const RectTransform* part : parts)
    for (const RectTransform* other : others) {
      const Rect a = part->rectOn(screen), b = other->rectOn(screen);
      const Rect both{glm::max(a.min, b.min), glm::min(a.max, b.max)};
      if (both.min.x >= both.max.x || both.min.y >= both.max.y) continue;
      ++overlaps;
      EXPECT_TRUE(inWindow(topmostPointerHit(scene(), screen, both.centre())))
          << other->gameObject().name() << " lies over " << part->gameObject().name();
    }
  EXPECT_GT(overlaps, 0) << "the window meets the vitals and the tips";
}

// The launcher is held low on the right of the player's view, out of the
// line the player looks along, and its throw still goes the way the player faces.
TEST_F(GameScenesTest, TheLauncherHeldLowOnTheRightThrowsWhereThePlayerFaces) {
  engine().loadScene(kNewGameScene);
  frames(4);
  GameObject& player = *scene().findWithTag("Player");
  player.get<FirstPersonController>()->look(50.0f, 0.0f);
  frames(2);
  const GameObject* eyes = player.firstChild();
  ASSERT_TRUE(eyes && eyes->name() == "player view");
  const Vec3 held = scene().findComponent<InstantiateHook>()->gameObject().position() - eyes->position();
  EXPECT_GT(glm::dot(held, player.right()), 0.3f);
  EXPECT_LT(glm::dot(held, player.up()), -0.3f);

  Button* t = reachable([](Button& b) { return b.onPress.calls("InstantiateHook", "PressForceApply"); });
  ASSERT_NE(t, nullptr);
  UiInput::current().queue(*t, PointerAction::Press);
  seconds(1.0);
  UiInput::current().queue(*t, PointerAction::Release);
  frames(3);
  const auto* hook = scene().findComponent<Collideandgetobjectback>();
  ASSERT_NE(hook, nullptr);
  Vec3 v = hook->gameObject().get<Rigidbody>()->velocity();
  v.y = 0.0f;
  ASSERT_GT(glm::length(v), 1.0f);
  EXPECT_GT(glm::dot(glm::normalize(v), player.forward()), 0.999f);
}

TEST_F(GameScenesTest, FromTheMenuANewGameIsPlayedToAFirstCatch) {
  startFromTheMenu();
  EXPECT_EQ(store().getInt(keys::kStart), 1) << "the quests were set up in a fresh store";
  EXPECT_TRUE(shown("play screen"));
  EXPECT_TRUE(shown("throw tutorial"));
  catchSomething();
  EXPECT_FALSE(shown("throw tutorial")) << "the overlay goes with the first throw";
  // The catch is announced on its kind's label and counted in the inventory.
  bool announced = false;
  for (const ResourceKind& k : kResourceKinds)
    if (k.labelTag && store().getInt(k.key) > 0)
      if (GameObject* label = scene().findWithTag(k.labelTag))
        announced |= label->get<Text>()->text().rfind(k.labelText, 0) == 0;
  EXPECT_TRUE(announced);
  ASSERT_TRUE(tap("MenuInventory", "StopTimeWhenrefill"));
  EXPECT_TRUE(shown("inventory window"));
  EXPECT_EQ(scene().findComponent<MenuInventory>()->BarrelValues->text(), std::to_string(store().getInt("barrels")));
  for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(GameScenesTest, APauseHoldsTheGameAndResumeLetsItRunAgain) {
  startFromTheMenu();
  seconds(5.0);
  ASSERT_TRUE(tap("MenuInventory", "Pausebutton"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(shown("pause panel"));
  const float thirst = fill(vitals().ThirstObject);
  seconds(5.0);
  EXPECT_EQ(fill(vitals().ThirstObject), thirst) << "nothing drains in a paused game";
  ASSERT_TRUE(tap("MenuInventory", "resumebutton"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(shown("pause panel"));
  seconds(5.0);
  EXPECT_NEAR(fill(vitals().ThirstObject), thirst - 0.005f, 1e-4);
}

TEST_F(GameScenesTest, ARunLostInTheSeaEndsOnTheFailurePanelAndRestartsAfresh) {
  startFromTheMenu();
  // Off the front of the raft and on out to sea.
  engine().input().queueKeyDown("W");
  seconds(5.0);
  const Image* spearImage = scene().findComponent<MenuInventory>()->SpearWorking->gameObject().get<Image>();
  EXPECT_FALSE(spearImage->raycastTarget) << "in the water the tool buttons take no touches";
  seconds(20.0);
  EXPECT_TRUE(shown("failed panel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(shown("throw button")) << "the game screen's controls go with the failure";
  engine().input().queueKeyUp("W");
  ASSERT_TRUE(tap("MenuInventory", "Restart")) << "the failure panel's restart is on top";
  frames(2);
  EXPECT_EQ(engine().activeSceneIndex(), kNewGameScene);
  EXPECT_FALSE(shown("failed panel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(vitals().currentHealth, vitals().startingHealth);
  EXPECT_GT(scene().findWithTag("Player")->position().y, 0.5f) << "back on the raft";
  EXPECT_NE(reachable([](Button& b) { return b.onPress.calls("InstantiateHook", "PressForceApply"); }), nullptr);
}

TEST_F(GameScenesTest, BackToTheMenuAndOnWithTheSavedGameAlsoAfterTheProgramIsStartedAgain) {
  startFromTheMenu();
  catchSomething();
  const int kept = caught();
  ASSERT_TRUE(tap("MenuInventory", "Pausebutton"));
  ASSERT_TRUE(tap("MenuInventory", "Menubutton"));
  seconds(3.1);
  ASSERT_EQ(engine().activeSceneIndex(), kMenuScene);
  frames(2);  // the gate skips its splash on the way back
  playFromTheMenu("continuegame", kContinueScene);
  EXPECT_EQ(caught(), kept);

  restartProgram();
  openTheMenu();
  playFromTheMenu("continuegame", kContinueScene);
  EXPECT_EQ(caught(), kept);
  EXPECT_EQ(store().getInt(keys::kStart), 1) << "the quest state is the saved one";
}

// A saved game holding quest 0's material and a hammer's: the hammer is
// crafted and taken out, the quest built, and the cleared screen's next
// control puts the player back in play.
TEST_F(GameScenesTest, AQuestBuiltThroughItsControlsAndNextBringsPlayBack) {
  for (const auto& [key, n] : {std::pair{"plank", 5}, {"bush", 5}, {"metal", 5}, {"wood", 2}, {"grass", 2}})
    store().setInt(key, n);
  engine().loadScene(kContinueScene);
  frames(4);
  ASSERT_TRUE(tap("MenuInventory", "StopTimeWhenrefill"));
  seconds(1.0);  // the window slides in
  ASSERT_TRUE(tap("MenuInventory", "Hammarcraft"));
  seconds(5.0);
  ASSERT_TRUE(tap("MenuInventory", "StartTimeWhenrefill"));
  ASSERT_TRUE(tap(named("hammer button"))) << "the hammer is ready for use";
  ASSERT_TRUE(tap("QuestManager", "QuestBuild"));
  EXPECT_EQ(store().getInt(keys::kQuests), 1);
  seconds(10.5);
  EXPECT_TRUE(shown("cleared screen"));
  EXPECT_FALSE(shown("play screen"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(calling("MenuInventory", "Pausebutton"), nullptr) << "nothing beneath the cleared screen takes a press";
  ASSERT_TRUE(tap("QuestManager", "orbitoff"));
  EXPECT_FALSE(shown("cleared screen"));
  EXPECT_TRUE(shown("play screen"));
  EXPECT_FALSE(shown("orbit camera"));
  EXPECT_TRUE(shown("player"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(shown("raft piece 0"));
  EXPECT_NE(reachable([](Button& b) { return b.onPress.calls("InstantiateHook", "PressForceApply"); }), nullptr)
      << "the hook is handed back after the build";
}

// The save file a game leaves behind holds its keys under the names saves
// have always used, read straight from the file: the menu's ad manager, a
// new game's quest set-up, a hammer crafted and quest 0 built.
TEST_F(GameScenesTest, TheSaveFileHoldsEveryKeyUnderItsStoredName) {
  startFromTheMenu();
  for (const auto& [key, n] : {std::pair{"plank", 5}, {"bush", 5}, {"metal", 5}, {"wood", 2}, {"grass", 2}})
    store().setInt(key, n);
  ASSERT_TRUE(tap("MenuInventory", "StopTimeWhenrefill"));
  seconds(1.0);
  ASSERT_TRUE(tap("MenuInventory", "Hammarcraft"));
  seconds(5.0);
  ASSERT_TRUE(tap("MenuInventory", "StartTimeWhenrefill"));
  ASSERT_TRUE(tap(named("hammer button")));
  ASSERT_TRUE(tap("QuestManager", "QuestBuild"));
  program.reset();  // quit: everything is on file

  std::map<std::string, std::int64_t> saved;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr), SQLITE_OK);
  while (sqlite3_step(st) == SQLITE_ROW)
    saved[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(db);

  for (const auto& [key, value] : saved) EXPECT_TRUE(isStoredKey(key)) << "saved under an unknown name: " << key;
  const std::map<std::string, std::int64_t> expected = {
      {"RewardWacthed", 0}, {"gameplayed", 1}, {"Start", 1}, {"build", 0}, {"Value", 1}, {"Quests", 1},
      {"Hammar", 1},        {"plank", 0},      {"bush", 0},
  };
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(saved.count(key)) << key << " is not in the file";
    EXPECT_EQ(saved.at(key), value) << key;
  }
}

}  // namespace
}  // namespace tw::test
