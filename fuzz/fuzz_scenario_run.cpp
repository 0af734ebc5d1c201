// Fuzz target: a scenario file's text run as the runner runs it, on the
// runner's fixture scene with an in-memory store, for at most a few hundred
// frames (the file's own bounds on frames and spawns are checked first, as
// they are before every run).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/play/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/settings.h"
#include "platform/install/install_platform.h"
#include "support/scenes/fixture_scenes.h"

namespace {
// Enough to load a scene or two and play them a little; a run stops here between two frames.
constexpr long kMostFrames = 300;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tw::Log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  tw::Engine engine;
  tw::Settings settings;
  settings.set("store.path", ":memory:");
  settings.set("device.network", "offline");
  tw::installPlatform(engine, settings);
  tw::registerFixtureScenes(engine);
  engine.loadScene(tw::kRunnerTestScene);
  engine.runFrames(2);
  std::ostringstream out;
  tw::ScenarioRunner runner(engine, out);
  runner.stopWhen([&engine] { return engine.frameCount() >= kMostFrames; });
  runner.run(text, "fuzz.scn");
  engine.shutdown();
  return 0;
}
