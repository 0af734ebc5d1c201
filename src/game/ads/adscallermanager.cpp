/*
 * Runs the game's ads over two networks, with one manager kept for the run. awake() picks the
 * platform's ids and sets up the secondary network; start(), if the internet is reachable,
 * initialises the primary one, attaches its handlers and begins the first loads. Requests then
 * come by direct call, by button or as flags in the preference store that update() polls. Network
 * events come back through the main-thread queue. A watched rewarded video can add one unit to a
 * count in the store, and a result key there records how the video ended.
 */
#include "game/ads/adscallermanager.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "game/ads/ad_settings.h"
#include "game/ads/watchvideobehaviour.h"
#include "game/state/resource_kinds.h"
#include "game/state/state_keys.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"

namespace tw {
namespace {

// Without a current store the write is dropped silently, so callers need no check of their own.
void writeKey(const char* key, std::int32_t value) {
  if (auto* store = PreferenceStore::current()) store->setInt(key, value);
}

// Asked afresh at each call and not remembered, so two calls in one run can give different
// answers.
bool reachable() { return Device::current().internetReachable(); }

// Every load goes with a request built afresh.
ads::AdRequest newRequest() {
  // The banner, the interstitial and the rewarded video all load with this request, so a change
  // here reaches all three.
  return ads::AdRequest::Builder()
      .addTestDevice("SIMULATOR")
      .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
      .addKeyword("game")
      .setGender(ads::Gender::Male)
      .setBirthday({1985, 1, 1})
      .tagForChildDirectedTreatment(false)
      .addExtra("color_bg", "9B30FF")
      .build();
}

// An amount as a player would write it: 1, 2.5, 1000000.
std::string amountText(double amount) {
  // Amounts too long for the buffer fall through to std::to_string, which has a fixed six
  // decimals.
  char buf[64];
#ifdef _LIBCPP_VERSION
  // The browser build's C++ library has no to_chars for floating point: the
  // fewest decimals that read back as the same amount.
  for (int decimals = 0; decimals <= 17; ++decimals) {
    // For 2.5, no decimals gives "2", which reads back as 2 and is refused; one decimal gives
    // "2.5", which matches and is returned. The length test rejects text that was cut off at the
    // end of the buffer.
    const int length = std::snprintf(buf, sizeof buf, "%.*f", decimals, amount);
    if (length > 0 && length < int(sizeof buf) && std::strtod(buf, nullptr) == amount) return std::string(buf, length);
  }
  // Reached when no try reads back as the same number, as with NaN, which compares unequal even to
  // itself.
  return std::to_string(amount);
#else
  // With no precision given, to_chars writes the shortest text that reads back exactly; the fixed
  // format keeps 1000000 from turning into an exponent form.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(amount);
#endif
}

// Event arguments from the text of a by-name call.
void fromText(std::string_view, ads::EventArgs&) {}
// The whole text becomes the message; nothing in it is parsed.
void fromText(std::string_view text, ads::AdFailedToLoadEventArgs& args) { args.message = std::string(text); }
// "AMOUNT TYPE", either part optional: text that does not start with an amount is all type.
void fromText(std::string_view text, ads::Reward& args) {
  // "2.5 coins" has its space at 3, so "2.5" is parsed as the amount and "coins" becomes the type.
  // "coins" alone has no space, fails as a number and is all type. "5" sets the amount and leaves
  // the type at its default.
  const auto space = text.find(' ');
  if (const auto amount = parseNumber(text.substr(0, space))) {
    args.amount = *amount;
    if (space != std::string_view::npos) args.type = std::string(text.substr(space + 1));
  } else {
    args.type = std::string(text);
  }
}

// Declared without a body because it is used only inside decltype, where it yields the event
// argument type of a handler.
template <class C, class Args>
Args argsOf(void (C::*)(const ads::AdSender&, const Args&));

}  // namespace

// Makes fields and methods reachable by their text names. The strings are a contract: start()
// attaches the button by the name "RewardedAdShowMultiple", so renaming an entry here breaks such
// callers without a compile error.
void AdsCallerManager::describe(ClassBuilder<AdsCallerManager>& b) {
  using M = AdsCallerManager;
  // The network handlers take a sender and a typed argument, so they are registered through
  // byName, which builds both from one text. HandleShowResult takes a plain result and is
  // registered directly.
  b.field("test_Ad", &M::test_Ad)
      .field("video_placementId", &M::video_placementId)
      .field("reward_placementId", &M::reward_placementId)
      .field("adButton", &M::adButton)
      .classField("_instance", &M::_instance)
      .field("bannerView", &M::bannerView)
      .field("interstitial", &M::interstitial)
      .field("rewardBasedVideo", &M::rewardBasedVideo)
      .field("KestaAppId", &M::KestaAppId)
      .field("KestaBannerAdId", &M::KestaBannerAdId)
      .field("KestaIntestritialAdId", &M::KestaIntestritialAdId)
      .field("RewardedKestaAdID", &M::RewardedKestaAdID)
      .field("OrvilAdId", &M::OrvilAdId)
      .field("BannerLoadedBool", &M::BannerLoadedBool)
      .field("Android_KestaAppId", &M::Android_KestaAppId)
      .field("Android_KestaBannerAdId", &M::Android_KestaBannerAdId)
      .field("Android_KestaIntestritialAdId", &M::Android_KestaIntestritialAdId)
      .field("Android_RewardedKestaAdID", &M::Android_RewardedKestaAdID)
      .field("Android_OrvilAdId", &M::Android_OrvilAdId)
      .field("ios_KestaAppId", &M::ios_KestaAppId)
      .field("ios_KestaBannerAdId", &M::ios_KestaBannerAdId)
      .field("ios_KestaIntestritialAdId", &M::ios_KestaIntestritialAdId)
      .field("ios_RewardedKestaAdID", &M::ios_RewardedKestaAdID)
      .field("ios_OrvilAdId", &M::ios_OrvilAdId)
      .method("LoadAdCall", &M::LoadAdCall)
      .method("IntestritialAdCall", &M::IntestritialAdCall)
      .method("PauseAdCall", &M::PauseAdCall)
      .method("LevelCompleteAdCall", &M::LevelCompleteAdCall)
      .method("LevelFailedAdCall", &M::LevelFailedAdCall)
      .method("RewardedAdShowMultiple", &M::RewardedAdShowMultiple)
      .method("RequestBanner", &M::RequestBanner)
      .method("HideBanner", &M::HideBanner)
      .method("Show_OrvilBannerAd", &M::Show_OrvilBannerAd)
      .method("ShowAdWhenReady", &M::ShowAdWhenReady)
      .method("HandleAdLoaded", &M::byName<&M::HandleAdLoaded>)
      .method("HandleAdFailedToLoad", &M::byName<&M::HandleAdFailedToLoad>)
      .method("HandleAdOpened", &M::byName<&M::HandleAdOpened>)
      .method("HandleAdClosed", &M::byName<&M::HandleAdClosed>)
      .method("HandleAdLeftApplication", &M::byName<&M::HandleAdLeftApplication>)
      .method("HandleInterstitialLoaded", &M::byName<&M::HandleInterstitialLoaded>)
      .method("HandleInterstitialFailedToLoad", &M::byName<&M::HandleInterstitialFailedToLoad>)
      .method("HandleInterstitialOpened", &M::byName<&M::HandleInterstitialOpened>)
      .method("HandleInterstitialClosed", &M::byName<&M::HandleInterstitialClosed>)
      .method("HandleInterstitialLeftApplication", &M::byName<&M::HandleInterstitialLeftApplication>)
      .method("HandleRewardBasedVideoLoaded", &M::byName<&M::HandleRewardBasedVideoLoaded>)
      .method("HandleRewardBasedVideoFailedToLoad", &M::byName<&M::HandleRewardBasedVideoFailedToLoad>)
      .method("HandleRewardBasedVideoOpened", &M::byName<&M::HandleRewardBasedVideoOpened>)
      .method("HandleRewardBasedVideoStarted", &M::byName<&M::HandleRewardBasedVideoStarted>)
      .method("HandleRewardBasedVideoRewarded", &M::byName<&M::HandleRewardBasedVideoRewarded>)
      .method("HandleRewardBasedVideoClosed", &M::byName<&M::HandleRewardBasedVideoClosed>)
      .method("HandleRewardBasedVideoLeftApplication", &M::byName<&M::HandleRewardBasedVideoLeftApplication>)
      .method("HandleShowResult", &M::HandleShowResult);
}

// Fills only the per-platform ids and the test flag. The ids actually used, such as KestaAppId,
// stay empty until awake() calls chooseIds().
AdsCallerManager::AdsCallerManager() {
  const AdSettings settings = readAdSettings(Settings::current());
  test_Ad = settings.test_Ad;
  Android_KestaAppId = settings.android.appId;
  Android_KestaBannerAdId = settings.android.bannerId;
  Android_KestaIntestritialAdId = settings.android.interstitialId;
  Android_RewardedKestaAdID = settings.android.rewardedId;
  Android_OrvilAdId = settings.android.gameId;
  ios_KestaAppId = settings.ios.appId;
  ios_KestaBannerAdId = settings.ios.bannerId;
  ios_KestaIntestritialAdId = settings.ios.interstitialId;
  ios_RewardedKestaAdID = settings.ios.rewardedId;
  ios_OrvilAdId = settings.ios.gameId;
  androidTestIds_ = settings.testAndroid;
  iosTestIds_ = settings.testIos;
}

AdsCallerManager* AdsCallerManager::Instance() {
  if (!_instance) {
    auto* found = Engine::current().scene().findComponent<AdsCallerManager>();
    // A surplus manager stays in the scene until the end of the frame in which it woke; skipping
    // objects being destroyed keeps it from being recorded as the manager of the run.
    if (found && !found->gameObject().destroying()) {
      _instance = &found->gameObject();
      found->gameObject().surviveSceneLoads();
    }
  }
  // The record holds the game object, not the component, so the component is looked up on it at
  // each call.
  GameObject* object = _instance.get();
  return object ? object->get<AdsCallerManager>() : nullptr;
}

// ---- lifecycle ----

void AdsCallerManager::awake() {
  // This and the reset below come before the check for an earlier manager, so they run for a
  // surplus manager too.
  chooseIds();
  // The result key of the rewarded video: 0 is no result yet, 1 is watched, 2 is failed or
  // skipped.
  writeKey(keys::kRewardWacthed, 0);
  // Three cases: no record, so this object takes the place; another object recorded, so this one
  // goes; or this object already recorded, because Instance() was called before it woke, and
  // nothing is left to do.
  GameObject* current = _instance.get();
  if (!current) {
    _instance = &gameObject();
    gameObject().surviveSceneLoads();
  } else if (current != &gameObject()) {
    // A later manager: the one of the run stays, this one goes at the end of the frame
    // and never reaches its creation step.
    gameObject().scene().destroy(gameObject());
  }
}

void AdsCallerManager::chooseIds() {
  const PlatformKind platform = Device::current().platform();
  // On desktop the ids in use keep their values and the secondary network is not initialised here.
  if (platform == PlatformKind::Desktop) return;
  // Anything that is neither desktop nor Android is handled as iOS from here on.
  const bool android = platform == PlatformKind::Android;
  const ads::PublishedTestIds& test = android ? androidTestIds_ : iosTestIds_;
  // Test mode swaps all four primary ids together, so test and live ids are not mixed within that
  // network.
  if (test_Ad) {
    KestaAppId = test.appId;
    KestaBannerAdId = test.bannerId;
    KestaIntestritialAdId = test.interstitialId;
    RewardedKestaAdID = test.rewardedId;
  } else {
    KestaAppId = android ? Android_KestaAppId : ios_KestaAppId;
    KestaBannerAdId = android ? Android_KestaBannerAdId : ios_KestaBannerAdId;
    KestaIntestritialAdId = android ? Android_KestaIntestritialAdId : ios_KestaIntestritialAdId;
    RewardedKestaAdID = android ? Android_RewardedKestaAdID : ios_RewardedKestaAdID;
  }
  // The secondary network has no separate test id: the same game id serves both modes, and the
  // flag passed to initialize() tells them apart.
  OrvilAdId = android ? Android_OrvilAdId : ios_OrvilAdId;
  ads::SecondaryAdSdk& secondary = secondaryAdNetwork();
  if (secondary.isSupported()) secondary.initialize(OrvilAdId, test_Ad);
}

// Returning early leaves rewardBasedVideo and interstitial null for the run, and the other methods
// rely on that null. The button gets no listener then either, but rewarded requests can still
// arrive through the store flag.
void AdsCallerManager::start() {
  // Reachability now decides for the whole run whether primary ads exist.
  if (!reachable()) return;
  Log::info("Internet Available");
  ads::PrimaryAdSdk& primary = primaryAdNetwork();
  // Comes before any ad is made or loaded, and needs the id that awake() has already chosen.
  primary.initialize(KestaAppId);
  // The button is optional: a manager on an object without one just skips this.
  if (auto* button = gameObject().get<Button>()) {
    adButton = button;
    button->onClick.addListener(*this, "RewardedAdShowMultiple");
  }
  // This object belongs to the SDK and is reused for each load, so its handlers are attached once,
  // here. Attaching them again on a reload would make each event run its handler twice.
  rewardBasedVideo = &primary.rewardBasedVideo();
  rewardBasedVideo->onAdLoaded() += onMainThread(&AdsCallerManager::HandleRewardBasedVideoLoaded);
  rewardBasedVideo->onAdFailedToLoad() += onMainThread(&AdsCallerManager::HandleRewardBasedVideoFailedToLoad);
  rewardBasedVideo->onAdOpening() += onMainThread(&AdsCallerManager::HandleRewardBasedVideoOpened);
  rewardBasedVideo->onAdStarted() += onMainThread(&AdsCallerManager::HandleRewardBasedVideoStarted);
  rewardBasedVideo->onAdRewarded() += onMainThread(&AdsCallerManager::HandleRewardBasedVideoRewarded);
  rewardBasedVideo->onAdClosed() += onMainThread(&AdsCallerManager::HandleRewardBasedVideoClosed);
  rewardBasedVideo->onAdLeavingApplication() += onMainThread(&AdsCallerManager::HandleRewardBasedVideoLeftApplication);
  // Requested only after the handlers are attached, so that no event of the first load goes
  // unheard.
  requestRewardBasedVideo();
  Show_OrvilBannerAd();
  requestInterstitial();
}

// The mailbox: one of the first four flags per frame, and only while reachable; the reward flag always.
void AdsCallerManager::update() {
  // Fetched on each frame rather than kept, as there may be no store at the moment.
  PreferenceStore* store = PreferenceStore::current();
  if (!store) return;
  // All five flags read as not asking and the store has not changed since: nothing asks now.
  if (!mailboxWatch_.changed() && mailboxQuiet_) return;
  // Read once, so all four flags and the quiet mark below are judged by the same answer within a
  // frame.
  const bool online = reachable();
  bool served = false;
  if (online) {
    struct Flag {
      const char* key;
      void (AdsCallerManager::*call)();
    };
    // The order is the priority. If the pause and level-complete flags are both 1, this frame
    // serves and clears the pause flag, and the next frame serves level-complete.
    static constexpr Flag kFlags[] = {{keys::kLoadAdCallDB, &AdsCallerManager::LoadAdCall},
                                      {keys::kPauseAdCallDB, &AdsCallerManager::PauseAdCall},
                                      {keys::kLvlCompleteAdCallDB, &AdsCallerManager::LevelCompleteAdCall},
                                      {keys::kLvlFailedAdCallDB, &AdsCallerManager::LevelFailedAdCall}};
    for (const Flag& flag : kFlags)
      if (store->getInt(flag.key) == 1) {
        (this->*flag.call)();
        // Cleared whether or not an ad went up: a flag is a single request, not one repeated until
        // it succeeds.
        store->setInt(flag.key, 0);
        served = true;
        break;
      }
  }
  // Stands outside the reachability test so that an offline player's request is answered too, if
  // only by the no-video mark.
  if (store->getInt(keys::kRewardAdCallDB) == 1) {
    RewardedAdShowMultiple();
    store->setInt(keys::kRewardAdCallDB, 0);
    served = true;
  }
  // Quiet needs both conditions. Offline, the first four flags were not read, so they must be
  // looked at again even if the store does not change. After serving one, a lower flag may still
  // be waiting at 1.
  mailboxQuiet_ = online && !served;
}

// ---- requests ----

bool AdsCallerManager::interstitialLoaded() const { return interstitial && interstitial->isLoaded(); }

// Each network keeps to one full-screen ad of its own; only the manager can
// keep one network's ad from covering the other's.
bool AdsCallerManager::fullScreenAdShowing() {
  return primaryAdNetwork().onScreen() || secondaryAdNetwork().onScreen();
}

void AdsCallerManager::showInterstitial() {
  // An interstitial held back because another ad covers the screen is left as it is and stays
  // available for a later call.
  if (!interstitialLoaded() || fullScreenAdShowing()) return;
  interstitial->show();
  requestInterstitial();
}

void AdsCallerManager::requestInterstitial() {
  // The old ad is told to go before its successor is built; the assignment below frees the old
  // object only after the new one exists.
  if (interstitial) interstitial->destroy();
  // Each request makes a new ad object, so all five handlers have to be attached again, and before
  // loadAd().
  interstitial = std::make_unique<ads::InterstitialAd>(primaryAdNetwork(), KestaIntestritialAdId);
  interstitial->onAdLoaded() += onMainThread(&AdsCallerManager::HandleInterstitialLoaded);
  interstitial->onAdFailedToLoad() += onMainThread(&AdsCallerManager::HandleInterstitialFailedToLoad);
  interstitial->onAdOpening() += onMainThread(&AdsCallerManager::HandleInterstitialOpened);
  interstitial->onAdClosed() += onMainThread(&AdsCallerManager::HandleInterstitialClosed);
  interstitial->onAdLeavingApplication() += onMainThread(&AdsCallerManager::HandleInterstitialLeftApplication);
  interstitial->loadAd(newRequest());
}

void AdsCallerManager::requestRewardBasedVideo() {
  // The null check matters for the failed branch of HandleShowResult(), which can get here in a
  // run that started offline and has no primary video.
  if (rewardBasedVideo) rewardBasedVideo->loadAd(newRequest(), RewardedKestaAdID);
}

template <class Args>
typename ads::AdEvent<Args>::Handler AdsCallerManager::onMainThread(void (AdsCallerManager::*handler)(const ads::AdSender&,
                                                                                                      const Args&)) {
  // The event can arrive after the manager is gone. The reference is checked when the call runs,
  // and the event is then dropped, where a captured raw pointer would dangle.
  Ref<AdsCallerManager> self(this);
  // The function type takes sender and arguments by value because the handler runs later than the
  // event that delivered them.
  return MainThreadQueue::current().marshal(std::function<void(ads::AdSender, Args)>(
      [self, handler](const ads::AdSender& sender, const Args& args) {
        if (AdsCallerManager* m = self.get()) (m->*handler)(sender, args);
      }));
}

template <auto Handler>
void AdsCallerManager::byName(std::string argument) {
  // The handler's own signature picks the argument type, and that type picks the fromText
  // overload. The call is made directly, without the main-thread queue, and with an empty sender.
  decltype(argsOf(Handler)) args;
  fromText(argument, args);
  (this->*Handler)(ads::AdSender{}, args);
}

// ---- call points ----

void AdsCallerManager::LoadAdCall() { showInterstitial(); }

// Shows an interstitial now or nothing at all; unlike PauseAdCall(), it starts no wait when none
// is loaded.
void AdsCallerManager::IntestritialAdCall() { showInterstitial(); }

// The interstitial comes first. Without a loaded one, a wait for the secondary video begins, and
// that video may appear well after the pause that asked for it.
void AdsCallerManager::PauseAdCall() {
  if (interstitialLoaded()) {
    showInterstitial();
  } else {
    startTask(ShowAdWhenReady());
  }
}

void AdsCallerManager::LevelCompleteAdCall() { PauseAdCall(); }

// The reverse preference of PauseAdCall(): the secondary video goes first if it is ready, and
// otherwise an interstitial is tried with no wait.
void AdsCallerManager::LevelFailedAdCall() {
  if (secondaryAdNetwork().isReady(video_placementId)) {
    startTask(ShowAdWhenReady());
  } else {
    showInterstitial();
  }
}

void AdsCallerManager::RewardedAdShowMultiple() {
  // While an ad is up a rewarded request finds no video (the no-video panel says so).
  if (fullScreenAdShowing()) {
    WatchVideoBehaviour::novideo = 1;
    return;
  }
  // In test mode the primary rewarded video is passed over even when loaded, and the secondary
  // network serves the request. In live mode the secondary network is the fallback.
  if (rewardBasedVideo && rewardBasedVideo->isLoaded() && !test_Ad) {
    rewardBasedVideo->show();
    return;
  }
  ads::SecondaryAdSdk& secondary = secondaryAdNetwork();
  if (!secondary.isReady()) {
    WatchVideoBehaviour::novideo = 1;
    return;
  }
  auto content = secondary.getPlacementContent(reward_placementId);
  if (!content || !content->isShowable()) return;
  // The video may outlast the manager, so the callback holds a checked reference and drops the
  // result if the manager is gone.
  Ref<AdsCallerManager> self(this);
  content->show(ads::ShowOptions{MainThreadQueue::current().marshal(std::function<void(ads::ShowResult)>(
      [self](ads::ShowResult result) {
        if (AdsCallerManager* m = self.get()) m->HandleShowResult(result);
      }))});
}

void AdsCallerManager::RequestBanner() {
  if (!reachable()) return;
  // Primary ads exist for the run only if the network was reachable at creation,
  // which is when the rewarded video was taken; none are made later.
  if (!rewardBasedVideo) return;
  // The loaded flag can be set with no banner behind it (the handler called by name):
  // then a banner is built rather than a missing one shown.
  if (BannerLoadedBool && bannerView) {
    // Covers a banner hidden earlier: it comes back without a new load.
    bannerView->show();
    return;
  }
  // Reached with a banner present when its load has failed or has not been reported yet; that one
  // is dropped and a fresh load begins.
  if (bannerView) bannerView->destroy();
  bannerView = std::make_unique<ads::BannerView>(primaryAdNetwork(), KestaBannerAdId, ads::AdSize::MediumRectangle,
                                                 ads::AdPosition::BottomLeft);
  bannerView->onAdLoaded() += onMainThread(&AdsCallerManager::HandleAdLoaded);
  bannerView->onAdFailedToLoad() += onMainThread(&AdsCallerManager::HandleAdFailedToLoad);
  bannerView->onAdOpening() += onMainThread(&AdsCallerManager::HandleAdOpened);
  bannerView->onAdClosed() += onMainThread(&AdsCallerManager::HandleAdClosed);
  bannerView->onAdLeavingApplication() += onMainThread(&AdsCallerManager::HandleAdLeftApplication);
  bannerView->loadAd(newRequest());
}

// Hiding keeps both the banner and its loaded flag, which is what lets RequestBanner() show it
// again at once.
void AdsCallerManager::HideBanner() {
  // Likewise a loaded flag without a banner hides nothing.
  if (reachable() && BannerLoadedBool && bannerView) bannerView->hide();
}

void AdsCallerManager::Show_OrvilBannerAd() {
  secondaryAdNetwork().showBanner();
  Log::info("Orvil Banner");
}

// One wait at a time: a wait lives until the placement is ready, across scene
// loads, so one per request would pile up (every pause without an interstitial)
// and readiness would then show one video per request in a row. A request
// while one waits looks once, at once (a placement already ready still shows
// within the call, as on the paused failure screen); a video it shows ends the
// wait as well.
Task AdsCallerManager::ShowAdWhenReady() {
  if (videoWait_ != 0) {
    // The waiting task is not stopped directly: clearing the number makes it end by itself at its
    // next wake-up.
    if (showVideoIfReady()) videoWait_ = 0;
    co_return;
  }
  // Incremented first, so numbers start at 1 and 0 stays free to mean that no wait is under way.
  const std::uint64_t wait = ++videoWaits_;
  videoWait_ = wait;
  // The first look comes before any sleep, so a video that is ready now shows without the
  // quarter-second delay.
  while (!showVideoIfReady()) {
    co_await waitSeconds(0.25);
    // Suppose wait 1 sleeps while another request shows the video and sets the number to 0, and a
    // third request then begins wait 2. Wait 1 wakes, sees 2 instead of 1 and ends. A plain yes/no
    // flag would let both go on.
    if (videoWait_ != wait) co_return;
  }
  videoWait_ = 0;
}

bool AdsCallerManager::showVideoIfReady() {
  ads::SecondaryAdSdk& secondary = secondaryAdNetwork();
  // A ready video also waits for the screen to be free of the other network's ad.
  if (!secondary.isReady(video_placementId) || fullScreenAdShowing()) return false;
  auto content = secondary.getPlacementContent(video_placementId);
  // Shown without options, so no result callback is attached: these videos never reach
  // HandleShowResult() and grant nothing.
  if (content && content->isShowable()) content->show();
  return true;
}

// ---- primary network handlers ----

void AdsCallerManager::HandleAdLoaded(const ads::AdSender&, const ads::EventArgs&) {
  Log::info("HandleAdLoaded event received");
  // From here RequestBanner() shows the existing banner instead of building one, and HideBanner()
  // starts to have an effect.
  BannerLoadedBool = true;
}

void AdsCallerManager::HandleAdFailedToLoad(const ads::AdSender&, const ads::AdFailedToLoadEventArgs& args) {
  Log::info("HandleFailedToReceiveAd event received with message: " + args.message);
  // Makes the next RequestBanner() build and load a new banner.
  BannerLoadedBool = false;
}

void AdsCallerManager::HandleAdOpened(const ads::AdSender&, const ads::EventArgs&) {
  Log::info("HandleAdOpened event received");
}

void AdsCallerManager::HandleAdClosed(const ads::AdSender&, const ads::EventArgs&) {
  // The loaded flag is left alone, so the banner still counts as loaded after this event.
  Log::info("HandleAdClosed event received");
}

void AdsCallerManager::HandleAdLeftApplication(const ads::AdSender&, const ads::EventArgs&) {
  Log::info("HandleAdLeftApplication event received");
}

void AdsCallerManager::HandleInterstitialLoaded(const ads::AdSender&, const ads::EventArgs&) {
  // Needs no flag like the banner's, because interstitialLoaded() asks the ad itself.
  Log::info("HandleInterstitialLoaded event received");
}

void AdsCallerManager::HandleInterstitialFailedToLoad(const ads::AdSender&, const ads::AdFailedToLoadEventArgs& args) {
  Log::info("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void AdsCallerManager::HandleInterstitialOpened(const ads::AdSender&, const ads::EventArgs&) {
  Log::info("HandleInterstitialOpened event received");
}

void AdsCallerManager::HandleInterstitialClosed(const ads::AdSender&, const ads::EventArgs&) {
  // No reload is needed here: showInterstitial() requested the next ad as soon as this one was
  // shown.
  Log::info("HandleInterstitialClosed event received");
}

void AdsCallerManager::HandleInterstitialLeftApplication(const ads::AdSender&, const ads::EventArgs&) {
  Log::info("HandleInterstitialLeftApplication event received");
}

void AdsCallerManager::HandleRewardBasedVideoLoaded(const ads::AdSender&, const ads::EventArgs&) {
  // Only logged; RewardedAdShowMultiple() asks the video itself whether it is loaded.
  Log::info("HandleRewardBasedVideoLoaded event received");
}

void AdsCallerManager::HandleRewardBasedVideoFailedToLoad(const ads::AdSender&,
                                                          const ads::AdFailedToLoadEventArgs& args) {
  Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void AdsCallerManager::HandleRewardBasedVideoOpened(const ads::AdSender&, const ads::EventArgs&) {
  Log::info("HandleRewardBasedVideoOpened event received");
}

void AdsCallerManager::HandleRewardBasedVideoStarted(const ads::AdSender&, const ads::EventArgs&) {
  Log::info("HandleRewardBasedVideoStarted event received");
}

void AdsCallerManager::HandleRewardBasedVideoRewarded(const ads::AdSender&, const ads::Reward& args) {
  // The network's amount and type go to the log only. A reward of "5 coins" still adds one unit,
  // of the kind the scene's request names.
  Log::info("HandleRewardBasedVideoRewarded event received for " + amountText(args.amount) + " " + args.type);
  // Written before grant() and whatever it decides, so the key can say watched even when no count
  // was raised.
  writeKey(keys::kRewardWacthed, 1);
  grant(false);
}

void AdsCallerManager::HandleRewardBasedVideoClosed(const ads::AdSender&, const ads::EventArgs&) {
  // Closing adds nothing; for this network the unit comes with the rewarded event.
  Log::info("HandleRewardBasedVideoClosed event received");
}

void AdsCallerManager::HandleRewardBasedVideoLeftApplication(const ads::AdSender&, const ads::EventArgs&) {
  Log::info("HandleRewardBasedVideoLeftApplication event received");
}

// ---- secondary network result ----

void AdsCallerManager::HandleShowResult(ads::ShowResult result) {
  // Each outcome writes the result key, 1 for watched and 2 for the other two, but only Finished
  // goes on to grant().
  switch (result) {
    case ads::ShowResult::Failed:
      Log::error("Video failed to show");
      writeKey(keys::kRewardWacthed, 2);
      // Start the secondary network again, in the mode the manager runs in (a test
      // build must never turn to live ads), and give the primary one a new chance.
      secondaryAdNetwork().initialize(OrvilAdId, test_Ad);
      requestRewardBasedVideo();
      break;
    case ads::ShowResult::Skipped:
      Log::warning("The player skipped the video - DO NOT REWARD!");
      // Unlike a failure, a skip says nothing against the network, so neither network is started
      // or loaded again.
      writeKey(keys::kRewardWacthed, 2);
      break;
    case ads::ShowResult::Finished:
      writeKey(keys::kRewardWacthed, 1);
      grant(true);
      break;
  }
}

void AdsCallerManager::grant(bool secondaryNetwork) {
  // The request is looked up when the reward arrives, not when the video started, so a scene
  // change in between can leave nothing to grant.
  auto* request = Engine::current().scene().findComponent<WatchVideoBehaviour>();
  PreferenceStore* store = PreferenceStore::current();
  if (!request || !store) return;
  const ResourceKind* kind = resourceByVideoName(request->videoName);
  // An unknown name grants nothing. A kind marked SecondaryOnly is refused when the primary
  // network's handler calls with false, and granted when HandleShowResult() calls with true.
  if (!kind || (kind->videoOn == VideoNetworks::SecondaryOnly && !secondaryNetwork)) return;
  // A stored count of 4 becomes 5, while 2147483647 is left unchanged.
  const std::int32_t count = store->getInt(kind->key);
  // A count at the top of the range stays there rather than wrapping round.
  if (count < std::numeric_limits<std::int32_t>::max()) store->setInt(kind->key, count + 1);
}

}  // namespace tw
