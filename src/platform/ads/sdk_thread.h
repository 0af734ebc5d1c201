#pragma once
// The thread an ad network simulator raises its events on, with a job queue
// ordered by due time on the SDK's clock.
//
// Two pacings:
//   Frame     the clock is the engine's unscaled time, advanced at step 1 of
//             each frame; the frame waits until every job due by then has
//             run. Reproducible: the default for headless runs and tests.
//   RealTime  the clock is a steady clock and jobs run as they fall due,
//             while the frames go on, as a real SDK's threads would.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/main_thread_queue.h"

namespace tw::ads {

enum class Pacing { Frame, RealTime };

class SdkThread : public MainThreadQueue::Source {
 public:
  // Registers with the queue (main thread); the queue must outlive this.
  SdkThread(MainThreadQueue& queue, Pacing pacing);
  ~SdkThread() override { stop(); }
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  // ---- any thread ----
  // Run `job` on the SDK thread once `delay` seconds have passed on the SDK clock.
  void after(double delay, std::function<void()> job);
  // Seconds on the SDK clock.
  double now() const;
  Pacing pacing() const { return pacing_; }
  bool onThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }
  // The main-thread queue the SDK's diagnostics and listeners go through.
  MainThreadQueue& queue() const { return queue_; }

  // Step 1 of a frame (frame pacing only; a no-op in real time).
  void advanceTo(double now) override;
  // Main thread: end the thread; jobs not yet run are dropped. Owners call
  // this before the state their jobs touch goes away.
  void stop();

 private:
  using Clock = std::chrono::steady_clock;
  void run();
  double nowLocked() const;

  MainThreadQueue& queue_;
  const Pacing pacing_;
  const Clock::time_point start_ = Clock::now();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<std::pair<double, std::uint64_t>, std::function<void()>> jobs_;  // (due, order) -> job
  std::uint64_t nextOrder_ = 0;
  double clock_ = 0.0;     // frame pacing: unscaled time at the last frame start
  bool stepping_ = false;  // frame pacing: the thread is running the jobs of a step
  bool stop_ = false;
  std::thread thread_;     // last: starts once everything above is ready
};

}  // namespace tw::ads
