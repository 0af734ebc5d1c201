// Fuzz target: a scenario file's text, checked line by line as the runner
// does before it runs anything.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/play/scenario_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::ScenarioRunner::check(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scn");
  return 0;
}
