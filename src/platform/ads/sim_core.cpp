/*
 * Keeps one full-screen ad at most and reports its end through a callback. present() stores the ad
 * under a fresh serial and queues its start; a timer or end() then queues finish(), which clears
 * the record. The mutex guards that record and is released before the end callback runs.
 */
#include "platform/ads/sim_core.h"

#include <algorithm>

namespace tw::ads {

const char* adNetworkName(AdNetwork network) { return network == AdNetwork::Primary ? "primary" : "secondary"; }

const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::RewardedVideo:
      return "rewarded video";
    case AdFormat::Video:
      return "video";
  }
  return "?";
}

namespace detail {

SimCore::SimCore(MainThreadQueue& queue, Pacing pacing, bool manualMode, unsigned seed)
    : manual(manualMode), random_(seed), thread_(queue, pacing) {}

bool SimCore::present(OnScreenAd ad, std::function<void()> onStart, std::function<void(ShowEnd)> onEnd) {
  std::lock_guard lock(mutex);
  if (showing_) return false;
  const std::uint64_t serial = nextSerial_++;
  ad.timeLeft = ad.duration;
  showing_ = Showing{ad, thread_.now(), serial, std::move(onEnd)};
  // Queued under the lock, so end() cannot see this ad and queue its finish ahead of the start.
  raise(std::move(onStart));
  // In manual mode the test ends the show; otherwise its duration does.
  if (!manual) thread_.after(ad.duration, [this, serial] { finish(serial, ShowEnd::Timeout); });
  return true;
}

std::optional<OnScreenAd> SimCore::onScreen() const {
  std::lock_guard lock(mutex);
  if (!showing_) return std::nullopt;
  OnScreenAd ad = showing_->ad;
  // Clamped because a manual show can outlast its duration: 7 s into a 5 s ad gives 0, not -2.
  ad.timeLeft = std::max(0.0, ad.duration - (thread_.now() - showing_->startedAt));
  return ad;
}

void SimCore::close() {
  bool timeUp;
  {
    std::lock_guard lock(mutex);
    if (!showing_) return;
    timeUp = thread_.now() - showing_->startedAt >= showing_->ad.duration;
  }
  // Called after the lock is released, since end() takes the same non-recursive mutex.
  end(timeUp ? ShowEnd::Completed : ShowEnd::Closed);
}

void SimCore::end(ShowEnd how) {
  std::uint64_t serial;
  {
    std::lock_guard lock(mutex);
    if (!showing_) return;
    // Ties the queued finish to this ad, so it cannot end a later one.
    serial = showing_->serial;
  }
  raise([this, serial, how] { finish(serial, how); });
}

void SimCore::finish(std::uint64_t serial, ShowEnd how) {
  std::function<void(ShowEnd)> onEnd;
  {
    std::lock_guard lock(mutex);
    // Already ended another way (closed early, then its timer ran out).
    if (!showing_ || showing_->serial != serial) return;
    // Moved out before reset() destroys it, then called unlocked so that it may present the next
    // ad.
    onEnd = std::move(showing_->onEnd);
    showing_.reset();
  }
  onEnd(how);
}

}  // namespace detail
}  // namespace tw::ads
