#include "platform/core/main_thread_queue.h"

#include <exception>
#include <utility>

#include "platform/core/log.h"

namespace tw {

void MainThreadQueue::post(std::function<void()> call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

void MainThreadQueue::addSource(Source* source) { sources_.push_back(source); }

void MainThreadQueue::removeSource(Source* source) { std::erase(sources_, source); }

void MainThreadQueue::carryEvents() {
  const double now = Engine::current().unscaledTime();
  // A snapshot: a source may be added while another raises its events. It
  // borrows a spare list, kept for its room, instead of allocating each frame.
  std::vector<Source*> sources = std::move(spareSources_);
  sources.assign(sources_.begin(), sources_.end());
  for (Source* s : sources) s->advanceTo(now);
  spareSources_ = std::move(sources);

  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(calls_);
  }
  for (auto& call : due) {
    // No exception escapes the frame: a failing handler costs one line.
    try {
      call();
    } catch (const std::exception& e) {
      Log::error(std::string("an event handler failed: ") + e.what());
    } catch (...) {
      Log::error("an event handler failed with an unknown exception");
    }
  }
}

MainThreadQueue& MainThreadQueue::current() {
  return Engine::current().installed<MainThreadQueue>();
}

}  // namespace tw
