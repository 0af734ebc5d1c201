/*
 * Exercises the secondary ad SDK, whose ads belong to named placements that fill, are shown and
 * fill again. Tests configure the placements, initialise the SDK, then either let the clock fill
 * them or, in manual mode, call setReady(). A show reports one result through its callback, which
 * is carried to the main thread by a frame before the log is read. Initialisation has to succeed
 * first, since nothing fills without it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ad_event_log.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

using ads::SecondaryAdSdk;

// Each entry gives a placement's name and its fill delay in seconds. With manual set, the delays
// do not count and the test makes placements ready itself.
SecondaryAdSdk::Config placements(std::vector<SecondaryAdSdk::Placement> list, bool manual = false) {
  SecondaryAdSdk::Config c;
  c.manual = manual;
  c.placements = std::move(list);
  c.showDuration = 3.0;
  return c;
}

class SecondarySdk : public EngineTest {
 protected:
  AdEventLog events;
};

TEST_F(SecondarySdk, PlacementsGetReadyAfterTheirDelaysOnceInitialised) {
  SecondaryAdSdk& sdk = SecondaryAdSdk::install(engine, placements({{"video", 1.0}, {"rewardedVideo", 2.0}}));
  // Three seconds is longer than both delays, so this shows that they are counted from
  // initialisation and not from installation.
  seconds(3);
  EXPECT_FALSE(sdk.isReady("video")) << "nothing fills before initialisation";
  EXPECT_FALSE(sdk.getPlacementContent("video"));

  sdk.initialize("game-1", true);
  // The delays are 1.0 and 2.0 s. The checks fall at 0.95 s, 1.05 s and 2.05 s, just before and
  // after the first and just after the second.
  seconds(0.95);
  EXPECT_FALSE(sdk.isReady());
  seconds(0.1);
  EXPECT_TRUE(sdk.isReady()) << "the default placement is \"video\"";
  EXPECT_TRUE(sdk.isReady("video"));
  EXPECT_FALSE(sdk.isReady("rewardedVideo"));
  seconds(1.0);
  EXPECT_TRUE(sdk.isReady("rewardedVideo"));
  EXPECT_FALSE(sdk.isReady("elsewhere"));
  EXPECT_FALSE(sdk.getPlacementContent("elsewhere"));

  sdk.initialize("game-1", false);  // again: what is ready stays ready
  EXPECT_TRUE(sdk.isReady("video"));
  ASSERT_EQ(sdk.initializations().size(), 2u);
  EXPECT_TRUE(sdk.initializations()[0].testMode);
  EXPECT_FALSE(sdk.initializations()[1].testMode);
}

TEST_F(SecondarySdk, InitialisationIsRefusedWhenUnsupportedOrWithoutAGameId) {
  bool supported = false;
  auto config = placements({{"video", 0.0}});
  // The callback reads the local variable by reference, so setting it later makes the same SDK
  // supported without installing it again.
  config.supported = [&] { return supported; };
  SecondaryAdSdk& sdk = SecondaryAdSdk::install(engine, config);
  EXPECT_FALSE(sdk.isSupported());
  sdk.initialize("game-1", true);
  EXPECT_TRUE(log.contains("not supported on this platform"));
  supported = true;
  sdk.initialize("", true);
  EXPECT_TRUE(log.contains("cannot initialise without a game id"));
  sdk.showBanner();
  // The placement has a delay of zero, so two frames would be enough to fill it had either
  // initialisation been accepted.
  frames(2);
  EXPECT_FALSE(sdk.isInitialized());
  EXPECT_FALSE(sdk.isReady("video"));
  EXPECT_FALSE(sdk.bannerVisible());
  EXPECT_TRUE(sdk.initializations().empty());
}

// How a show ends, and what the result callback hears.
TEST_F(SecondarySdk, ShowsReportTheirOutcome) {
  struct Case {
    const char* name;
    std::function<void(SecondaryAdSdk&)> end;  // empty: let the duration run out
    // Matters only when the show runs out. The "closed early" and "broke off" cases are configured
    // as Finished and still report 1 and 0.
    ads::ShowResult configured;
    int expected;
  };
  const Case cases[] = {
      {"watched", [](SecondaryAdSdk& s) { s.watchToEnd(); }, ads::ShowResult::Finished, 2},
      {"closed early", [](SecondaryAdSdk& s) { s.closeAd(); }, ads::ShowResult::Finished, 1},
      {"broke off", [](SecondaryAdSdk& s) { s.failAd(); }, ads::ShowResult::Finished, 0},
      {"ran out, finished", {}, ads::ShowResult::Finished, 2},
      {"ran out, skipped", {}, ads::ShowResult::Skipped, 1},
      {"ran out, failed", {}, ads::ShowResult::Failed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    installPlatform(local);
    auto config = placements({{"rewardedVideo", 0.5}});
    config.showOutcome = c.configured;
    SecondaryAdSdk& sdk = SecondaryAdSdk::install(local, config);
    sdk.initialize("game-1", true);
    local.runSeconds(0.6);
    auto content = sdk.getPlacementContent("rewardedVideo");
    ASSERT_TRUE(content);
    ASSERT_TRUE(content->isShowable());
    AdEventLog seen;
    content->show(seen.result("r"));
    EXPECT_FALSE(sdk.isReady("rewardedVideo")) << "a shown placement is spent at once";
    local.runFrames(1);
    ASSERT_TRUE(sdk.onScreen());
    EXPECT_EQ(sdk.onScreen()->format, ads::AdFormat::RewardedVideo);
    EXPECT_EQ(sdk.onScreen()->unitId, "rewardedVideo");
    if (c.end) {
      c.end(sdk);
      local.runFrames(1);
    } else {
      // The show lasts 3.0 s, so 3.1 s runs it out and delivers the result.
      local.runSeconds(3.1);
    }
    EXPECT_EQ(seen.lines, Lines{"r:" + std::to_string(c.expected)});
    EXPECT_FALSE(seen.raisedOnMainThread);
    EXPECT_FALSE(sdk.onScreen());
    // The refill delay is 0.5 s, so 0.6 s after the show has ended the placement must be ready
    // again.
    local.runSeconds(0.6);
    EXPECT_TRUE(sdk.isReady("rewardedVideo")) << "it fills again after its delay";
  }
}

TEST_F(SecondarySdk, ShowFailsWhenNotReadyOrWhileAnotherVideoPlays) {
  SecondaryAdSdk& sdk = SecondaryAdSdk::install(engine, placements({{"video", 0}, {"rewardedVideo", 0}}, true));
  sdk.initialize("game-1", true);
  // Once the SDK is initialised, a known placement gives content even before it has filled;
  // showing it is answered with a failed result.
  sdk.getPlacementContent("video")->show(events.result("not-ready"));
  sdk.setReady("video", true);
  sdk.setReady("rewardedVideo", true);
  frames(1);
  EXPECT_EQ(events.take(), Lines{"not-ready:0"});

  sdk.getPlacementContent("video")->show(events.result("first"));
  sdk.getPlacementContent("rewardedVideo")->show(events.result("second"));
  frames(1);
  // Only the refused show has a result by now, because the first video is still playing.
  EXPECT_EQ(events.take(), Lines{"second:0"});
  EXPECT_TRUE(sdk.isReady("rewardedVideo")) << "a refused show does not spend the placement";
  ASSERT_TRUE(sdk.onScreen());
  EXPECT_EQ(sdk.onScreen()->unitId, "video");
  // Ten seconds is well past the 3.0 s duration: the time left stops at 0 and does not go
  // negative, and the ad stays up.
  seconds(10);
  EXPECT_TRUE(sdk.onScreen()) << "in manual mode only the test ends a show";
  EXPECT_EQ(sdk.onScreen()->timeLeft, 0.0);
  sdk.closeAd();  // after its time is up: watched to the end
  frames(1);
  EXPECT_EQ(events.take(), Lines{"first:2"});
  EXPECT_FALSE(sdk.isReady("video")) << "manual placements fill only through the test";
}

TEST_F(SecondarySdk, ContentsThatAreNotVideosCannotBeShown) {
  // The third value marks the placement's content as something other than a video. It can become
  // ready, but it is not showable.
  SecondaryAdSdk& sdk = SecondaryAdSdk::install(engine, placements({{"promo", 0, false}}, true));
  sdk.initialize("game-1", true);
  sdk.setReady("promo", true);
  frames(1);
  auto content = sdk.getPlacementContent("promo");
  ASSERT_TRUE(content);
  EXPECT_FALSE(content->isShowable());
  // The callback is still answered with a failure, so a caller waiting for the result is not left
  // hanging.
  content->show(events.result("promo"));
  frames(1);
  EXPECT_EQ(events.take(), Lines{"promo:0"});
  EXPECT_FALSE(sdk.onScreen());
}

TEST_F(SecondarySdk, ZeroFillRateNeverFills) {
  auto config = placements({{"video", 0.25}});
  config.fillRate = 0.0;
  SecondaryAdSdk& sdk = SecondaryAdSdk::install(engine, config);
  sdk.initialize("game-1", true);
  sdk.showBanner();
  EXPECT_TRUE(sdk.bannerVisible());
  // Five seconds is twenty times the 0.25 s delay. The banner shown above does not depend on the
  // fill rate.
  seconds(5);
  EXPECT_FALSE(sdk.isReady());
}

}  // namespace
}  // namespace tw::test
