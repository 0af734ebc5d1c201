#include "app/stop_signals.h"

#include <csignal>

#include "platform/core/engine.h"

namespace tw {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void onStopSignal(int signal) {
  if (g_signal != 0) {
    // The second signal: whoever sent it wants the process gone now.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  g_signal = signal;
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
