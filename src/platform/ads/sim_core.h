#pragma once
// What both ad network simulators share: their thread, the lock over their
// state, a seeded random source and the one full-screen ad they may be
// showing. Internal to the simulators.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>

#include "platform/ads/ad_types.h"
#include "platform/ads/sdk_thread.h"

namespace tw::ads::detail {

// How a full-screen ad ended.
enum class ShowEnd {
  Closed,     // the player closed it before the end
  Completed,  // watched to the end
  Failed,     // the ad could not play
  Timeout,    // its duration ran out in automatic mode: the configured outcome applies
};

class SimCore {
 public:
  SimCore(MainThreadQueue& queue, Pacing pacing, bool manual, unsigned seed);
  // Derived simulators stop the thread first thing in their destructors.
  ~SimCore() { thread_.stop(); }
  SimCore(const SimCore&) = delete;
  SimCore& operator=(const SimCore&) = delete;

  // ---- the ad on screen ----
  // Put an ad on screen: `onStart` runs on the SDK thread at the next step,
  // `onEnd` once the ad ends. False when another ad of this network is
  // already showing. Call without the lock.
  bool present(OnScreenAd ad, std::function<void()> onStart, std::function<void(ShowEnd)> onEnd);
  std::optional<OnScreenAd> onScreen() const;
  // The player closes the ad: completed once its time is up, closed before.
  void close();
  // End the ad on screen this way (on the SDK thread, at the next step).
  void end(ShowEnd how);

  // Raise `job` on the SDK thread now (at the next step in frame pacing).
  void raise(std::function<void()> job) { thread_.after(0.0, std::move(job)); }
  SdkThread& thread() { return thread_; }
  // A draw in [0, 1) from the seeded source; call with the lock held.
  double draw() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

  mutable std::mutex mutex;  // guards the simulator's own state
  const bool manual;

 private:
  struct Showing {
    OnScreenAd ad;
    double startedAt = 0.0;
    std::uint64_t serial = 0;
    std::function<void(ShowEnd)> onEnd;
  };
  void finish(std::uint64_t serial, ShowEnd how);

  std::mt19937 random_;
  std::optional<Showing> showing_;
  std::uint64_t nextSerial_ = 1;
  // Last: it starts in its constructor and is joined before anything above goes.
  SdkThread thread_;
};

}  // namespace tw::ads::detail
