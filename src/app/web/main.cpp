// tidewrack in the browser: the page passes its URL query as the command line
// (see pre.js). With a scenario it plays the file headless, prints its report
// and ends; otherwise the game runs in the page's canvas until the page closes.

#include <emscripten.h>

#include <iostream>
#include <vector>

#include "app/command_line.h"
#include "app/play/player_settings.h"
#include "app/play/scenario_runner.h"
#include "app/web/page_hooks.h"
#include "app/web/web_front_end.h"
#include "game/ads/ad_settings.h"
#include "platform/core/engine.h"
#include "platform/device/settings.h"
#include "scenes/scene_registry.h"

namespace {

// What the page's script reads when main is done (Module.twExit), as a program's exit code.
void finish(int code) { EM_ASM({ Module.twExit = $0; }, code); }

}  // namespace

int main(int argc, char** argv) {
  tw::Settings settings;
  const tw::CommandLine cl = tw::parseCommandLine(argc, argv, settings, std::cout, std::cerr);
  if (cl.exitNow) {
    finish(cl.exitCode);
    return cl.exitCode;
  }
  const std::vector<std::string> adProblems = tw::validateAdSettings(settings);
  for (const std::string& p : adProblems) std::cerr << "tidewrack: " << p << '\n';
  if (!adProblems.empty()) {
    finish(2);
    return 2;
  }

  // The engine lives as long as the page (the frame loop goes on after main returns).
  auto* engine = new tw::Engine(tw::engineConfig(settings));
  tw::applySettings(settings, *engine);
  tw::registerScenes(*engine);
  tw::installPageHooks(*engine);

  if (!cl.scenario.empty()) {
    const int code = tw::ScenarioRunner(*engine, std::cout).runFile(cl.scenario).exitCode();
    engine->shutdown();
    std::cout.flush();
    finish(code);
    return code;
  }
  engine->loadScene(settings.getInt("run.scene", tw::kStartScene));
  if (!engine->sceneLoadPending() || !tw::startWebFrontEnd(*engine, tw::PlayerSettings::from(settings))) {
    engine->shutdown();
    finish(2);
    return 2;
  }
  return 0;
}
