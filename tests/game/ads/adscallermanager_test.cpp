#include <gtest/gtest.h>

#include "ad_world.h"
#include "game/state/state_keys.h"
#include "platform/ui/button.h"

namespace tw::test {
namespace {

using ads::AdFormat;

TEST(AdManager, ChoosesIdsForThePlatformAndTestFlag) {
  const AdSettings defaults = readAdSettings(Settings{});
  const auto live = [](const AdPlatformIds& ids) {
    return ads::PublishedTestIds{ids.appId, ids.bannerId, ids.interstitialId, ids.rewardedId};
  };
  struct Case {
    PlatformKind platform;
    bool testAd;
    ads::PublishedTestIds primaryIds;
    std::string gameId;
  };
  const Case cases[] = {
      {PlatformKind::Android, true, defaults.testAndroid, defaults.android.gameId},
      {PlatformKind::Android, false, live(defaults.android), defaults.android.gameId},
      {PlatformKind::Ios, true, defaults.testIos, defaults.ios.gameId},
      {PlatformKind::Ios, false, live(defaults.ios), defaults.ios.gameId},
      {PlatformKind::Desktop, true, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kPlatformKindNames.name(c.platform)) + (c.testAd ? " test" : " live"));
    AdWorld w(c.platform);
    AdsCallerManager& m = w.makeManager([&](AdsCallerManager& a) { a.test_Ad = c.testAd; });
    EXPECT_EQ(m.KestaAppId, c.primaryIds.appId);
    EXPECT_EQ(m.KestaBannerAdId, c.primaryIds.bannerId);
    EXPECT_EQ(m.KestaIntestritialAdId, c.primaryIds.interstitialId);
    EXPECT_EQ(m.RewardedKestaAdID, c.primaryIds.rewardedId);
    EXPECT_EQ(m.OrvilAdId, c.gameId);
    EXPECT_EQ(w.primary->appId(), c.primaryIds.appId);
    const auto inits = w.secondary->initializations();
    if (c.platform == PlatformKind::Desktop) {
      EXPECT_TRUE(inits.empty()) << "no secondary network off the phones";
      EXPECT_TRUE(w.primary->pendingLoads().empty());
      continue;
    }
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].gameId, c.gameId);
    EXPECT_EQ(inits[0].testMode, c.testAd);
    const auto pending = w.primary->pendingLoads();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].format, AdFormat::RewardedVideo);
    EXPECT_EQ(pending[0].unitId, c.primaryIds.rewardedId);
    EXPECT_EQ(pending[1].format, AdFormat::Interstitial);
    EXPECT_EQ(pending[1].unitId, c.primaryIds.interstitialId);
  }
}

TEST(AdManager, CreationWithTheNetworkSetsUpBothNetworks) {
  AdWorld w;
  GameObject& o = w.scene().create("ads");
  Button& button = o.add<Button>();
  AdsCallerManager& m = o.add<AdsCallerManager>();
  w.frames(1);
  EXPECT_EQ(w.exactLines("Internet Available"), 1);
  EXPECT_EQ(w.exactLines("Orvil Banner"), 1);
  EXPECT_TRUE(w.secondary->bannerVisible());
  EXPECT_TRUE(w.primary->initialized());
  ASSERT_EQ(m.rewardBasedVideo, &w.primary->rewardBasedVideo());
  EXPECT_EQ(m.rewardBasedVideo->onAdRewarded().handlerCount(), 1u);
  EXPECT_STREQ(m.interstitial->state(), "loading");

  // Every load goes with the same targeting.
  const auto pending = w.primary->pendingLoads();
  ASSERT_EQ(pending.size(), 2u);
  const ads::AdRequest& r = pending[1].request;
  EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
  EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
  EXPECT_EQ(r.gender, ads::Gender::Male);
  ASSERT_TRUE(r.birthday);
  EXPECT_EQ(r.birthday->year * 10000 + r.birthday->month * 100 + r.birthday->day, 19850101);
  EXPECT_EQ(r.childDirected, std::optional<bool>(false));
  EXPECT_EQ(r.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));

  // The button on the manager's object asks for a rewarded video (none is ready).
  EXPECT_EQ(m.adButton.get(), &button);
  button.click();
  EXPECT_EQ(WatchVideoBehaviour::novideo, 1);
}

TEST(AdManager, WithoutTheNetworkAtCreationNoPrimaryAdEverExists) {
  AdWorld w;
  w.device().setNetworkMode(NetworkMode::Offline);
  AdsCallerManager& m = w.makeManager();
  w.device().setNetworkMode(NetworkMode::Online);  // coming back changes nothing for this run
  EXPECT_FALSE(w.log.contains("Internet Available"));
  EXPECT_FALSE(w.primary->initialized());
  EXPECT_FALSE(w.secondary->bannerVisible());
  EXPECT_EQ(m.rewardBasedVideo, nullptr);

  m.RequestBanner();
  m.LoadAdCall();
  m.IntestritialAdCall();
  m.LevelFailedAdCall();  // the video is not ready: nothing, and nothing waits for it
  w.frames(1);
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo}) {
    EXPECT_EQ(w.primary->liveAds(f), f == AdFormat::RewardedVideo ? 1 : 0) << ads::adFormatName(f);
    EXPECT_EQ(w.primary->loadsRequested(f), 0) << ads::adFormatName(f);
  }
  w.makeReady("video");
  w.seconds(1);
  EXPECT_EQ(w.onScreen(), "nothing");

  m.LevelFailedAdCall();  // the video is ready now: shown within the call
  EXPECT_EQ(w.onScreen(), "secondary video");
  w.closeAll();
  m.PauseAdCall();  // the video is spent: one wait for it serves both
  m.LevelCompleteAdCall();
  w.seconds(1);
  EXPECT_EQ(w.onScreen(), "nothing");
  w.makeReady("video");
  w.seconds(0.26);
  EXPECT_EQ(w.onScreen(), "secondary video");
  w.closeAll();
  w.makeReady("video");
  w.seconds(0.5);
  EXPECT_EQ(w.onScreen(), "nothing") << "one video for the one wait";

  // Rewarded requests go straight to the secondary network.
  w.makeReady("video");
  w.makeReady("rewardedVideo");
  m.RewardedAdShowMultiple();
  EXPECT_EQ(w.onScreen(), "secondary rewarded video");
}

// Each call point shows a loaded interstitial and at once replaces it with a new request.
TEST(AdManager, CallPointsShowALoadedInterstitialAndRequestTheNext) {
  AdWorld w;
  AdsCallerManager& m = w.makeManager();
  w.fillStartupLoads();
  const std::pair<const char*, void (AdsCallerManager::*)()> calls[] = {
      {"LoadAdCall", &AdsCallerManager::LoadAdCall},
      {"IntestritialAdCall", &AdsCallerManager::IntestritialAdCall},
      {"PauseAdCall", &AdsCallerManager::PauseAdCall},
      {"LevelCompleteAdCall", &AdsCallerManager::LevelCompleteAdCall},
      {"LevelFailedAdCall", &AdsCallerManager::LevelFailedAdCall},
  };
  int requests = 1;
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    ads::InterstitialAd* shown = m.interstitial.get();
    ASSERT_TRUE(shown->isLoaded());
    w.log.clear();
    (m.*call)();
    EXPECT_EQ(w.onScreen(), "primary interstitial");
    EXPECT_NE(m.interstitial.get(), shown) << "the shown interstitial is destroyed and replaced";
    EXPECT_EQ(w.primary->liveAds(AdFormat::Interstitial), 1);
    EXPECT_EQ(w.primary->loadsRequested(AdFormat::Interstitial), ++requests);
    EXPECT_STREQ(m.interstitial->state(), "loading");
    w.closeAll();
    EXPECT_TRUE(w.log.contains("HandleInterstitialOpened event received"));
    EXPECT_TRUE(w.log.contains("HandleInterstitialClosed event received"));
    w.primary->completeLoad(AdFormat::Interstitial, true);
    w.frames(1);
  }
  // Nothing was left waiting for the secondary video.
  w.makeReady("video");
  w.seconds(1);
  EXPECT_EQ(w.onScreen(), "nothing");
}

TEST(AdManager, LevelFailedPrefersAReadyVideoThenTheInterstitial) {
  struct Case {
    bool videoReady;
    bool interstitialLoaded;
    const char* shown;
  };
  for (const Case& c : {Case{true, true, "secondary video"}, Case{false, true, "primary interstitial"},
                        Case{false, false, "nothing"}}) {
    SCOPED_TRACE(c.shown);
    AdWorld w;
    AdsCallerManager& m = w.makeManager();
    if (c.interstitialLoaded) w.fillStartupLoads();
    if (c.videoReady) w.makeReady("video");
    m.LevelFailedAdCall();
    EXPECT_EQ(w.onScreen(), c.shown);
    EXPECT_EQ(m.interstitial->isLoaded(), c.interstitialLoaded && c.videoReady) << "kept for a later moment";
  }
}

// However many moments ask while the video is not ready, one wait serves them
// all, across scene loads, and readiness shows one video.
TEST(AdManager, OneWaitForTheVideoAtATimeThatStandsStillWhilePaused) {
  AdWorld w;
  w.engine.registerScene(1, "next", [](Scene&) {});
  AdsCallerManager& m = w.makeManager();  // the interstitial is still loading
  w.engine.setTimeScale(0);  // the pause button pauses before it asks for its ad
  for (int pause = 0; pause < 5; ++pause) {
    m.PauseAdCall();
    m.LevelCompleteAdCall();
  }
  w.engine.loadScene(1);
  w.makeReady("video");
  w.frames(120);
  EXPECT_EQ(w.onScreen(), "nothing") << "no polling at time scale 0";
  w.engine.setTimeScale(1);
  w.seconds(0.26);
  EXPECT_EQ(w.onScreen(), "secondary video");
  w.closeAll();
  w.makeReady("video");
  w.seconds(1);
  EXPECT_EQ(w.onScreen(), "nothing") << "ten requests, one wait, one video";

  // A request while one waits looks at once: on the paused failure screen a
  // video that is ready shows within the call, and that ends the wait too.
  m.PauseAdCall();  // shown at once: it was ready
  w.closeAll();
  m.PauseAdCall();  // spent: a wait begins
  w.engine.setTimeScale(0);
  w.makeReady("video");
  m.LevelFailedAdCall();
  EXPECT_EQ(w.onScreen(), "secondary video");
  w.closeAll();
  w.engine.setTimeScale(1);
  w.makeReady("video");
  w.seconds(1);
  EXPECT_EQ(w.onScreen(), "nothing") << "the wait ended with that video";
}

// The wait looks on the first frame whose game time has reached each quarter
// second after the call; with the time scale at one half that is every 30 frames.
TEST(AdManager, TheWaitLooksForTheVideoEveryQuarterSecondOfGameTime) {
  struct Case {
    float timeScale;
    int readyFrom;  // the frame on which the placement gets ready
    double shownAt;  // game time since the call
  };
  const Case cases[] = {{1, 1, 0.25}, {1, 15, 0.25}, {1, 16, 0.5}, {1, 32, 0.75}, {0.5f, 29, 0.25}, {0.5f, 31, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + ", ready from frame " + std::to_string(c.readyFrom));
    AdWorld w;
    AdsCallerManager& m = w.makeManager();  // the interstitial is still loading
    w.engine.setTimeScale(c.timeScale);
    const double called = w.engine.time();
    m.PauseAdCall();
    double shownAt = -1;
    for (int frame = 1; frame <= 120 && shownAt < 0; ++frame) {
      if (frame == c.readyFrom) w.secondary->setReady("video", true);  // ready at the start of that frame
      w.frames(1);
      if (w.secondary->onScreen()) shownAt = w.engine.time() - called;
    }
    EXPECT_NEAR(shownAt, c.shownAt, 1e-4);
  }
}

// Each network keeps to one full-screen ad of its own; the manager keeps either
// from covering the other's, and a loaded interstitial is kept for later.
TEST(AdManager, NeverTwoFullScreenAdsAtOnceAcrossBothNetworks) {
  using Call = void (AdsCallerManager::*)();
  struct First {
    const char* shown;
    bool testAd;
    Call call;
  };
  const First firsts[] = {
      {"primary interstitial", false, &AdsCallerManager::LoadAdCall},
      {"primary rewarded video", false, &AdsCallerManager::RewardedAdShowMultiple},
      {"secondary video", false, &AdsCallerManager::LevelFailedAdCall},
      {"secondary rewarded video", true, &AdsCallerManager::RewardedAdShowMultiple},
  };
  const std::pair<const char*, Call> seconds[] = {
      {"LoadAdCall", &AdsCallerManager::LoadAdCall},
      {"IntestritialAdCall", &AdsCallerManager::IntestritialAdCall},
      {"PauseAdCall", &AdsCallerManager::PauseAdCall},
      {"LevelCompleteAdCall", &AdsCallerManager::LevelCompleteAdCall},
      {"LevelFailedAdCall", &AdsCallerManager::LevelFailedAdCall},
      {"RewardedAdShowMultiple", &AdsCallerManager::RewardedAdShowMultiple},
  };
  for (const First& first : firsts) {
    for (const auto& [name, second] : seconds) {
      SCOPED_TRACE(std::string(name) + " over the " + first.shown);
      AdWorld w;
      AdsCallerManager& m = w.makeManager([&](AdsCallerManager& a) { a.test_Ad = first.testAd; });
      w.fillStartupLoads();
      w.makeReady("video");
      w.makeReady("rewardedVideo");
      (m.*first.call)();
      ASSERT_EQ(w.onScreen(), first.shown);
      w.primary->completeLoad(AdFormat::Interstitial, true);  // the replacement of a shown one
      w.makeReady("video");  // kept spent while it is on screen
      WatchVideoBehaviour::novideo = 0;
      const auto run = [&](double seconds) {
        for (double end = w.engine.unscaledTime() + seconds; w.engine.unscaledTime() < end;) {
          w.frames(1);
          ASSERT_FALSE(w.primary->onScreen() && w.secondary->onScreen())
              << w.primary->onScreen()->unitId << " and " << w.secondary->onScreen()->unitId;
        }
      };

      (m.*second)();
      run(1);
      EXPECT_EQ(w.onScreen(), first.shown);
      EXPECT_TRUE(m.interstitial->isLoaded()) << "kept for a later moment";
      EXPECT_EQ(WatchVideoBehaviour::novideo, second == &AdsCallerManager::RewardedAdShowMultiple ? 1 : 0);
      // A wait begun meanwhile shows the video once the screen is free.
      const bool waited = second == &AdsCallerManager::LevelFailedAdCall && first.call != &AdsCallerManager::LevelFailedAdCall;
      w.closeAll();
      run(0.3);
      EXPECT_EQ(w.onScreen(), waited ? "secondary video" : "nothing");
    }
  }
}

TEST(AdManager, RewardedVideoComesFromTheNetworkThatHasOne) {
  struct Case {
    const char* name;
    bool testAd;
    bool primaryLoaded;
    bool defaultReady;
    bool rewardReady;
    std::string shown;
    int novideo;
  };
  const Case cases[] = {
      {"primary first", false, true, true, true, "primary rewarded video", 0},
      {"test mode never shows the primary one", true, true, true, true, "secondary rewarded video", 0},
      {"primary not loaded", false, false, true, true, "secondary rewarded video", 0},
      {"no video anywhere", true, true, false, true, "nothing", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdWorld w;
    AdsCallerManager& m = w.makeManager([&](AdsCallerManager& a) { a.test_Ad = c.testAd; });
    if (c.primaryLoaded) w.fillStartupLoads();
    if (c.defaultReady) w.makeReady("video");
    if (c.rewardReady) w.makeReady("rewardedVideo");
    m.RewardedAdShowMultiple();
    EXPECT_EQ(w.onScreen(), c.shown);
    EXPECT_EQ(WatchVideoBehaviour::novideo, c.novideo);
  }
}

TEST(AdManager, HideBannerFollowsTheLoadedFlag) {
  struct Case {
    const char* name;
    bool failedSince;  // a failed load of the banner cleared the flag
    bool reachable;
    bool hidden;
  };
  const Case cases[] = {
      {"loaded", false, true, true},
      {"failed since it loaded", true, true, false},
      {"loaded, network gone", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdWorld w;
    AdsCallerManager& m = w.makeManager();
    m.RequestBanner();
    w.primary->completeLoad(AdFormat::Banner, true);
    w.frames(1);
    ASSERT_EQ(w.primary->visibleBanners().size(), 1u);
    if (c.failedSince) {
      EXPECT_TRUE(m.callMethod("HandleAdFailedToLoad", "No fill"));
    }
    if (!c.reachable) w.device().setNetworkMode(NetworkMode::Offline);
    m.HideBanner();
    EXPECT_EQ(w.primary->visibleBanners().empty(), c.hidden);
  }
}

TEST(AdManager, BannerIsReusedOnceLoadedAndRebuiltAfterAFailure) {
  AdWorld w;
  AdsCallerManager& m = w.makeManager();
  // The loaded flag set by name while there is no banner: one is built rather than shown.
  EXPECT_TRUE(m.callMethod("HandleAdLoaded"));
  m.HideBanner();
  m.RequestBanner();
  ASSERT_TRUE(m.bannerView);
  w.primary->completeLoad(AdFormat::Banner, false, "No fill");
  w.frames(1);
  EXPECT_TRUE(w.log.contains("HandleFailedToReceiveAd event received with message: No fill"));
  EXPECT_FALSE(m.BannerLoadedBool);

  ads::BannerView* failed = m.bannerView.get();
  m.RequestBanner();
  EXPECT_NE(m.bannerView.get(), failed);
  EXPECT_EQ(w.primary->liveAds(AdFormat::Banner), 1);
  EXPECT_EQ(m.bannerView->size(), ads::AdSize::MediumRectangle);
  EXPECT_EQ(m.bannerView->position(), ads::AdPosition::BottomLeft);
  w.primary->completeLoad(AdFormat::Banner, true);
  w.frames(1);
  EXPECT_TRUE(w.log.contains("HandleAdLoaded event received"));
  EXPECT_TRUE(m.BannerLoadedBool);

  m.HideBanner();
  EXPECT_TRUE(w.primary->visibleBanners().empty());
  ads::BannerView* loaded = m.bannerView.get();
  m.RequestBanner();
  EXPECT_EQ(m.bannerView.get(), loaded);
  EXPECT_EQ(w.primary->loadsRequested(AdFormat::Banner), 2) << "no new request";
  EXPECT_EQ(w.primary->visibleBanners().size(), 1u);
  w.device().setNetworkMode(NetworkMode::Offline);
  m.HideBanner();
  EXPECT_EQ(w.primary->visibleBanners().size(), 1u) << "hiding needs the network";
}

// Each primary event reaches its own handler, which writes its line.
TEST(AdManager, EveryPrimaryEventReachesItsHandler) {
  AdWorld w;
  AdsCallerManager& m = w.makeManager([](AdsCallerManager& a) { a.test_Ad = false; });
  m.RequestBanner();
  w.primary->completeLoad(AdFormat::RewardedVideo, false, "timeout");
  w.primary->completeLoad(AdFormat::Interstitial, true);
  w.primary->completeLoad(AdFormat::Banner, true);
  w.frames(1);
  w.primary->clickBanner();
  w.frames(1);

  m.LoadAdCall();
  w.frames(1);
  w.primary->clickAd();
  w.frames(1);
  w.primary->closeAd();
  w.primary->completeLoad(AdFormat::Interstitial, false, "No fill");  // the replacement
  w.frames(1);

  m.HandleShowResult(ads::ShowResult::Failed);  // asks for a new primary rewarded video
  w.primary->completeLoad(AdFormat::RewardedVideo, true);
  w.frames(1);
  m.RewardedAdShowMultiple();
  w.frames(1);
  w.primary->clickAd();
  w.frames(1);
  w.primary->watchToEnd();
  w.frames(1);
  for (const char* line : {
           "HandleAdLoaded event received",
           "HandleAdOpened event received",
           "HandleAdLeftApplication event received",
           "HandleAdClosed event received",
           "HandleInterstitialLoaded event received",
           "HandleInterstitialOpened event received",
           "HandleInterstitialLeftApplication event received",
           "HandleInterstitialClosed event received",
           "HandleInterstitialFailedToLoad event received with message: No fill",
           "HandleRewardBasedVideoFailedToLoad event received with message: timeout",
           "HandleRewardBasedVideoLoaded event received",
           "HandleRewardBasedVideoOpened event received",
           "HandleRewardBasedVideoStarted event received",
           "HandleRewardBasedVideoLeftApplication event received",
           "HandleRewardBasedVideoRewarded event received for 1 coins",
           "HandleRewardBasedVideoClosed event received",
       })
    EXPECT_EQ(w.exactLines(line), 1) << line;
  EXPECT_TRUE(m.BannerLoadedBool);
  EXPECT_EQ(w.primary->loadsRequested(AdFormat::Interstitial), 2) << "a failed load is not retried";
}

TEST(AdManager, MailboxServesOneOfTheFirstFourPerFrameOnlyWhileReachable) {
  AdWorld w;
  w.makeManager();
  w.fillStartupLoads();
  PreferenceStore& s = w.store();
  const char* const four[] = {keys::kLoadAdCallDB, keys::kPauseAdCallDB, keys::kLvlCompleteAdCallDB,
                              keys::kLvlFailedAdCallDB};
  const auto flags = [&] {
    std::string out;
    for (const char* k : four) out += std::to_string(s.getInt(k));
    return out + "|" + std::to_string(s.getInt(keys::kRewardAdCallDB));
  };

  // Unreachable: only the reward flag is served.
  w.device().setNetworkMode(NetworkMode::Offline);
  for (const char* k : four) s.setInt(k, 1);
  s.setInt(keys::kRewardAdCallDB, 1);
  w.frames(3);
  EXPECT_EQ(flags(), "1111|0");
  EXPECT_EQ(WatchVideoBehaviour::novideo, 1) << "the reward flag asked for a video";

  // Reachable: in order, one a frame; the first shows the loaded interstitial.
  w.device().setNetworkMode(NetworkMode::Online);
  w.frames(1);
  EXPECT_EQ(flags(), "0111|0");
  EXPECT_EQ(w.onScreen(), "primary interstitial");
  for (const char* expected : {"0011|0", "0001|0", "0000|0"}) {
    w.frames(1);
    EXPECT_EQ(flags(), expected);
  }

  // Any value other than 1 is neither served nor cleared.
  w.closeAll();
  w.primary->completeLoad(AdFormat::Interstitial, true);
  for (const char* k : four) s.setInt(k, 2);
  s.setInt(keys::kRewardAdCallDB, 2);
  WatchVideoBehaviour::novideo = 0;
  w.frames(5);
  EXPECT_EQ(flags(), "2222|2");
  EXPECT_EQ(w.onScreen(), "nothing");
  EXPECT_EQ(WatchVideoBehaviour::novideo, 0);

  // Written after quiet frames, a flag is served at the next frame.
  s.setInt(keys::kPauseAdCallDB, 1);
  w.frames(1);
  EXPECT_EQ(flags(), "2022|2");
  s.setInt(keys::kRewardAdCallDB, 1);
  w.frames(1);
  EXPECT_EQ(flags(), "2022|0");
  EXPECT_EQ(WatchVideoBehaviour::novideo, 1);
}

// Each moment's call, made directly or through its mailbox flag (named as
// saves hold it), told apart by what it shows with the secondary video ready:
// without a loaded interstitial the load-time call shows nothing while the
// others go to the video; with one, only the failure's call prefers the video.
TEST(AdManager, EachMomentAndItsMailboxFlagMakeTheirOwnCall) {
  struct Case {
    const char* flag;
    void (AdsCallerManager::*call)();
    const char* withoutInterstitial;
    const char* withInterstitial;
  };
  const Case cases[] = {
      {"LoadAdCallDB", &AdsCallerManager::LoadAdCall, "nothing", "primary interstitial"},
      {"PauseAdCallDB", &AdsCallerManager::PauseAdCall, "secondary video", "primary interstitial"},
      {"LvlCompleteAdCallDB", &AdsCallerManager::LevelCompleteAdCall, "secondary video", "primary interstitial"},
      {"LvlFailedAdCallDB", &AdsCallerManager::LevelFailedAdCall, "secondary video", "secondary video"},
  };
  for (const Case& c : cases)
    for (bool interstitial : {false, true})
      for (bool byFlag : {false, true}) {
        SCOPED_TRACE(std::string(c.flag) + (interstitial ? ", interstitial loaded" : ", no interstitial") +
                     (byFlag ? ", by its flag" : ", called"));
        AdWorld w;
        AdsCallerManager& m = w.makeManager();
        if (interstitial) w.fillStartupLoads();
        w.makeReady("video");
        if (byFlag) {
          w.store().setInt(c.flag, 1);
          w.frames(1);
          EXPECT_EQ(w.store().getInt(c.flag), 0);
        } else {
          (m.*c.call)();
        }
        EXPECT_EQ(w.onScreen(), interstitial ? c.withInterstitial : c.withoutInterstitial);
      }
}

// A manager whose object is on its way out is passed over, even before the end of the frame.
TEST(AdManager, InstancePassesOverAManagerBeingDestroyed) {
  AdWorld w;
  AdsCallerManager* found = nullptr;
  w.scene().buildBatch([&] {
    GameObject& doomed = w.scene().create("ads");
    doomed.add<AdsCallerManager>();
    w.scene().destroy(doomed);
    found = AdsCallerManager::Instance();
  });
  EXPECT_EQ(found, nullptr);
  w.frames(1);
  EXPECT_EQ(AdsCallerManager::Instance(), nullptr);
}

TEST(AdManager, OneManagerForTheRunSurvivesSceneLoads) {
  AdWorld w;
  EXPECT_EQ(AdsCallerManager::Instance(), nullptr);
  // A scene holding a manager; every load of it brings a newcomer.
  w.engine.registerScene(1, "game", [](Scene& s) { s.create("ads").add<AdsCallerManager>(); });
  w.engine.loadScene(1);
  w.frames(2);
  AdsCallerManager* run = AdsCallerManager::Instance();
  ASSERT_NE(run, nullptr);
  w.fillStartupLoads();
  run->PauseAdCall();  // shows the interstitial; its replacement starts loading
  w.closeAll();
  run->PauseAdCall();  // nothing loaded: waits for the video across the load
  w.store().setInt(keys::kRewardWacthed, 1);

  w.engine.loadScene(1);
  w.frames(2);
  EXPECT_EQ(w.store().getInt(keys::kRewardWacthed), 0) << "the newcomer resets it before it goes";
  EXPECT_EQ(w.secondary->initializations().size(), 2u) << "and initialises the secondary network again";
  EXPECT_EQ(AdsCallerManager::Instance(), run);
  EXPECT_EQ(w.scene().findComponents<AdsCallerManager>(true).size(), 1u);
  EXPECT_EQ(w.primary->loadsRequested(AdFormat::Interstitial), 2) << "the newcomer made no ads";
  w.makeReady("video");
  w.seconds(0.26);
  EXPECT_EQ(w.onScreen(), "secondary video") << "the wait went on across the load";
}

TEST(AdManager, InstanceFindsAManagerAndKeepsItAcrossLoads) {
  AdWorld w;
  w.engine.registerScene(1, "empty", [](Scene&) {});
  // Created inside a batch, as scene content: the accessor finds it before it wakes.
  AdsCallerManager* found = nullptr;
  w.scene().buildBatch([&] {
    w.scene().create("ads").add<AdsCallerManager>();
    found = AdsCallerManager::Instance();
  });
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->gameObject().survivesSceneLoads());
  EXPECT_FALSE(found->gameObject().destroying()) << "waking after the accessor recorded it, it stays";
  w.engine.loadScene(1);
  w.frames(2);
  EXPECT_EQ(AdsCallerManager::Instance(), found);
}

// Only managers on active objects are found; one that wakes later goes.
TEST(AdManager, InstanceSkipsManagersOnInactiveObjects) {
  AdWorld w;
  GameObject& asleep = w.scene().create("ads asleep");
  asleep.setActive(false);
  AdsCallerManager& inactive = asleep.add<AdsCallerManager>();
  EXPECT_EQ(AdsCallerManager::Instance(), nullptr);
  EXPECT_FALSE(asleep.survivesSceneLoads());

  // Both in the scene before either wakes: the accessor passes over the older, inactive one.
  AdsCallerManager* found = nullptr;
  w.scene().buildBatch([&] {
    w.scene().create("ads").add<AdsCallerManager>();
    found = AdsCallerManager::Instance();
  });
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, &inactive);
  asleep.setActive(true);
  w.frames(1);
  EXPECT_EQ(AdsCallerManager::Instance(), found);
  EXPECT_EQ(w.scene().findComponents<AdsCallerManager>(true).size(), 1u) << "the late one destroyed itself";
}

// Scenes, buttons and delayed calls reach these by name: every field in declaration order
// (class-wide ones marked), its default, and every method.
TEST(AdManager, FieldsAndMethodsAreRegisteredUnderTheirNames) {
  AdWorld w;
  AdsCallerManager& manager = w.scene().create("ads").add<AdsCallerManager>();
  WatchVideoBehaviour& request = w.makeRewardRequest();
  struct Case {
    const Component& component;
    std::vector<std::string> fields;  // "*" marks a class-wide field
    std::vector<std::pair<std::string, std::string>> defaults;
    std::vector<std::string> methods;
  };
  const Case cases[] = {
      {manager,
       {"test_Ad", "video_placementId", "reward_placementId", "adButton", "*_instance", "bannerView", "interstitial",
        "rewardBasedVideo", "KestaAppId", "KestaBannerAdId", "KestaIntestritialAdId", "RewardedKestaAdID", "OrvilAdId",
        "BannerLoadedBool", "Android_KestaAppId", "Android_KestaBannerAdId", "Android_KestaIntestritialAdId",
        "Android_RewardedKestaAdID", "Android_OrvilAdId", "ios_KestaAppId", "ios_KestaBannerAdId",
        "ios_KestaIntestritialAdId", "ios_RewardedKestaAdID", "ios_OrvilAdId"},
       {{"test_Ad", "true"},
        {"video_placementId", "video"},
        {"reward_placementId", "rewardedVideo"},
        {"BannerLoadedBool", "false"}},
       {"LoadAdCall", "IntestritialAdCall", "PauseAdCall", "LevelCompleteAdCall", "LevelFailedAdCall",
        "RewardedAdShowMultiple", "RequestBanner", "HideBanner", "Show_OrvilBannerAd", "ShowAdWhenReady",
        "HandleAdLoaded", "HandleAdFailedToLoad", "HandleAdOpened", "HandleAdClosed", "HandleAdLeftApplication",
        "HandleInterstitialLoaded", "HandleInterstitialFailedToLoad", "HandleInterstitialOpened",
        "HandleInterstitialClosed", "HandleInterstitialLeftApplication", "HandleRewardBasedVideoLoaded",
        "HandleRewardBasedVideoFailedToLoad", "HandleRewardBasedVideoOpened", "HandleRewardBasedVideoStarted",
        "HandleRewardBasedVideoRewarded", "HandleRewardBasedVideoClosed", "HandleRewardBasedVideoLeftApplication",
        "HandleShowResult"}},
      {request, {"videoName", "*novideo", "novideoob"}, {{"novideo", "0"}}, {"WatchVideo", "off"}},
  };
  for (const Case& c : cases) {
    const ClassInfo& info = c.component.info();
    SCOPED_TRACE(info.name());
    std::vector<std::string> fields;
    for (const FieldInfo& f : info.fields()) fields.push_back((f.classWide ? "*" : "") + f.name);
    EXPECT_EQ(fields, c.fields);
    for (const auto& [name, value] : c.defaults) {
      const FieldInfo* f = info.field(name);
      ASSERT_NE(f, nullptr) << name;
      EXPECT_EQ(f->read(&c.component).str(), value) << name;
    }
    for (const std::string& name : c.methods) EXPECT_NE(info.method(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace tw::test
