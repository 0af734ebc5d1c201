#pragma once
// A thread of the game's own that never takes the process's stop signals
// (SIGINT, SIGTERM). They all go to the main thread then, so a second one is
// handled there straight after the first, before the orderly end can run.

#include <functional>
#include <thread>

namespace tw {

std::thread startBackgroundThread(std::function<void()> body);

}  // namespace tw
