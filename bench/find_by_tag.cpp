// Find-by-tag cost with 10, 1,000 and 10,000 objects spread over twelve tags
// (one of them searched), as the hook and the debris search every frame.

#include <benchmark/benchmark.h>

#include "platform/install/install_platform.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// "barrel" sits at index 1, so populate() gives it to objects 1, 13, 25 and so on: 1 of 10, 84 of
// 1,000, 834 of 10,000.
const char* const kTags[] = {"Leaves", "barrel", "metal", "Rope", "plank", "cloth",
                             "bottle", "oil",    "medikit", "crates", "Fish", "bush"};

void populate(tw::Scene& scene, int objects) {
  // The 12 must equal the length of kTags; a larger divisor would read past its end.
  for (int i = 0; i < objects; ++i) scene.create("debris", kTags[i % 12]);
}

void BM_FindWithTag(benchmark::State& state) {
  tw::Engine engine;
  tw::installPlatform(engine);
  // Runs before the timed loop, so building the scene is not measured.
  populate(engine.scene(), static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine.scene().findWithTag("barrel"));
}

void BM_FindAllWithTag(benchmark::State& state) {
  tw::Engine engine;
  tw::installPlatform(engine);
  populate(engine.scene(), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Declared inside the loop, so each iteration also pays for destroying the result.
    auto found = engine.scene().findAllWithTag("barrel");
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = static_cast<double>(engine.scene().countWithTag("barrel"));
}

BENCHMARK(BM_FindWithTag)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FindAllWithTag)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace
