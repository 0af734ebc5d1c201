#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ad_event_log.h"
#include "platform/install/install_platform.h"
#include "platform/core/log.h"

namespace tw::test {
namespace {

// A real-time SDK raises its events as they fall due, while frames go on.
TEST(CrossThreadSdk, RealTimeLoadsArriveWhileFramesRun) {
  Log::setEcho(false);
  Engine engine;
  installPlatform(engine);
  ads::PrimaryAdSdk::Config config;
  config.pacing = ads::Pacing::RealTime;
  config.loadLatency = 0.001;
  config.fillRate = 0.5;
  ads::PrimaryAdSdk& sdk = ads::PrimaryAdSdk::install(engine, config);
  sdk.initialize("app-1");
  AdEventLog events;
  std::vector<std::unique_ptr<ads::InterstitialAd>> interstitials;
  for (int i = 0; i < 50; ++i) {
    interstitials.push_back(std::make_unique<ads::InterstitialAd>(sdk, "unit-" + std::to_string(i)));
    events.watch(*interstitials.back(), "i");
    interstitials.back()->loadAd({});
  }
  // Frames go on at their own pace; give the SDK's thread up to a few seconds.
  for (int f = 0; f < 5000 && events.lines.size() < interstitials.size(); ++f) {
    engine.runFrames(1);
    for (auto& ad : interstitials) ad->isLoaded();  // the main thread reads what the SDK thread writes
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(events.lines.size(), interstitials.size());
  int loaded = 0;
  for (auto& ad : interstitials) loaded += ad->isLoaded();
  EXPECT_EQ(loaded, std::count(events.lines.begin(), events.lines.end(), "i:loaded"));
  EXPECT_FALSE(events.raisedOnMainThread);
}

}  // namespace
}  // namespace tw::test
