#include "app/stop_signals.h"

#include <atomic>
#include <csignal>

#include "platform/core/engine.h"

namespace tw {
namespace {

// Atomic, not just sig_atomic_t: the game's other threads may take one signal
// while the main thread takes the other, and exactly one of them is the first.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written in a signal handler");

extern "C" void onStopSignal(int signal) {
  int none = 0;
  if (!g_signal.compare_exchange_strong(none, signal)) {
    // The second signal: whoever sent it wants the process gone now.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

class QuitOnStopSignal : public FrameSystem {
 public:
  void endOfFrame() override {
    if (g_signal != 0 && Engine::hasCurrent()) Engine::current().requestQuit();
  }
};

}  // namespace

void installStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART: a read or write the signal interrupts goes on instead of failing.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() { return g_signal; }

int stopExitCode() { return g_signal != 0 ? 128 + g_signal : 0; }

std::unique_ptr<FrameSystem> quitOnStopSignal() { return std::make_unique<QuitOnStopSignal>(); }

}  // namespace tw
