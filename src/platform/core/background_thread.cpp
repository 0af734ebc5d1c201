#include "platform/core/background_thread.h"

#include <csignal>

#include <pthread.h>

namespace tw {

std::thread startBackgroundThread(std::function<void()> body) {
  // A new thread starts with its creator's signal mask: block the stop
  // signals for the moment it is made, then put the creator's mask back.
  sigset_t stops, before;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, &before);
  std::thread thread(std::move(body));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace tw
