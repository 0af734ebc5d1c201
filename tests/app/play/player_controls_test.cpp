// The player's controls on the game scene, headless: prompts that follow the
// device last used and the bindings.

#include "app/play/player_controls.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/device/preference_store.h"
#include "platform/ui/button.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class PlayerControlsTest : public EngineTest {
 protected:
  PlayerControlsTest() {
    registerScenes(engine);
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
    engine.loadScene(kNewGameScene);
    frames(3);
  }
  std::string promptOn(const char* objectName) {
    for (const PlayerControls::Prompt& p : controls.prompts())
      if (p.button->gameObject().name() == objectName) return p.text;
    return "";
  }
  PlayerControls controls{engine};
};

TEST_F(PlayerControlsTest, PromptsShowTheBindingOfTheDeviceLastUsed) {
  EXPECT_EQ(promptOn("throw button"), "Hold [Space]");
  EXPECT_EQ(promptOn("inventory button"), "[I]");
  EXPECT_EQ(promptOn("hook button"), "[1]");

  controls.padSticks(Vec2(0.0f, 1.0f), Vec2(0.0f));  // the pad moved
  EXPECT_EQ(controls.lastDevice(), InputDevice::Pad);
  EXPECT_EQ(promptOn("throw button"), "Hold [RT]");
  EXPECT_EQ(promptOn("inventory button"), "[Y]");
  EXPECT_EQ(promptOn("hook button"), "") << "no pad button takes the hook alone";

  controls.bindings.bind(Action::Throw, InputDevice::Pad, "x");
  EXPECT_EQ(promptOn("throw button"), "Hold [X]") << "the bindings as they stand";
  controls.key("F7", true);  // any key: the keyboard again
  EXPECT_EQ(promptOn("throw button"), "Hold [Space]");
}

}  // namespace
}  // namespace tw::test
