#pragma once
// SIGINT and SIGTERM end a run the way quitting does: the frame under way
// finishes, the store writes out, the run prints what it prints at its end
// (the bot's summary, the scenario's count), and the program exits with
// 128 + the signal's number (130, 143). A second signal ends it at once.

#include <memory>

namespace tw {
class FrameSystem;

// Catch both signals from now on (a second one is left to end the process).
void installStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
// The exit code of a run a signal stopped (128 + its number), or 0.
int stopExitCode();
// A frame system that asks the engine to quit at the end of the frame in which a signal came.
std::unique_ptr<FrameSystem> quitOnStopSignal();

}  // namespace tw
