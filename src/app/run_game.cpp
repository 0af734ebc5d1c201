#include "app/run_game.h"

#include <csignal>
#include <iostream>
#include <optional>

#include "app/play/autoplay.h"
#include "app/command_line.h"
#include "app/replay_run.h"
#include "app/play/headless_run.h"
#include "app/play/scenario_runner.h"
#include "app/stop_signals.h"
#include "app/desktop/window_bench.h"
#include "app/desktop/window_front_end.h"
#include "game/ads/ad_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"
#include "platform/device/user_dirs.h"
#include "scenes/scene_registry.h"

namespace {

// The exit code of a run whose changes did not all reach the store.
constexpr int kExitUnsaved = 3;
// The window's log file is kept under this size (and one earlier file as large).
constexpr long kLogFileBytes = 1L << 20;

tw::WindowOptions windowOptions(const tw::Settings& settings, const std::string& settingsFile) {
  tw::WindowOptions options;
  options.width = settings.getInt("window.width", options.width);
  options.height = settings.getInt("window.height", options.height);
  options.player = tw::PlayerSettings::from(settings);
  options.fullScreen = options.player.fullScreen;
  // The settings screen saves to the file the settings came from.
  options.settingsPath = settingsFile;
  return options;
}

int runInWindow(tw::Engine& engine, const tw::Settings& settings, const std::string& settingsFile, tw::Autoplay* bot,
                bool bench) {
  tw::WindowOptions options = windowOptions(settings, settingsFile);
  // A refused start scene closes the window after the frame that built it.
  options.beforeFrame = [&engine, bot](int) {
    if (engine.scene().refused()) engine.requestQuit();
    if (bot) bot->beforeFrame();
  };
  options.frames = settings.getInt("run.frames", -1);
  options.screenshotPath = settings.getString("run.screenshot", "");
  return bench ? tw::runWindowBench(engine, options, std::cout) : tw::runWindow(engine, options);
}

}  // namespace

namespace tw {

int runGame(int argc, char** argv, const std::function<void(Engine&)>& registerScenes) {
  tw::Settings settings;
  const tw::CommandLine cl = tw::parseCommandLine(argc, argv, settings, std::cout, std::cerr);
  if (cl.exitNow) return cl.exitCode;
  // Before anything reads them: a bad ad setting stops the program like any other.
  const std::vector<std::string> adProblems = tw::validateAdSettings(settings);
  for (const std::string& p : adProblems) std::cerr << "tidewrack: " << tw::printable(p) << '\n';
  if (!adProblems.empty()) return 2;
  if (!cl.replay.empty()) return tw::playReplay(cl, settings, registerScenes, std::cout, std::cerr);

  // The game in a window keeps its log in a file; the terminal shows only
  // warnings and errors. Headless runs and scenarios print as they always have.
  const bool plainRun = cl.scenario.empty();
  if (plainRun && !cl.headless) tw::Log::toFile(tw::defaultLogPath(), kLogFileBytes);

  tw::Engine engine(tw::engineConfig(settings));
  registerScenes(engine);
  // An unknown start scene stops the program before the store is opened (the engine names the index).
  if (plainRun) {
    engine.loadScene(settings.getInt("run.scene", tw::kStartScene));
    if (!engine.sceneLoadPending()) return 2;
  }
  tw::applySettings(settings, engine);
  auto* store = engine.service<tw::PreferenceStore>();
  // A store that is not this game's to use (another running game's, another program's, not a file).
  if (store && !store->refusal().empty()) {
    std::cerr << "tidewrack: " << tw::printable(store->refusal()) << '\n';
    return 2;
  }
  if (cl.reportSaves && store) store->reportSaves(&std::cout);
  tw::installStopSignals();
  engine.add(tw::quitOnStopSignal());
  // A scenario loads its own scenes.
  const int startScene = plainRun ? settings.getInt("run.scene", tw::kStartScene) : -1;
  if (!tw::startRecording(engine, cl, settings, startScene, !cl.headless, std::cerr)) {
    engine.shutdown();
    return 2;
  }

  int rc = 0;
  const auto stopped = [] { return tw::stopSignal() != 0; };
  if (!cl.scenario.empty() && cl.headless) {
    tw::ScenarioRunner runner(engine, std::cout);
    runner.stopWhen(stopped);
    rc = runner.runFile(cl.scenario).exitCode();
  } else if (!cl.scenario.empty()) {
    // In the window every frame is drawn, and "screenshot FILE" lines write
    // what it shows; --screenshot writes the view the scenario ends on.
    const std::string lastShot = settings.getString("run.screenshot", "");
    rc = tw::driveWindow(engine, windowOptions(settings, cl.settingsFile), [&](tw::DrivenWindow& window) {
      tw::ScenarioRunner runner(engine, std::cout);
      runner.stopWhen(stopped);
      runner.onScreenshot([&window](const std::string& path) { return window.screenshot(path); });
      const int code = runner.runFile(cl.scenario).exitCode();
      if (code == 0 && !lastShot.empty() && !window.screenshot(lastShot)) return tw::kScreenshotFailed;
      return code;
    });
  } else {
    std::optional<tw::Autoplay> bot;
    if (cl.autoplay)
      bot.emplace(engine, std::cout,
                  tw::AutoplayOptions{settings.getBool("autoplay.report_throws", false),
                                      settings.getString("autoplay.mode", "full") == "novice"});
    tw::Autoplay* b = bot ? &*bot : nullptr;
    rc = cl.headless ? tw::runHeadless(engine, settings, b, std::cerr) : runInWindow(engine, settings, cl.settingsFile, b, cl.bench);
    if (bot) bot->summary();
    if (engine.scene().refused()) {
      std::cerr << "tidewrack: " << engine.scene().refusal() << '\n';
      rc = 2;
    }
  }
  tw::finishRecording(engine);
  engine.shutdown();
  if (const int code = tw::stopExitCode()) {
    std::cerr << "tidewrack: stopped by " << (tw::stopSignal() == SIGINT ? "SIGINT" : "SIGTERM") << '\n';
    return code;
  }
  // The store has said which file and how many keys; the run must not look like a success.
  if (store && !store->allSaved() && rc == 0) rc = kExitUnsaved;
  return rc;
}

}  // namespace tw
