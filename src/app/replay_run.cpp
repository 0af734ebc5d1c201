/*
 * Starts and ends the recording of a run, and plays a recorded run back on a fresh engine.
 * Playback reads the file first, rebuilds the recorded settings from it and configures the engine
 * with those, so the watcher's own settings reach no further than the window size and the
 * screenshot path. Scenes and the scenario line handler are in place before playback begins, and
 * either the window or the headless loop then drives it to an exit code.
 */
#include "app/replay_run.h"

#include <ostream>

#include "app/command_line.h"
#include "app/desktop/window_front_end.h"
#include "app/play/player_input.h"
#include "app/play/player_settings.h"
#include "app/play/replay_folder.h"
#include "app/play/replay_playback.h"
#include "app/play/replay_recorder.h"
#include "app/play/scenario_runner.h"
#include "game/ads/ad_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/settings.h"

namespace tw {

bool startRecording(Engine& engine, const CommandLine& cl, const Settings& settings, int startScene, bool window,
                    std::ostream& err) {
  std::string path = cl.record, error;
  if (path.empty()) {
    const int keep = settings.getInt("replay.keep", kReplaysKept);
    if (!window || cl.bench || keep <= 0) return true;
    path = nextReplayPath(defaultReplayFolder(), keep, error);
    if (path.empty()) {
      err << "tidewrack: warning: this run is not recorded: " << error << '\n';
      return true;
    }
  }
  // An unusable path counts as fatal just when the user named it; cl.record is tested again below
  // because path may hold the default by now.
  if (ReplayRecorder::start(engine, settings, startScene, path, error)) return true;
  if (!cl.record.empty()) {
    err << "tidewrack: " << error << '\n';
    return false;
  }
  err << "tidewrack: warning: this run is not recorded: " << error << '\n';
  return true;
}

void finishRecording(Engine& engine) {
  if (ReplayRecorder* recorder = ReplayRecorder::of(engine)) recorder->finish();
}

int playReplay(const CommandLine& cl, const Settings& settings, const std::function<void(Engine&)>& registerScenes,
               std::ostream& out, std::ostream& err) {
  ReplayPlayback playback;
  std::string error;
  if (!playback.open(cl.replay, error)) {
    err << "tidewrack: " << error << '\n';
    return 2;
  }
  Settings played;
  playback.settingsInto(played);
  // The body returns, so the first problem alone is printed and the engine is never built.
  for (const std::string& p : validateAdSettings(played)) {
    err << "tidewrack: " << cl.replay << ": " << p << '\n';
    return 2;
  }
  Engine engine(engineConfig(played));
  applySettings(played, engine);
  registerScenes(engine);
  PlayerInput::of(engine).onScenarioLine(
      [&engine](const std::string& line, std::string& problem) { return ScenarioRunner::replayLine(engine, line, problem); });
  // From here on the engine exists, so a failure must shut it down before returning.
  if (!playback.begin(engine, error)) {
    err << "tidewrack: " << error << '\n';
    engine.shutdown();
    return 2;
  }
  if (cl.until >= 0) playback.stopAt(long(cl.until));

  int rc = 0;
  const std::string screenshot = settings.getString("run.screenshot", "");
  if (cl.window || !screenshot.empty()) {
    // A screenshot needs the window's drawing; without --window it runs unpaced.
    WindowOptions options;
    // The recorded size wins, then the watcher's setting, then the WindowOptions default.
    options.width = played.getInt("window.width", settings.getInt("window.width", options.width));
    options.height = played.getInt("window.height", settings.getInt("window.height", options.height));
    options.screenshotPath = screenshot;
    // The recorded player's HUD scale and look; nothing the watcher changes is saved.
    options.player = PlayerSettings::from(played);
    // Borrowed pointer: playback is a local that outlives the runWindow call.
    options.source = &playback;
    options.sourcePaced = cl.window;
    options.title = "Tidewrack replay: " + cl.replay;
    rc = runWindow(engine, options);
    out << playback.report() << '\n';
    // A window failure keeps its own code; the playback's verdict counts once the window ended
    // well.
    if (rc == kWindowOk) rc = playback.exitCode();
  } else {
    rc = playHeadless(playback, engine, out);
  }
  engine.shutdown();
  return rc;
}

}  // namespace tw
