// The player's controls on the game scene, headless: prompts, tips and hints
// that follow the device last used and the bindings.

#include "app/play/player_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/render/hud.h"
#include "app/render/prompt_text.h"
#include "platform/core/game_object.h"

#include "platform/device/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

// Runs the real game scene in a test engine with an in-memory preference store, so nothing a test
// changes outlives it. Tests feed input to the controls directly and read back the words they
// would show.
class PlayerControlsTest : public EngineTest {
 protected:
  // The store goes in before the scene loads, so it is already there when the scene starts. Three
  // frames then run before a test looks at any button.
  PlayerControlsTest() {
    registerScenes(engine);
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
    engine.loadScene(kNewGameScene);
    frames(3);
  }
  // Asks for the prompts afresh on each call, so a change of device or binding shows in the next
  // reading. An empty string means that no prompt sits on a button of that name.
  std::string promptOn(const char* objectName) {
    for (const PlayerControls::Prompt& p : controls.prompts())
      if (p.button->gameObject().name() == objectName) return p.text;
    return "";
  }
  // Built before the constructor's body runs, hence before any scene is registered or loaded.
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

  // No input follows the rebinding: the pad is still the last device, so only the binding can
  // change the words.
  controls.bindings.bind(Action::Throw, InputDevice::Pad, "x");
  EXPECT_EQ(promptOn("throw button"), "Hold [X]") << "the bindings as they stand";
  controls.key("F7", true);  // any key: the keyboard again
  EXPECT_EQ(promptOn("throw button"), "Hold [Space]");
}

// The words of a tip or hint name each control as the device used last works
// it, with the bindings as they stand (a rebinding shows at once); after a
// touch they name the on-screen control, as they do where no input performs it.
TEST_F(PlayerControlsTest, TipsAndHintsNameTheControlAsTheDeviceLastUsedWorksIt) {
  enum class Use { Keys, Mouse, Pad, Touch };
  const auto use = [&](Use device) {
    switch (device) {
      case Use::Keys: controls.key("F7", true), controls.key("F7", false); break;
      // The pad moves first, so the pointer has something to take over from. The words expected
      // afterwards are the keyboard's, such as [I].
      case Use::Mouse: controls.padSticks(Vec2(0.0f, 1.0f), Vec2(0.0f)), controls.pointerUsed(); break;
      case Use::Pad: controls.padSticks(Vec2(0.0f, 1.0f), Vec2(0.0f)); break;
      case Use::Touch: controls.pointerUsed(true); break;
    }
  };
  // The object must carry a Text component, as its text is read without a check. A missing object
  // gives "no" and its name, which then shows in the failed comparison.
  const auto sceneText = [&](const char* object) {
    for (GameObject* o : engine.scene().allObjects())
      if (o->name() == object) return o->get<Text>()->text();
    return std::string("no ") + object;
  };
  // Holds the controls by reference, so one callback serves every case and reads the device and
  // bindings at the moment it is called.
  const PromptWords words = [&](std::string_view control) { return controls.promptWords(control); };
  const std::function<void(Bindings&)> defaults = [](Bindings&) {};
  const struct {
    Use device;
    std::function<void(Bindings&)> rebind;
    std::string tip;  // a tip sprite, or "=" and the scene object of a hint
    std::string said;
  } cases[] = {
      {Use::Keys, defaults, "tip-throw", "Tip: hold [Space] and let go; the hook brings back what it touches"},
      {Use::Pad, defaults, "tip-throw", "Tip: hold [RT] and let go; the hook brings back what it touches"},
      {Use::Touch, defaults, "tip-throw", "Tip: hold the Throw button and let go; the hook brings back what it touches"},
      {Use::Keys, [](Bindings& b) { b.bind(Action::Throw, InputDevice::Keyboard, "F"); }, "tip-throw",
       "Tip: hold [F] and let go; the hook brings back what it touches"},
      {Use::Pad, [](Bindings& b) { b.swap(Action::Throw, InputDevice::Pad, "a"); }, "tip-shark",
       "Tip: when the shark bites the raft, take the spear with [RB] and thrust with [RT]"},
      {Use::Touch, [](Bindings& b) { b.bind(Action::Throw, InputDevice::Keyboard, "F"); }, "tip-throw",
       "Tip: hold the Throw button and let go; the hook brings back what it touches"},
      {Use::Mouse, defaults, "tip-craft", "Tip: open the inventory with [I], turn debris into wood and grass, then craft"},
      {Use::Keys, [](Bindings& b) { b.bind(Action::Inventory, InputDevice::Keyboard, ""); }, "tip-craft",
       "Tip: open the inventory with the Inventory button, turn debris into wood and grass, then craft"},
      {Use::Keys, defaults, "tip-build", "Tip: when a quest's three counts are met, take the hammer with [2] and build with [E]"},
      {Use::Keys, defaults, "=throw tutorial text", "Hold [Space], then let go"},
      {Use::Pad, [](Bindings& b) { b.bind(Action::Throw, InputDevice::Pad, "x"); }, "=throw tutorial text",
       "Hold [X], then let go"},
      {Use::Touch, defaults, "=throw tutorial text", "Hold the Throw button, then let go"},
      {Use::Pad, defaults, "=hammer hint", "Open the inventory with [Y] and craft a hammer: it builds the raft"},
      {Use::Keys, [](Bindings& b) { b.swap(Action::Inventory, InputDevice::Keyboard, "Tab"); }, "=spear hint",
       "Open the inventory with [Tab] and craft a spear: a thrust drives the shark off"},
  };
  // The controls are shared by all cases, so the defaults come back before each rebinding. The
  // device is used last, which leaves it as the one the words must follow.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    controls.bindings.restoreDefaults();
    c.rebind(controls.bindings);
    use(c.device);
    // A leading "=" is skipped to get an object's name: "=hammer hint" reads the text of "hammer
    // hint" and fills in its controls. Without it the whole string, such as "tip-throw", goes to
    // tipLine.
    const std::string said =
        c.tip[0] == '=' ? withPrompts(sceneText(c.tip.c_str() + 1), words) : tipLine(c.tip, words);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(controls.prompts().empty(), c.device == Use::Touch) << "the controls' own tags go with the words";
  }
}

}  // namespace
}  // namespace tw::test
