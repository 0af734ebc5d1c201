/*
 * Checks how actions are tied to keys and pad buttons, and how settings text becomes bindings and
 * player options. A Bindings object starts with the defaults, can be asked by action or by key,
 * and is changed by bind, swap, load or restoreDefaults. Keyboard and pad are looked up
 * separately, so every call names its device. Settings are also validated as a whole, where a
 * faulty value yields a message and not a silent default.
 */
#include "app/play/bindings.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/play/player_settings.h"
#include "platform/device/settings.h"

namespace tw::test {
namespace {

TEST(BindingsTest, DefaultsCoverTheDesktopKeysAndThePad) {
  const Bindings b;
  EXPECT_EQ(b.of(Action::WalkForward, InputDevice::Keyboard), "W");
  EXPECT_EQ(b.of(Action::Throw, InputDevice::Keyboard), "Space");
  EXPECT_EQ(b.of(Action::Throw, InputDevice::Pad), "righttrigger");
  EXPECT_EQ(b.of(Action::Inventory, InputDevice::Keyboard), "I");
  EXPECT_EQ(b.of(Action::Pause, InputDevice::Keyboard), "Escape");
  EXPECT_EQ(b.of(Action::TurnLeft, InputDevice::Keyboard), "Left");
  EXPECT_EQ(b.of(Action::ToolHammer, InputDevice::Keyboard), "2");
  // The reverse lookup, from button to action; it has to agree with what of returns for that
  // action.
  EXPECT_EQ(b.holder(InputDevice::Pad, "start"), Action::Pause);
  EXPECT_EQ(promptFor(InputDevice::Pad, b.of(Action::Throw, InputDevice::Pad)), "[RT]");
  EXPECT_EQ(promptFor(InputDevice::Keyboard, b.of(Action::Throw, InputDevice::Keyboard)), "[Space]");
  // No key or button is held twice.
  EXPECT_TRUE(Bindings::problems(Settings{}).empty());
}

TEST(BindingsTest, AHeldKeyIsRefusedNamingItsHolderAndASwapTradesThem) {
  Bindings b;
  // An empty result means the key was bound; otherwise bind returns the action that holds the key
  // and changes nothing. EXPECT_FALSE here therefore checks for success.
  EXPECT_FALSE(b.bind(Action::Throw, InputDevice::Keyboard, "F"));
  EXPECT_EQ(b.holder(InputDevice::Keyboard, "F"), Action::Throw);
  // Moving Throw to F releases Space, so no action holds it any more.
  EXPECT_FALSE(b.holder(InputDevice::Keyboard, "Space"));

  // I is the inventory's: refused, nothing changes.
  EXPECT_EQ(b.bind(Action::Throw, InputDevice::Keyboard, "I"), Action::Inventory);
  EXPECT_EQ(b.of(Action::Throw, InputDevice::Keyboard), "F");
  EXPECT_EQ(b.of(Action::Inventory, InputDevice::Keyboard), "I");
  // Throw held F and Inventory held I, so after the swap Inventory gets F. Neither action is left
  // without a key.
  b.swap(Action::Throw, InputDevice::Keyboard, "I");
  EXPECT_EQ(b.of(Action::Throw, InputDevice::Keyboard), "I");
  EXPECT_EQ(b.of(Action::Inventory, InputDevice::Keyboard), "F");

  // The pad's bindings are their own.
  EXPECT_EQ(b.bind(Action::Throw, InputDevice::Pad, "a"), Action::BuildThrust);
  // The refused bind just above left the trigger with Throw, and an action does not clash with
  // itself.
  EXPECT_FALSE(b.bind(Action::Throw, InputDevice::Pad, "righttrigger")) << "its own button again";

  b.restoreDefaults();
  EXPECT_EQ(b.of(Action::Throw, InputDevice::Keyboard), "Space");
  EXPECT_EQ(b.of(Action::Inventory, InputDevice::Keyboard), "I");
}

TEST(BindingsTest, TheSettingsCarryTheBindingsAndAFaultyOneStopsTheStart) {
  Settings s;
  s.set("controls.key.throw", "F");
  s.set("controls.pad.inventory", "x");
  Bindings b;
  b.load(s);
  EXPECT_EQ(b.of(Action::Throw, InputDevice::Keyboard), "F");
  EXPECT_EQ(b.of(Action::Inventory, InputDevice::Pad), "x");
  // An action the settings do not mention keeps its default after load.
  EXPECT_EQ(b.of(Action::Pause, InputDevice::Keyboard), "Escape");
  EXPECT_TRUE(validateSettings(s).empty());
  EXPECT_TRUE(unknownSettingWarnings(s).empty());

  struct Case {
    const char* toml;
    const char* says;
  } cases[] = {
      {"[controls.pad]\nthrow = \"trigger\"", "expected a pad button"},
      {"[controls.key]\nthrow = \"I\"", "already bound by"},  // a clash with a default
      {"[audio]\nmaster = 101", "from 0 to 100"},
      {"[audio]\neffects = -1", "from 0 to 100"},
      {"[look]\nfov = 59", "from 60 to 100"},
      {"[look]\nmouse_sensitivity = 0", "from 0.1 to 5"},
      {"[display]\nhud_scale = 151", "from 80 to 150"},
      {"[display]\nquality = \"best\"", "auto|low|medium|high|ultra"},
      {"[look]\ninvert_y = \"yes\"", "true or false"},
  };
  // Every text must give exactly one problem, so a clash between two actions is reported once and
  // not once for each. The numeric cases sit just outside their range, such as 59 for a range
  // starting at 60.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toml);
    Settings bad;
    // Loading succeeds even for a bad value: the text only has to parse, and ranges and names are
    // judged by validateSettings afterwards.
    ASSERT_TRUE(bad.loadText(c.toml, "test.toml"));
    const auto problems = validateSettings(bad);
    // Must be an ASSERT, because the next line reads problems[0], which does not exist in an empty
    // list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
  }
}

TEST(PlayerSettingsTest, TheSettingsKeysReadBackAndAQualityTierStandsForAMemorySize) {
  Settings s;
  ASSERT_TRUE(s.loadText("[audio]\nmaster = 30\n[look]\nfov = 90\ninvert_y = true\nmouse_sensitivity = 2.5\n"
                         "[display]\nquality = \"low\"\nhud_scale = 120\n",
                         "test.toml"));
  const PlayerSettings p = PlayerSettings::from(s);
  EXPECT_EQ(p.masterVolume, 30);
  // The text gives no music volume, so this one comes from the defaults.
  EXPECT_EQ(p.musicVolume, 100);
  EXPECT_EQ(p.fieldOfView, 90);
  EXPECT_TRUE(p.invertY);
  EXPECT_DOUBLE_EQ(p.mouseSensitivity, 2.5);
  EXPECT_EQ(p.hudScale, 120);
  // The memory size is optional, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(p.qualityMemoryMB());
  EXPECT_LT(*p.qualityMemoryMB(), 1000);
  EXPECT_FALSE(PlayerSettings{}.qualityMemoryMB()) << "auto leaves the memory size alone";
}

}  // namespace
}  // namespace tw::test
