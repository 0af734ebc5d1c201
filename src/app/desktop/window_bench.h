#pragma once
// The window's measurement mode (tidewrack --bench): frames drawn as fast as
// the driver allows, then one report of frame times and of the process's
// memory. Run it with LP_NUM_THREADS=2 to see the software rasteriser with
// two threads, and without to see it with all of them.

#include <iosfwd>

#include "app/desktop/window_front_end.h"

namespace tw {

class Engine;

// Frames run when the options do not say.
inline constexpr int kBenchFrames = 3000;

// Run the window unpaced for options.frames frames (kBenchFrames when not
// positive) and write the report to `out`; returns runWindow's code.
int runWindowBench(Engine& engine, WindowOptions options, std::ostream& out);

}  // namespace tw
