#pragma once
// The main-thread hand-over: the ad network SDKs raise their events on
// threads of their own, and game code may only touch scenes and the store on
// the main thread. Anything posted here, from any thread, runs on the main
// thread at step 1 of the next frame, in posting order, before any component
// ticks.
//
// Event sources paced by the frame (the SDK simulators in their default mode)
// register here: at step 1 each source is first advanced to the frame's
// unscaled time and raises everything due by then, so what a frame sees does
// not depend on how the threads happened to be scheduled.

#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/engine.h"

namespace tw {

class MainThreadQueue : public FrameSystem {
 public:
  // Something that raises events on another thread in step with the frames.
  class Source {
   public:
    virtual ~Source() = default;
    // Main thread, step 1: raise everything due by `now` (unscaled seconds) before returning.
    virtual void advanceTo(double now) = 0;
  };

  // ---- any thread ----
  // Run `call` on the main thread at the start of the next frame.
  void post(std::function<void()> call);
  // A function that, called on any thread, posts `fn` with copies of its arguments.
  template <class... A>
  std::function<void(A...)> marshal(std::function<void(A...)> fn);
  // Calls waiting for the next frame.
  std::size_t pending() const;

  // ---- main thread ----
  void addSource(Source* source);
  void removeSource(Source* source);
  // Step 1: advance the sources, then run what has been posted so far. Calls
  // posted while this runs wait for the next frame.
  void carryEvents() override;

  // The queue of the current engine (installPlatform adds it).
  static MainThreadQueue& current();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> calls_;
  std::vector<Source*> sources_;
  std::vector<Source*> spareSources_;  // carryEvents's snapshot, kept for its room
};

template <class... A>
std::function<void(A...)> MainThreadQueue::marshal(std::function<void(A...)> fn) {
  return [this, fn = std::move(fn)](A... args) { post([fn, args...] { fn(args...); }); };
}

}  // namespace tw
