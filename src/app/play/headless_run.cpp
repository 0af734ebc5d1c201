/*
 * Steps the engine one frame at a time until the frame count is reached, the engine asks to quit,
 * the scene refuses, or the bot finishes, fails or runs out of game time. The bot is asked about
 * its state and gives its input before each frame, so the frame that follows acts on it.
 */
#include "app/play/headless_run.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include "app/play/autoplay.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/settings.h"

namespace tw {

long long headlessFrames(const Settings& settings, double frameTime) {
  // A frame count wins over a length in seconds when both are set.
  if (settings.has("run.frames")) return settings.getInt64("run.frames", kDefaultHeadlessFrames);
  // A hair below a whole frame counts as that frame, so 1 s at 1/60 is 60 frames, not 61.
  if (settings.has("run.seconds"))
    return static_cast<long long>(std::ceil(settings.getDouble("run.seconds", 0) / frameTime - 1e-6));
  return -1;
}

int runHeadless(Engine& engine, const Settings& settings, Autoplay* bot, std::ostream& err) {
  long long frames = headlessFrames(settings, engine.config().frameTime);
  // With a bot, -1 is kept and the loop below has no frame limit; the bot's own checks end it.
  if (frames < 0 && !bot) frames = kDefaultHeadlessFrames;
  const double capSeconds = settings.getDouble("autoplay.max_game_hours", kDefaultMaxGameHours) * 3600.0;
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastProgress = Clock::now();
  int rc = 0;
  for (long long i = 0; frames < 0 || i < frames; ++i) {
    if (engine.quitRequested() || engine.scene().refused()) break;
    if (bot) {
      // Success is tested before failure and the time limit, so a bot that finishes just as the
      // limit passes still returns 0.
      if (bot->done()) break;
      if (bot->failed()) {
        err << "tidewrack: autoplay: " << bot->failure() << '\n';
        rc = 1;
        break;
      }
      if (engine.unscaledTime() >= capSeconds) {
        err << "tidewrack: autoplay: gave up: " << settings.getDouble("autoplay.max_game_hours", kDefaultMaxGameHours)
            << " h of game time passed ";
        if (bot->reachedAGame())
          err << "with " << bot->questsDone() << " of 10 quests done\n";
        else  // the startup gate opens the menu only once the network is reached
          err << "in the menu, which never let a game start (offline? --network online)\n";
        rc = 1;
        break;
      }
      bot->beforeFrame();
    }
    engine.runFrames(1);
    // Measured on the steady clock, so changes to the system time do not disturb the gap between
    // progress lines.
    if (bot && Clock::now() - lastProgress >= std::chrono::duration<double>(kProgressWallSeconds)) {
      bot->progress();
      lastProgress = Clock::now();
    }
  }
  Log::info("headless run ended after " + std::to_string(engine.frameCount()) + " frames, " +
            std::to_string(static_cast<long long>(engine.time())) + " s of game time");
  return rc;
}

}  // namespace tw
