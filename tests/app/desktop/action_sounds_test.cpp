// Every action of the game scene answers with a sound: each case plays its
// action through scenario commands on the game's own scene, with the window's
// sound output listening every frame, and expects a clip of the given name
// started on the audio output (SDL's dummy audio driver).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/sound/sound_output.h"
#include "app/play/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/install/install_platform.h"
#include "scenes/scene_registry.h"

namespace tw::test {
namespace {

// Hands each frame's new sounds to the output, as the window's draw step does.
class Listening : public FrameSystem {
 public:
  Listening(Engine& engine, SoundOutput& sound) : engine_(engine), sound_(sound) {}
  void draw() override { sound_.playNew(engine_.scene()); }

 private:
  Engine& engine_;
  SoundOutput& sound_;
};

struct Case {
  const char* action;
  std::string steps;  // after the game scene's first two seconds
  const char* clip;
};

// Play `steps` on a fresh game; the clips started on the output.
std::vector<std::string> clipsOf(const std::string& steps, std::string* out) {
  ClassInfo::resetAllClassWide();
  Random::seed(7);
  Engine engine;
  installPlatform(engine);
  registerScenes(engine);
  engine.add(std::make_unique<PreferenceStore>(":memory:"));
  SoundOutput sound;
  if (!sound.open()) return {};
  engine.add(std::make_unique<Listening>(engine, sound));
  std::ostringstream log;
  ScenarioRunner runner(engine, log);
  const ScenarioResult result = runner.run("network online\nscene 1\nseconds 2\n" + steps, "sounds.scn");
  *out = log.str();
  if (result.failed || result.unrunnable || result.refused) return {"(the steps failed)"};
  return sound.clipsStarted();
}

TEST(ActionSoundsTest, EveryActionStartsItsClipOnTheAudioOutput) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::setEcho(false);
  const std::string openInventory = "tap inventory button\nseconds 1\n";
  const std::string questOne =
      "set-pref plank 5\nset-pref bush 5\nset-pref metal 5\nset-pref Hammar 1\nframes 2\ntap hammer button\nframes 2\n";
  const std::vector<Case> cases = {
      {"the sea and the wind", "frames 2\n", "sea and wind ambience"},
      {"the music", "frames 2\n", "raft music"},
      {"the inventory opens", openInventory, "inventory open"},
      {"and closes", (openInventory + "tap close\nframes 2\n"), "panel close"},
      {"a tab", (openInventory + "tap tab Free resources\nframes 2\n"), "tab page"},
      {"a make without materials", (openInventory + "call MenuInventory.Hammarcraft\nframes 2\n"), "refusal"},
      {"a video button", (openInventory + "tap tab Free resources\nframes 1\ntap reward water\nframes 2\n"),
       "video click"},
      {"no video to watch", (openInventory + "tap tab Free resources\nframes 1\nset WatchVideoBehaviour.novideo 1\nframes 2\n"),
       "refusal"},
      {"a tool button", "set-pref Hammar 1\nframes 2\ntap hammer button\nframes 2\n", "tool draw"},
      {"the hook button", "set-pref Hammar 1\nframes 2\ntap hammer button\nframes 2\ntap hook button\nframes 2\n",
       "tool draw"},
      {"a build without materials", "set-pref Hammar 1\nframes 2\ntap hammer button\nframes 2\ntap hammer control\nframes 2\n",
       "refusal"},
      {"a quest cleared", (questOne + "tap hammer control\nseconds 10.5\n"), "cleared fanfare"},
      {"the hook hits the water",
       "call InstantiateHook.PressForceApply\nseconds 1\ncall InstantiateHook.UpForceApply\nseconds 3\n", "hook splash"},
      {"falling in", "key W\nseconds 3\n", "watersplash"},
      {"drowning", "key W\nseconds 40\n", "drown gurgle"},
      {"death", "key W\nseconds 120\n", "death"},
      {"the shark's bite", "set BiteAttackShark.timer 179.9\nseconds 4\n", "shark bite"},
      {"the spear's thrust", "set-pref Spear 1\nframes 2\ntap spear button\nframes 2\ntap spear control\nframes 2\n",
       "spear thrust"},
      {"a thrust that finds nothing", "set-pref Spear 1\nframes 2\ntap spear button\nframes 2\ntap spear control\nframes 2\n",
       "spear miss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    std::string log;
    const std::vector<std::string> clips = clipsOf(c.steps, &log);
    ASSERT_FALSE(clips.empty()) << "no audio output";
    EXPECT_NE(std::find(clips.begin(), clips.end(), c.clip), clips.end()) << c.clip << " never started\n" << log;
  }
}

}  // namespace
}  // namespace tw::test
