// The game in a window played with a gamepad alone: a virtual controller of
// SDL's, plugged in as the window runs. Frames run at the fixed frame time
// (a driven window), each drawn and followed by the window's events.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/window_front_end.h"
#include "game/flow/internetconnection.h"
#include "game/hook/instantiatehook.h"
#include "game/state/state_keys.h"
#include "platform/addons/first_person_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"
#include "support/virtual_pad.h"
#include "support/window_test_support.h"

namespace tw::test {
namespace {

using Done = std::function<bool()>;

class WindowPad : public EngineTest {
 protected:
  WindowPad() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The offscreen window never has the focus, without which SDL holds back pad events.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    Random::seed(7);
    registerScenes(engine);
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
    Device::of(engine).setNetworkMode(NetworkMode::Online);
    options.vsync = false;
    // A small window drawn fast, with the HUD at half size so that its canvas is the game's usual 1280 x 720.
    options.width = 640;
    options.height = 360;
    options.player.hudScale = 50;
    options.afterEvents = [this](const WindowInputState& s) { state = s; };
  }

  PreferenceStore& store() { return *engine.service<PreferenceStore>(); }

  // Steps run one after another, each called once a frame until it says it is done.
  void step(std::string what, Done done) { steps.push_back({std::move(what), std::move(done)}); }
  // A tap of a pad button: down for a frame, then up.
  void tap(SDL_GameControllerButton b) {
    auto phase = std::make_shared<int>(0);
    step("tap", [this, b, phase] {
      if (*phase == 0) pad.button(b, true);
      if (*phase == 1) pad.button(b, false);
      return ++*phase > 2;
    });
  }
  // A key tapped (down this frame, up the next).
  void key(SDL_Keycode k) {
    auto phase = std::make_shared<int>(0);
    step("key", [k, phase] {
      if (*phase == 0) pushKey(SDL_KEYDOWN, k);
      if (*phase == 1) pushKey(SDL_KEYUP, k);
      return ++*phase > 2;
    });
  }
  void keys(SDL_Keycode k, int times) {
    for (int i = 0; i < times; ++i) key(k);
  }
  // Down the settings screen's rows (by key, or by pad) to the one of this label.
  void settingsTo(std::string label, bool byPad = false) {
    auto phase = std::make_shared<int>(0);
    step("to " + label, [this, label, byPad, phase] {
      if (*phase % 3 == 0 && state.settingsRow == label) return true;
      if (*phase % 3 == 0) byPad ? pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true) : pushKey(SDL_KEYDOWN, SDLK_DOWN);
      if (*phase % 3 == 1) byPad ? pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false) : pushKey(SDL_KEYUP, SDLK_DOWN);
      ++*phase;
      return false;
    });
  }
  // Wait this many frames.
  void wait(int frames) {
    auto left = std::make_shared<int>(frames);
    step("wait", [left] { return --*left <= 0; });
  }
  // D-pad taps until `target` has the focus.
  void focusOn(std::function<const Button*()> target) {
    auto wait = std::make_shared<int>(0);
    step("focus", [this, target, wait] {
      const Button* want = target();
      if (!want) return false;
      const auto releaseAll = [this] {
        for (auto b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                       SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
          pad.button(b, false);
      };
      if (state.focused == want) return releaseAll(), true;
      if (!state.focused) {  // no focus shown before the pad is used: any press brings it
        pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, *wait % 2 == 0);
        ++*wait;
        return false;
      }
      if (++*wait % 3 != 1) return releaseAll(), false;
      const Vec2 canvas = Device::of(engine).canvasSize();
      const Vec2 d = want->gameObject().get<RectTransform>()->rectOn(canvas).centre() -
                     state.focused->gameObject().get<RectTransform>()->rectOn(canvas).centre();
      pad.button(std::abs(d.x) > std::abs(d.y) ? (d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                                               : (d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                 true);
      return false;
    });
  }

  // Open the window, plug the pad in and run the steps, at most `limit` frames.
  // Returns the step it stopped at ("" when all were done).
  std::string play(int limit) {
    std::string stoppedAt = "window";
    const int code = driveWindow(engine, options, [&](DrivenWindow&) {
      engine.runFrames(1);
      if (!pad.attach()) {
        stoppedAt = std::string("no virtual pad: ") + SDL_GetError();
        return 0;
      }
      std::size_t at = 0;
      for (int frame = 0; frame < limit && at < steps.size(); ++frame) {
        if (steps[at].second()) ++at;
        engine.runFrames(1);
      }
      stoppedAt = at < steps.size() ? steps[at].first : "";
      return 0;
    });
    EXPECT_EQ(code, kWindowOk);
    return stoppedAt;
  }

  Button* buttonCalling(const char* className, const char* method) {
    for (Button* b : engine.scene().findComponents<Button>())
      if (b->usable() && (b->onClick.calls(className, method) || b->onPress.calls(className, method))) return b;
    return nullptr;
  }
  FirstPersonController* player() {
    auto* p = engine.scene().findComponent<FirstPersonController>();
    return p && p->isActiveAndEnabled() ? p : nullptr;
  }

  WindowOptions options;
  WindowInputState state;
  VirtualPad pad;
  std::vector<std::pair<std::string, Done>> steps;
};

TEST_F(WindowPad, FromTheMenuThePadAloneStartsThrowsCraftsTheHammerPausesAndResumes) {
  // Enough for a hammer; the gate opens straight onto the menu.
  for (const char* key : {"metal", "wood", "grass"}) store().setInt(key, 5);
  InternetConnection::loadnotagain = 1;
  engine.loadScene(kMenuScene);

  focusOn([&] { return buttonCalling("MainMenu", "startgame"); });
  tap(SDL_CONTROLLER_BUTTON_A);
  step("the game scene", [&] { return player() != nullptr; });
  step("the pointer hides while the pad plays", [&] { return !state.pointerShown; });
  // Hold the trigger until the force bar is half full, then let go.
  step("charge", [&] {
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    const InstantiateHook* launcher = engine.scene().findComponent<InstantiateHook>();
    return launcher && launcher->ForceBar.get() && launcher->ForceBar->fillAmount >= 0.5f;
  });
  step("throw", [&] {
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    return InstantiateHook::Fire;
  });
  step("the hook back", [&] { return !InstantiateHook::Fire; });
  tap(SDL_CONTROLLER_BUTTON_Y);
  step("the inventory open", [&] { return buttonCalling("MenuInventory", "StartTimeWhenrefill") != nullptr; });
  focusOn([&] { return buttonCalling("MenuInventory", "Hammarcraft"); });
  tap(SDL_CONTROLLER_BUTTON_A);
  step("the hammer made", [&] { return store().getInt(keys::kHammar) == 1; });
  tap(SDL_CONTROLLER_BUTTON_B);
  step("the inventory closed", [&] { return buttonCalling("MenuInventory", "StartTimeWhenrefill") == nullptr; });
  tap(SDL_CONTROLLER_BUTTON_START);
  step("paused", [&] { return engine.timeScale() == 0.0f; });
  focusOn([&] { return buttonCalling("MenuInventory", "resumebutton"); });
  tap(SDL_CONTROLLER_BUTTON_A);
  step("resumed", [&] { return engine.timeScale() == 1.0f; });

  EXPECT_EQ(play(3000), "");
  EXPECT_EQ(store().getInt("metal"), 3) << "the hammer's metal was spent";
}

// The left stick walks through the on-screen joystick, the right stick turns
// the view, and pulling the pad out mid-game pauses it.
TEST_F(WindowPad, TheSticksWalkAndLookAndUnpluggingThePadPauses) {
  engine.loadScene(kNewGameScene);
  Vec3 start{0.0f}, ahead{0.0f}, facing{0.0f};
  step("the player", [&] { return player() != nullptr; });
  wait(30);  // settled on the deck
  step("walk", [&] {
    if (ahead == Vec3(0.0f)) start = player()->gameObject().position(), ahead = player()->gameObject().forward();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);  // pushed up: forward
    return glm::dot(player()->gameObject().position() - start, ahead) > 1.0f;
  });
  step("stop", [&] {
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
    facing = player()->gameObject().forward();
    return player()->joystick.get() && player()->joystick->value() == Vec2(0.0f);
  });
  step("look right", [&] {
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
    // Turned, and to the right of where it faced.
    const Vec3 now = player()->gameObject().forward();
    return glm::dot(now, facing) < 0.9f && glm::cross(facing, now).y < 0.0f;
  });
  step("unplug", [&] {
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
    pad.detach();
    return true;
  });
  step("paused", [&] { return engine.timeScale() == 0.0f; });
  EXPECT_EQ(play(1500), "");
}

