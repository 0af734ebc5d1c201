/*
 * Runs timed jobs on one background thread, earliest due time first. after() files a job under its
 * due time, and run() takes it off the map once the clock has reached that time. In frame pacing
 * advanceTo() sets the clock and blocks until run() finds nothing more due; in real time run()
 * sleeps until the next due time. One mutex guards the jobs, the clock and the flags.
 */
#include "platform/ads/sdk_thread.h"

#include <exception>

#include "platform/core/background_thread.h"
#include "platform/core/log.h"

namespace tw::ads {

SdkThread::SdkThread(MainThreadQueue& queue, Pacing pacing)
    : queue_(queue), pacing_(pacing), thread_(startBackgroundThread([this] { run(); })) {
  queue_.addSource(this);
}

void SdkThread::stop() {
  if (!thread_.joinable()) return;
  queue_.removeSource(this);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // The jobs may hold state of their owner: let it go now, on this thread.
  decltype(jobs_) dropped;
  // Locals are destroyed in reverse order, so the mutex is released before the dropped jobs are
  // destroyed.
  std::lock_guard lock(mutex_);
  dropped.swap(jobs_);
}

void SdkThread::after(double delay, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    // The counter breaks ties: jobs with the same due time run in the order they were added.
    jobs_.emplace(std::make_pair(nowLocked() + delay, nextOrder_++), std::move(job));
  }
  wake_.notify_all();
}

double SdkThread::now() const {
  std::lock_guard lock(mutex_);
  return nowLocked();
}

double SdkThread::nowLocked() const {
  if (pacing_ == Pacing::Frame) return clock_;
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

void SdkThread::advanceTo(double now) {
  if (pacing_ != Pacing::Frame) return;
  std::unique_lock lock(mutex_);
  clock_ = now;
  // Nothing due: no hand-shake, the frame goes on at once.
  if (jobs_.empty() || jobs_.begin()->first.first > clock_) return;
  stepping_ = true;
  wake_.notify_all();
  idle_.wait(lock, [this] { return !stepping_; });
}

void SdkThread::run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (pacing_ == Pacing::Frame && !stepping_) {
      wake_.wait(lock);
      continue;
    }
    auto next = jobs_.begin();
    if (next != jobs_.end() && next->first.first <= nowLocked()) {
      std::function<void()> job = std::move(next->second);
      jobs_.erase(next);
      // Unlocked while the job runs, because it may call after() or now(), which take this mutex.
      lock.unlock();
      try {
        job();
      } catch (const std::exception& e) {
        // The log belongs to the main thread.
        queue_.post([what = std::string(e.what())] { Log::error("an ad network job failed: " + what); });
      }
      lock.lock();
      continue;
    }
    if (pacing_ == Pacing::Frame) {
      // Reached only when nothing is due, so a zero-delay job added by another job still runs in
      // the same step.
      stepping_ = false;
      idle_.notify_all();
    } else if (next == jobs_.end()) {
      wake_.wait(lock);
    } else {
      const auto due = start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(next->first.first));
      wake_.wait_until(lock, due);
    }
  }
}

}  // namespace tw::ads
