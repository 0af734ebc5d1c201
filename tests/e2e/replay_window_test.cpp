// A game played in a real window (SDL's offscreen driver) with input pushed
// as SDL events: a throw held and let go on the throw button, a walk with
// the keys, mouse look, pause and resume with Escape. Recorded as it plays,
// it replays headless through every check to the same state and store.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/command_line.h"
#include "app/desktop/window_front_end.h"
#include "app/play/replay_playback.h"
#include "app/play/replay_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "scenes/scene_registry.h"
#include "support/window_test_support.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// The position stays at the centre of a 1280 x 720 window, and only the relative motion carries
// the look, so repeated calls add up without the pointer reaching an edge.
void pushLook(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 640;
  e.motion.y = 360;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
}

void pushRightButton(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
}

TEST(ReplayOfAWindowGame, PlaysBackHeadlessToTheSameChecksAndStore) {
  // The last argument 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::setEcho(false);
  const fs::path file = fs::temp_directory_path() / ("tw-window-replay-" + std::to_string(getpid()) + ".twr");
  Settings settings;
  settings.set("device.network", "online");
  settings.set("store.path", ":memory:");
  settings.set("run.seed", "11");

  // Kept outside the block because the recording engine is gone before the playback one is built,
  // and its final state must outlive it.
  StateDigest recorded;
  bool hookWentOut = false;
  {
    Engine engine(engineConfig(settings));
    applySettings(settings, engine);
    registerScenes(engine);
    std::string error;
    // Recording starts before the scene is loaded, so that the load and the first frame fall
    // inside it.
    ASSERT_TRUE(ReplayRecorder::start(engine, settings, kNewGameScene, file.string(), error)) << error;
    engine.loadScene(kNewGameScene);

    WindowOptions options;
    options.vsync = false;
    options.frames = 420;
    int throwX = 0, throwY = 0;
    options.beforeFrame = [&](int frame) {
      if (frame == 3) {
        for (Button* b : engine.scene().findComponents<Button>())
          if (b->onPress.calls("InstantiateHook", "PressForceApply")) {
            // The rect's y runs up from the bottom while SDL's mouse y runs down from the top,
            // hence the flip below: a centre at y 100 is clicked at 620.
            const Rect r = b->gameObject().get<RectTransform>()->rectOn(Vec2(1280.0f, 720.0f));
            throwX = int(r.centre().x);
            throwY = 720 - int(r.centre().y);
          }
      }
      if (frame == 5) pushMouse(SDL_MOUSEBUTTONDOWN, throwX, throwY);
      if (frame == 40) pushMouse(SDL_MOUSEBUTTONUP, throwX, throwY);
      if (frame == 200) pushKey(SDL_KEYDOWN, SDLK_w);
      if (frame == 260) pushKey(SDL_KEYUP, SDLK_w);
      if (frame == 270) pushRightButton(SDL_MOUSEBUTTONDOWN);
      // Frames 271 to 299 make 29 moves, 203 across and -58 vertically in all, while the right
      // button is held.
      if (frame > 270 && frame < 300) pushLook(7, -2);
      if (frame == 300) pushRightButton(SDL_MOUSEBUTTONUP);
      // The first Escape pauses and the second, 40 frames later, resumes.
      if (frame == 320 || frame == 360) {
        pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
        pushKey(SDL_KEYUP, SDLK_ESCAPE);
      }
      // Latched on each frame, since the hook may be back in by the last one.
      hookWentOut = hookWentOut || digestOf(engine).hook != "in";
    };
    ASSERT_EQ(runWindow(engine, options), kWindowOk);
    // The recording is closed while the engine that holds the recorder still exists; the digest is
    // then read before shutdown.
    ReplayRecorder::of(engine)->finish();
    recorded = digestOf(engine);
    engine.shutdown();
  }
  EXPECT_TRUE(hookWentOut) << "the throw made in the window did not send the hook out";

  ReplayPlayback playback;
  std::string error;
  ASSERT_TRUE(playback.open(file.string(), error)) << error;
  // Starts empty and is filled from the recording, so the seed and network mode come from the file
  // and not from the settings above.
  Settings played;
  playback.settingsInto(played);
  Engine engine(engineConfig(played));
  applySettings(played, engine);
  registerScenes(engine);
  ASSERT_TRUE(playback.begin(engine, error)) << error;
  std::ostringstream out;
  EXPECT_EQ(playHeadless(playback, engine, out), 0) << out.str();
  // The count must equal the frames set in the window options, which shows that playback did not
  // stop early.
  EXPECT_NE(out.str().find("420 frames played"), std::string::npos) << out.str();
  const StateDigest replayed = digestOf(engine);
  EXPECT_EQ(differenceOf(recorded, replayed), "");
  EXPECT_EQ(recorded.store, replayed.store);
  EXPECT_EQ(recorded.player, replayed.player);
  engine.shutdown();
  fs::remove(file);
}

}  // namespace
}  // namespace tw::test