class WindowSettings : public WindowPad {
 protected:
  WindowSettings() {
    dir = std::filesystem::temp_directory_path() / ("tw-window-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    options.settingsPath = (dir / "settings.toml").string();
    std::ofstream(options.settingsPath) << "[store]\npath = \"/tmp/elsewhere.db\"\n[audio]\nmusic = 40\n";
    options.player.musicVolume = 40;
  }
  ~WindowSettings() override { std::filesystem::remove_all(dir); }
  Settings saved() {
    Settings s;
    EXPECT_TRUE(s.loadFile(options.settingsPath, false));
    return s;
  }
  std::filesystem::path dir;
};

// The menu's settings button, by the pad; the HUD scale one step up (from the
// test's half size to the least the screen offers): the canvas shrinks at once and the file holds the new value beside the others.
TEST_F(WindowSettings, AChangeAppliesAtOnceAndIsSavedKeepingTheFilesOtherKeys) {
  InternetConnection::loadnotagain = 1;
  engine.loadScene(kMenuScene);
  float before = 0.0f;
  focusOn([&] {
    for (Button* b : engine.scene().findComponents<Button>())
      if (b->usable() && b->gameObject().name() == "settings button") return b;
    return static_cast<Button*>(nullptr);
  });
  tap(SDL_CONTROLLER_BUTTON_A);
  step("the settings screen", [&] { return state.settingsOpen; });
  step("canvas", [&] { return (before = Device::of(engine).canvasSize().x) > 0.0f; });
  settingsTo("HUD scale", true);
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  wait(2);
  tap(SDL_CONTROLLER_BUTTON_B);
  step("closed", [&] { return !state.settingsOpen; });
  EXPECT_EQ(play(600), "");
  EXPECT_LT(Device::of(engine).canvasSize().x, before) << "a larger HUD: fewer canvas units across";
  const Settings s = saved();
  EXPECT_EQ(s.getInt("display.hud_scale", 0), 80) << "the test's half size, stepped up into the screen's range";
  EXPECT_EQ(s.getInt("audio.music", 0), 40);
  EXPECT_EQ(s.getString("store.path", ""), "/tmp/elsewhere.db");
  EXPECT_FALSE(s.has("audio.master")) << "only what changed is written";
}

TEST_F(WindowSettings, AFileThatCannotBeWrittenIsOneWarningAndTheNewValuesHold) {
  // A folder that is a plain file: no one can write beneath it.
  options.settingsPath = (dir / "settings.toml" / "settings.toml").string();
  engine.loadScene(kNewGameScene);
  float before = 0.0f;
  step("the player", [&] { return player() != nullptr; });
  step("open", [&] {
    before = Device::of(engine).canvasSize().x;
    Device::of(engine).openSettingsScreen();
    return true;
  });
  step("the settings screen", [&] { return state.settingsOpen; });
  settingsTo("HUD scale");
  keys(SDLK_RIGHT, 2);
  key(SDLK_ESCAPE);
  step("closed", [&] { return !state.settingsOpen; });
  EXPECT_EQ(play(600), "");
  EXPECT_EQ(log.count("cannot write " + options.settingsPath), 1) << "one warning for two changes";
  EXPECT_LT(Device::of(engine).canvasSize().x, before) << "the run goes on with the new value";
}

// Throw moved to I on the settings screen: I holds Inventory, the screen asks,
// the swap gives Inventory the old Space. Then I charges and throws, and
// Space opens the inventory.
TEST_F(WindowSettings, ARebindingThatClashesSwapsAndTheNewKeyDrivesTheSameControl) {
  engine.loadScene(kNewGameScene);
  step("the player", [&] { return player() != nullptr; });
  step("open", [&] {
    Device::of(engine).openSettingsScreen();
    return true;
  });
  step("the settings screen", [&] { return state.settingsOpen; });
  settingsTo(infoOf(Action::Throw).label);
  key(SDLK_RETURN);
  key(SDLK_i);
  key(SDLK_RETURN);  // Swap has the focus
  key(SDLK_ESCAPE);
  step("closed", [&] { return !state.settingsOpen; });
  step("charge", [&] {
    pushKey(SDL_KEYDOWN, SDLK_i);
    const InstantiateHook* launcher = engine.scene().findComponent<InstantiateHook>();
    return launcher && launcher->ForceBar.get() && launcher->ForceBar->fillAmount >= 0.3f;
  });
  step("throw", [&] {
    pushKey(SDL_KEYUP, SDLK_i);
    return InstantiateHook::Fire;
  });
  step("the hook back", [&] { return !InstantiateHook::Fire; });
  key(SDLK_SPACE);
  step("the inventory open", [&] { return buttonCalling("MenuInventory", "StartTimeWhenrefill") != nullptr; });
  EXPECT_EQ(play(2000), "");
  const Settings s = saved();
  EXPECT_EQ(s.getString("controls.key.throw", ""), "I");
  EXPECT_EQ(s.getString("controls.key.inventory", ""), "Space");
}

}  // namespace
}  // namespace tw::test
