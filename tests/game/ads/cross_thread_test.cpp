#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ad_world.h"
#include "game/state/state_keys.h"

namespace tw::test {
namespace {

// Both networks in real time: their threads raise loads, shows and rewards
// whenever they fall due while the frames go on, and the manager's handlers
// still run only on the main thread, between frames.
TEST(CrossThreadAds, RewardsFromNetworkThreadsAreGrantedWhileFramesRun) {
  AdWorld w(PlatformKind::Android, [](AdSettings& s) {
    s.primary.manual = s.secondary.manual = false;
    s.primary.pacing = s.secondary.pacing = ads::Pacing::RealTime;
    s.primary.fillRate = 1.0;
    s.primary.loadLatency = 0.002;
    s.primary.showDuration = 0.003;
    s.secondary.showDuration = 0.003;
    s.secondary.placements = {{"video", 0.002, true}, {"rewardedVideo", 0.002, true}};
  });
  w.makeManager([](AdsCallerManager& a) { a.test_Ad = false; });  // the primary video serves first
  WatchVideoBehaviour& request = w.makeRewardRequest();
  constexpr int kGrants = 10;
  for (int f = 0; f < 20000 && w.store().getInt("wood") < kGrants; ++f) {
    if (w.onScreen() == "nothing") request.WatchVideo("wood");
    w.frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_GE(w.store().getInt("wood"), kGrants);
  EXPECT_TRUE(w.log.contains("HandleRewardBasedVideoRewarded event received for 1 coins"));
  EXPECT_TRUE(w.log.contains("HandleInterstitialLoaded event received"));
}

}  // namespace
}  // namespace tw::test
