/*
 * Drives the primary ad SDK through loading, showing, tapping, closing and destroying ads, and
 * compares the events it raises with expected lists. Most tests use manual mode: the test decides
 * a load or ends a show, then runs a frame so that the SDK raises the event and the queue carries
 * it into the AdEventLog. Reading the log before that frame would find it empty. The last test
 * leaves the decisions to the configuration and moves the engine's clock instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ad_event_log.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

using ads::AdFormat;
using ads::PrimaryAdSdk;

// In manual mode a load stays pending until completeLoad() decides it, and the tests end
// full-screen shows themselves with closeAd() or watchToEnd().
PrimaryAdSdk::Config manualMode() {
  PrimaryAdSdk::Config c;
  c.manual = true;
  return c;
}

class PrimarySdk : public EngineTest {
 protected:
  PrimaryAdSdk& install(PrimaryAdSdk::Config config = manualMode()) {
    PrimaryAdSdk& sdk = PrimaryAdSdk::install(engine, std::move(config));
    sdk.initialize("app-1");
    return sdk;
  }
  // A loaded interstitial (manual mode).
  std::unique_ptr<ads::InterstitialAd> loadedInterstitial(PrimaryAdSdk& sdk, const std::string& unit) {
    auto ad = std::make_unique<ads::InterstitialAd>(sdk, unit);
    ad->loadAd({});
    sdk.completeLoad(AdFormat::Interstitial, true);
    // completeLoad() decides the result, but the ad counts as loaded after the next frame. Callers
    // that start watching the returned ad therefore see no "loaded" line from this load.
    frames(1);
    return ad;
  }
  // Handlers keep a pointer to this log. As a fixture member it outlives the ads that are local to
  // a test body.
  AdEventLog events;
};

TEST_F(PrimarySdk, ManualLoadWaitsForTheTestAndIsReportedFromTheSdkThread) {
  PrimaryAdSdk& sdk = install();
  ads::InterstitialAd ad(sdk, "unit-i");
  events.watch(ad, "interstitial");
  ad.loadAd(ads::AdRequest::Builder().addKeyword("game").addExtra("color_bg", "9B30FF").build());
  // Thirty frames show that passing time does not complete a manual load.
  frames(30);
  EXPECT_TRUE(events.lines.empty());
  EXPECT_STREQ(ad.state(), "loading");

  const auto pending = sdk.pendingLoads();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].format, AdFormat::Interstitial);
  EXPECT_EQ(pending[0].unitId, "unit-i");
  EXPECT_EQ(pending[0].request.keywords, Lines{"game"});
  ASSERT_EQ(pending[0].request.extras.size(), 1u);

  // Each call settles one pending load of the format and returns whether there was one, so the
  // second call returns false even though the first result has not been delivered yet.
  EXPECT_TRUE(sdk.completeLoad(AdFormat::Interstitial, true));
  EXPECT_FALSE(sdk.completeLoad(AdFormat::Interstitial, true)) << "nothing else is pending";
  EXPECT_FALSE(ad.isLoaded()) << "the result comes at the next step";
  frames(1);
  EXPECT_EQ(events.take(), Lines{"interstitial:loaded"});
  EXPECT_TRUE(ad.isLoaded());
  EXPECT_FALSE(events.raisedOnMainThread);
  EXPECT_EQ(sdk.loadsRequested(AdFormat::Interstitial), 1);
}

TEST_F(PrimarySdk, FailedLoadsCarryTheirMessage) {
  PrimaryAdSdk& sdk = PrimaryAdSdk::install(engine, manualMode());
  // An empty app id is refused with a log line and leaves the SDK uninitialised, which the next
  // load depends on. The same SDK can still be initialised properly later.
  sdk.initialize("");
  EXPECT_TRUE(log.contains("cannot initialise without an app id"));
  EXPECT_FALSE(sdk.initialized());

  ads::InterstitialAd early(sdk, "unit-i");
  events.watch(early, "early");
  early.loadAd({});  // before the SDK is initialised: fails at once, whatever the mode
  frames(1);
  sdk.initialize("app-1");
  ads::InterstitialAd noUnit(sdk, "");
  events.watch(noUnit, "no-unit");
  // A load without a unit id fails by itself, so it never takes up the completeLoad() call meant
  // for the banner.
  noUnit.loadAd({});
  ads::BannerView banner(sdk, "unit-b", ads::AdSize::Banner, ads::AdPosition::Top);
  events.watch(banner, "banner");
  banner.loadAd({});
  sdk.completeLoad(AdFormat::Banner, false, "No fill");
  frames(1);
  EXPECT_EQ(events.take(), (Lines{"early:failed Internal error: the SDK is not initialised",
                                  "no-unit:failed Invalid request: no ad unit id", "banner:failed No fill"}));
  EXPECT_FALSE(banner.isLoaded());
}

// What each way of ending a full-screen ad reports, in order.
TEST_F(PrimarySdk, FullScreenAdsReportTheirShowAndEnd) {
  PrimaryAdSdk& sdk = install();
  ads::RewardBasedVideoAd& rewarded = sdk.rewardBasedVideo();
  events.watch(rewarded, "rewarded");
  struct Case {
    const char* name;
    bool rewardedVideo;
    // Runs once the ad is on screen; the frame after it delivers the closing events before the
    // lines are compared.
    std::function<void()> end;
    Lines expected;
  };
  const Case cases[] = {
      {"interstitial closed", false, [&] { sdk.closeAd(); }, {"i:opening", "i:closed"}},
      {"interstitial tapped", false, [&] {
         sdk.clickAd();
         frames(1);
         sdk.closeAd();
       },
       {"i:opening", "i:leaving", "i:closed"}},
      {"rewarded watched", true, [&] { sdk.watchToEnd(); },
       {"rewarded:opening", "rewarded:started", "rewarded:rewarded coins 1", "rewarded:closed"}},
      {"rewarded closed early", true, [&] { sdk.closeAd(); },
       {"rewarded:opening", "rewarded:started", "rewarded:closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the branch so that the ad lives through its show and can still be asked
    // whether it is loaded at the end of the case.
    std::unique_ptr<ads::InterstitialAd> interstitial;
    if (c.rewardedVideo) {
      rewarded.loadAd({}, "unit-r");
      sdk.completeLoad(AdFormat::RewardedVideo, true);
      frames(1);
      // The rewarded ad is one object watched since before the loop, so the "loaded" line of this
      // case must be thrown away. An interstitial is watched only after its load and has no such
      // line.
      events.take();
      rewarded.show();
    } else {
      interstitial = loadedInterstitial(sdk, "unit-i");
      events.watch(*interstitial, "i");
      interstitial->show();
    }
    frames(1);
    auto screen = sdk.onScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->format, c.rewardedVideo ? AdFormat::RewardedVideo : AdFormat::Interstitial);
    EXPECT_EQ(screen->rewarded, c.rewardedVideo);
    c.end();
    frames(1);
    EXPECT_EQ(events.take(), c.expected);
    EXPECT_FALSE(sdk.onScreen());
    EXPECT_FALSE(c.rewardedVideo ? rewarded.isLoaded() : interstitial->isLoaded()) << "a shown ad is spent";
  }
}

TEST_F(PrimarySdk, BannerShowsOnceLoadedAndReportsATap) {
  PrimaryAdSdk& sdk = install();
  ads::BannerView banner(sdk, "unit-b", ads::AdSize::MediumRectangle, ads::AdPosition::BottomLeft);
  events.watch(banner, "banner");
  banner.loadAd({});
  // A loading banner is not visible. It appears by itself once its load succeeds, with no call to
  // show().
  EXPECT_TRUE(sdk.visibleBanners().empty());
  sdk.completeLoad(AdFormat::Banner, true);
  frames(1);
  ASSERT_EQ(sdk.visibleBanners().size(), 1u);
  EXPECT_EQ(sdk.visibleBanners()[0].size, (ads::AdSize{300, 250}));
  EXPECT_EQ(sdk.visibleBanners()[0].position, ads::AdPosition::BottomLeft);
  EXPECT_STREQ(banner.state(), "shown");

  // Unlike a full-screen ad, a tapped banner reports opening, leaving and closed without the test
  // closing anything.
  sdk.clickBanner();
  frames(1);
  EXPECT_EQ(events.take(), (Lines{"banner:loaded", "banner:opening", "banner:leaving", "banner:closed"}));
  banner.hide();
  EXPECT_TRUE(sdk.visibleBanners().empty());
  banner.show();
  EXPECT_TRUE(banner.isVisible());
  banner.destroy();
  EXPECT_TRUE(sdk.visibleBanners().empty());
  EXPECT_EQ(sdk.liveAds(AdFormat::Banner), 0);
}

TEST_F(PrimarySdk, OneFullScreenAdAtATime) {
  PrimaryAdSdk& sdk = install();
  auto first = loadedInterstitial(sdk, "first");
  auto second = loadedInterstitial(sdk, "second");
  first->show();
  second->show();  // refused while the first is on screen
  // The show takes effect in the SDK's state at once, so no frame is needed before asking what is
  // on screen. The events about it still need one.
  ASSERT_TRUE(sdk.onScreen());
  EXPECT_EQ(sdk.onScreen()->unitId, "first");
  // A refused show does not spend the ad, which is why the same object can be shown after the
  // first one closes.
  EXPECT_TRUE(second->isLoaded());
  sdk.closeAd();
  frames(1);
  second->show();
  ASSERT_TRUE(sdk.onScreen());
  EXPECT_EQ(sdk.onScreen()->unitId, "second");
}

// Destroys an ad at three stages: load undecided, load decided but not delivered, and already on
// screen. The first two report nothing; the third still reports its opening and closing.
TEST_F(PrimarySdk, DestroyedAdDropsItsLoadButFinishesItsShow) {
  PrimaryAdSdk& sdk = install();
  auto pending = std::make_unique<ads::InterstitialAd>(sdk, "pending");
  events.watch(*pending, "pending");
  pending->loadAd({});
  pending->destroy();
  // Destroying the ad withdrew its pending load, so there is nothing left to complete.
  EXPECT_FALSE(sdk.completeLoad(AdFormat::Interstitial, true));
  auto decided = std::make_unique<ads::InterstitialAd>(sdk, "decided");
  events.watch(*decided, "decided");
  decided->loadAd({});
  EXPECT_TRUE(sdk.completeLoad(AdFormat::Interstitial, true));
  decided->destroy();  // before its result arrives
  frames(1);
  EXPECT_TRUE(events.lines.empty());

  auto shown = loadedInterstitial(sdk, "shown");
  events.watch(*shown, "shown");
  shown->show();
  shown->destroy();  // as right after a show, when the next one is requested
  // The ad stops counting as live as soon as it is destroyed, even while its show is still
  // running.
  EXPECT_EQ(sdk.liveAds(AdFormat::Interstitial), 0);
  frames(1);
  sdk.closeAd();
  frames(1);
  EXPECT_EQ(events.take(), (Lines{"shown:opening", "shown:closed"}));
}

TEST_F(PrimarySdk, AutomaticModeFollowsLatencyFillRateDurationAndOutcome) {
  struct Case {
    // The rates are 1.0 and 0.0, so a load surely fills or surely fails and the cases do not
    // depend on chance.
    double fillRate;
    ads::RewardOutcome outcome;
    Lines expected;
  };
  const Case cases[] = {
      {1.0, ads::RewardOutcome::Rewarded,
       {"r:loaded", "r:opening", "r:started", "r:rewarded gems 5", "r:closed"}},
      {1.0, ads::RewardOutcome::Closed, {"r:loaded", "r:opening", "r:started", "r:closed"}},
      {0.0, ads::RewardOutcome::Rewarded, {"r:failed No fill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.back());
    Engine local;  // a fresh clock and SDK per case
    installPlatform(local);
    PrimaryAdSdk::Config config;
    config.fillRate = c.fillRate;
    config.loadLatency = 0.5;
    config.showDuration = 2.0;
    config.rewardOutcome = c.outcome;
    config.rewardType = "gems";
    config.rewardAmount = 5;
    PrimaryAdSdk& sdk = PrimaryAdSdk::install(local, config);
    sdk.initialize("app-1");
    AdEventLog seen;
    seen.watch(sdk.rewardBasedVideo(), "r");
    sdk.rewardBasedVideo().loadAd({}, "unit-r");
    // The latency is 0.5 s: at 0.45 s nothing may have arrived, and 0.1 s later, at 0.55 s, the
    // result must be there.
    local.runSeconds(0.45);
    EXPECT_TRUE(seen.lines.empty());
    local.runSeconds(0.1);
    // A failed load leaves nothing to show, so this case ends with its single failure line.
    if (c.fillRate == 0.0) {
      EXPECT_EQ(seen.lines, c.expected);
      continue;
    }
    sdk.rewardBasedVideo().show();
    local.runSeconds(1.0);
    ASSERT_TRUE(sdk.onScreen());
    // After 1.0 s of a 2.0 s show about 1.0 s is left; the tolerance allows for time moving in
    // whole frames. Another 1.1 s brings the total to 2.1 s, past the end.
    EXPECT_NEAR(sdk.onScreen()->timeLeft, 1.0, 0.05);
    local.runSeconds(1.1);
    EXPECT_FALSE(sdk.onScreen());
    EXPECT_EQ(seen.lines, c.expected);
  }
}

}  // namespace
}  // namespace tw::test
