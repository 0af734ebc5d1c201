#pragma once
// The ad placement manager: the one component through which the game shows
// ads. It picks the ids for the platform, initialises both networks, keeps an
// interstitial and the primary rewarded video loading, offers the call points
// of the game's ad moments, serves the store's mailbox every frame and grants
// watched rewarded videos. One manager lives for the whole run and survives
// scene loads; a later one destroys itself as it wakes.
//
// The networks raise their events on threads of their own. Every handler
// attached here goes through the main-thread queue, so the Handle* methods
// below always run on the main thread, at the start of a frame.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/primary_ad_sdk.h"
#include "platform/ads/secondary_ad_sdk.h"
#include "platform/core/component.h"
#include "platform/device/preference_store.h"
#include "platform/ui/button.h"

namespace tw {

class AdsCallerManager : public Behaviour<AdsCallerManager> {
 public:
  static constexpr const char* kClassName = "AdsCallerManager";
  static void describe(ClassBuilder<AdsCallerManager>& b);

  // The authored ids and test flag default to the ad settings.
  AdsCallerManager();

  // The manager of the run: the recorded one, else the first found among the
  // active objects (recorded and kept across scene loads); nullptr when none.
  static AdsCallerManager* Instance();

  // ---- call points of the game's ad moments ----
  void LoadAdCall();
  void IntestritialAdCall();
  void PauseAdCall();
  void LevelCompleteAdCall();
  void LevelFailedAdCall();
  void RewardedAdShowMultiple();
  void RequestBanner();
  void HideBanner();
  void Show_OrvilBannerAd();
  // Polls the secondary "video" placement every 0.25 s of game time and shows it
  // once ready; one such wait at a time.
  Task ShowAdWhenReady();

  // ---- primary network: banner events ----
  void HandleAdLoaded(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleAdFailedToLoad(const ads::AdSender& sender, const ads::AdFailedToLoadEventArgs& args);
  void HandleAdOpened(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleAdClosed(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleAdLeftApplication(const ads::AdSender& sender, const ads::EventArgs& args);
  // ---- primary network: interstitial events ----
  void HandleInterstitialLoaded(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleInterstitialFailedToLoad(const ads::AdSender& sender, const ads::AdFailedToLoadEventArgs& args);
  void HandleInterstitialOpened(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleInterstitialClosed(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleInterstitialLeftApplication(const ads::AdSender& sender, const ads::EventArgs& args);
  // ---- primary network: rewarded-video events ----
  void HandleRewardBasedVideoLoaded(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(const ads::AdSender& sender, const ads::AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleRewardBasedVideoStarted(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleRewardBasedVideoRewarded(const ads::AdSender& sender, const ads::Reward& args);
  void HandleRewardBasedVideoClosed(const ads::AdSender& sender, const ads::EventArgs& args);
  void HandleRewardBasedVideoLeftApplication(const ads::AdSender& sender, const ads::EventArgs& args);
  // ---- secondary network: outcome of the rewarded placement ----
  void HandleShowResult(ads::ShowResult result);

  void awake() override;
  void start() override;
  void update() override;

  // ---- fields, in declaration order ----
  bool test_Ad = true;
  std::string video_placementId = "video";
  std::string reward_placementId = "rewardedVideo";
  Ref<Button> adButton;
  static inline ObjectRef _instance;
  std::unique_ptr<ads::BannerView> bannerView;
  std::unique_ptr<ads::InterstitialAd> interstitial;
  ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the SDK's own, borrowed
  std::string KestaAppId;
  std::string KestaBannerAdId;
  std::string KestaIntestritialAdId;
  std::string RewardedKestaAdID;
  std::string OrvilAdId;
  bool BannerLoadedBool = false;
  std::string Android_KestaAppId;
  std::string Android_KestaBannerAdId;
  std::string Android_KestaIntestritialAdId;
  std::string Android_RewardedKestaAdID;
  std::string Android_OrvilAdId;
  std::string ios_KestaAppId;
  std::string ios_KestaBannerAdId;
  std::string ios_KestaIntestritialAdId;
  std::string ios_RewardedKestaAdID;
  std::string ios_OrvilAdId;

 private:
  void chooseIds();
  bool interstitialLoaded() const;
  // Either network has a full-screen ad on screen; no other goes up meanwhile.
  static bool fullScreenAdShowing();
  // Show the "video" placement if it is ready and the screen is free; true when
  // the wait for it is over (shown, or its content could not be shown).
  bool showVideoIfReady();
  // Show a loaded interstitial and at once request the next one.
  void showInterstitial();
  void requestInterstitial();
  void requestRewardBasedVideo();
  // Add one unit of the kind the scene's reward request names, from the names this network grants.
  void grant(bool secondaryNetwork);
  // A handler that carries an SDK event over to the main thread before calling `handler`.
  template <class Args>
  typename ads::AdEvent<Args>::Handler onMainThread(void (AdsCallerManager::*handler)(const ads::AdSender&,
                                                                                        const Args&));
  // A handler called by name (tools, scenarios); the argument is the event's text.
  template <auto Handler>
  void byName(std::string argument);

  // The primary network's published test ids, as the settings give them; constants, not fields.
  ads::PublishedTestIds androidTestIds_;
  ads::PublishedTestIds iosTestIds_;
  // The ShowAdWhenReady wait under way (0: none) and the count of waits begun.
  std::uint64_t videoWait_ = 0;
  std::uint64_t videoWaits_ = 0;
  // The mailbox flags are read again only after the store changed, unless
  // the last look could not read them all (offline) or served one.
  StoreWatch mailboxWatch_;
  bool mailboxQuiet_ = false;
};

}  // namespace tw
