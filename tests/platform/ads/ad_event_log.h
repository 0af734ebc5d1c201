#pragma once
// Records the events of simulated ads as text ("interstitial:loaded",
// "rewarded:rewarded coins 1"), carried over to the main thread the way game
// code must, and notes whether any event was raised on the main thread.

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/ads/primary_ad_sdk.h"
#include "platform/ads/secondary_ad_sdk.h"

namespace tw::test {

class AdEventLog {
 public:
  std::vector<std::string> lines;              // main thread
  std::atomic<bool> raisedOnMainThread = false;

  // Every event of a primary ad object, under `name`.
  void watch(ads::PrimaryAdObject& ad, const std::string& name) {
    watch(ad.onAdLoaded(), name + ":loaded");
    watch(ad.onAdFailedToLoad(), name + ":failed");
    watch(ad.onAdOpening(), name + ":opening");
    watch(ad.onAdClosed(), name + ":closed");
    watch(ad.onAdLeavingApplication(), name + ":leaving");
  }
  void watch(ads::RewardBasedVideoAd& ad, const std::string& name) {
    watch(static_cast<ads::PrimaryAdObject&>(ad), name);
    watch(ad.onAdStarted(), name + ":started");
    watch(ad.onAdRewarded(), name + ":rewarded");
  }
  template <class Args>
  void watch(ads::AdEvent<Args>& event, const std::string& text) {
    event += [this, text, main = std::this_thread::get_id(), queue = &MainThreadQueue::current()](
                 const ads::AdSender&, const Args& args) {
      if (std::this_thread::get_id() == main) raisedOnMainThread = true;
      queue->post([this, line = text + detail(args)] { lines.push_back(line); });
    };
  }
  // Show options whose result is recorded as "name:0" (failed), ":1" (skipped), ":2" (finished).
  ads::ShowOptions result(const std::string& name) {
    return {[this, name, main = std::this_thread::get_id(), queue = &MainThreadQueue::current()](ads::ShowResult r) {
      if (std::this_thread::get_id() == main) raisedOnMainThread = true;
      queue->post([this, line = name + ":" + std::to_string(static_cast<int>(r))] { lines.push_back(line); });
    }};
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

 private:
  static std::string detail(const ads::EventArgs&) { return ""; }
  static std::string detail(const ads::AdFailedToLoadEventArgs& a) { return " " + a.message; }
  static std::string detail(const ads::Reward& r) {
    std::ostringstream s;
    s << " " << r.type << " " << r.amount;
    return s.str();
  }
};

using Lines = std::vector<std::string>;

}  // namespace tw::test
