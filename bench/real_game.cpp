// The game's own scene played headless by the bot at 60 frames per game
// second, as `tidewrack --headless --autoplay` plays it:
//   BM_RealGameFrame   one frame of play, after ten minutes of it (the sea
//                      stocked with debris, the shark on its rounds):
//                      "sim_s_per_wall_s" is game seconds per wall second,
//                      "physics_share" the part of the frame spent in the
//                      physics step (Bullet and the engine's sync around it),
//                      the rest is the engine's other phases, the game's
//                      components and the bot;
//   BM_FullPlaythrough from the menu to the tenth quest done, one run per seed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "app/play/autoplay.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/install/install_platform.h"
#include "scenes/scene_registry.h"

namespace {

using namespace tw;
using Clock = std::chrono::steady_clock;

// Systems run each phase in the order they were added: one added before the
// platform and one after it bracket the physics step.
struct StepClock {
  Clock::time_point started;
  Clock::duration inStep{};
};
struct StepStart : FrameSystem {
  StepClock& clock;
  explicit StepStart(StepClock& c) : clock(c) {}
  void fixedStep(float) override { clock.started = Clock::now(); }
};
struct StepEnd : FrameSystem {
  StepClock& clock;
  explicit StepEnd(StepClock& c) : clock(c) {}
  void fixedStep(float) override { clock.inStep += Clock::now() - clock.started; }
};

struct Game {
  StepClock step;
  std::unique_ptr<Engine> engine;
  std::ostringstream out;
  std::unique_ptr<Autoplay> bot;

  explicit Game(std::uint64_t seed) {
    Log::setEcho(false);
    ClassInfo::resetAllClassWide();
    engine = std::make_unique<Engine>();
    engine->add(std::make_unique<StepStart>(step));
    installPlatform(*engine);
    engine->add(std::make_unique<StepEnd>(step));
    engine->add(std::make_unique<PreferenceStore>(":memory:"));
    Device::of(*engine).setNetworkMode(NetworkMode::Online);
    Random::seed(seed);
    registerScenes(*engine);
    bot = std::make_unique<Autoplay>(*engine, out);
    engine->loadScene(kStartScene);
  }
  void frame() {
    bot->beforeFrame();
    engine->runFrames(1);
  }
  void playUntil(double gameSeconds) {
    while (engine->time() < gameSeconds && !bot->done() && !bot->failed()) frame();
  }
};

void BM_RealGameFrame(benchmark::State& state) {
  Game game(3);
  game.playUntil(600);
  game.step.inStep = {};
  const Clock::time_point started = Clock::now();
  for (auto _ : state) game.frame();
  const double wall = std::chrono::duration<double>(Clock::now() - started).count();
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * game.engine->config().frameTime,
                         benchmark::Counter::kIsRate);
  state.counters["physics_share"] = std::chrono::duration<double>(game.step.inStep).count() / wall;
}

void BM_FullPlaythrough(benchmark::State& state) {
  double gameSeconds = 0;
  for (auto _ : state) {
    Game game(static_cast<std::uint64_t>(state.range(0)));
    game.playUntil(4 * 3600.0);
    if (!game.bot->done()) state.SkipWithError("the bot did not finish the ten quests");
    gameSeconds = game.engine->time();
  }
  state.counters["game_s"] = gameSeconds;
}

BENCHMARK(BM_RealGameFrame)->Iterations(36000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPlaythrough)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
