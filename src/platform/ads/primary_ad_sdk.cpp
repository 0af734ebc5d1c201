/*
 * Simulates an ad network: ad objects request loads, results arrive later as events, and a
 * full-screen ad holds the screen until it ends. The ad objects are thin handles over PrimaryAd
 * records, which PrimaryCore lists and guards with one mutex. A load is decided under that mutex,
 * then finishLoad() applies it through the core's thread, unless the ad was released or loaded
 * again meanwhile. In manual mode a valid load waits until completeLoad() settles it. Methods here
 * change state under the lock, copy the sender and raise events after letting go.
 */
#include "platform/ads/primary_ad_sdk.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "platform/ads/sim_core.h"
#include "platform/core/log.h"

namespace tw::ads {

const AdSize AdSize::Banner{320, 50};
const AdSize AdSize::MediumRectangle{300, 250};

// ---- requests ----

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string id) {
  // Each call appends another entry, whereas setGender(), setBirthday() and the child tag keep the
  // last value given. Returning the builder lets calls be chained.
  request_.testDevices.push_back(std::move(id));
  return *this;
}
AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
  request_.keywords.push_back(std::move(keyword));
  return *this;
}
AdRequest::Builder& AdRequest::Builder::setGender(Gender gender) {
  request_.gender = gender;
  return *this;
}
AdRequest::Builder& AdRequest::Builder::setBirthday(AdDate date) {
  request_.birthday = date;
  return *this;
}
AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool tagged) {
  request_.childDirected = tagged;
  return *this;
}
AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
  // Nothing is looked up first, so a key added twice is kept twice, in order.
  request_.extras.emplace_back(std::move(key), std::move(value));
  return *this;
}

// ---- the simulator's state ----

namespace detail {

// One ad object. Everything but the events is guarded by the core's mutex.
struct PrimaryAd {
  AdSender sender;  // the rewarded video's unit id changes with each load
  AdSize size;      // banners
  AdPosition position = AdPosition::Bottom;
  bool loading = false;
  bool resultDue = false;  // the load's result is decided and on its way
  bool loaded = false;
  bool shown = true;  // banners: shown once loaded unless hidden
  bool destroyed = false;
  // Goes up with each accepted load; a result carrying an older number is dropped by finishLoad().
  std::uint64_t loadSerial = 0;
  AdRequest request;

  AdEvent<EventArgs> loadedEvent;
  AdEvent<AdFailedToLoadEventArgs> failedEvent;
  AdEvent<EventArgs> openingEvent;
  AdEvent<EventArgs> startedEvent;
  AdEvent<Reward> rewardedEvent;
  AdEvent<EventArgs> closedEvent;
  AdEvent<EventArgs> leavingEvent;
};

struct PrimaryCore : SimCore {
  // The base is built before `config`, so it reads from c before c is moved away.
  PrimaryCore(MainThreadQueue& queue, PrimaryAdSdk::Config c)
      : SimCore(queue, c.pacing, c.manual, c.seed), config(std::move(c)) {}
  // The tasks hold plain pointers to this core, so its thread must stop before the members below
  // are destroyed.
  ~PrimaryCore() { thread().stop(); }

  std::shared_ptr<PrimaryAd> make(AdFormat format, std::string unitId) {
    auto ad = std::make_shared<PrimaryAd>();
    std::lock_guard lock(mutex);
    // The serial is taken under the lock, so two ads of the same unit still get different numbers.
    ad->sender = AdSender{format, std::move(unitId), nextSerial++};
    ads.push_back(ad);
    return ad;
  }

  // SDK thread: the result of one load.
  void finishLoad(const std::shared_ptr<PrimaryAd>& ad, std::uint64_t serial, bool filled, const std::string& message) {
    AdSender sender;
    {
      std::lock_guard lock(mutex);
      // Destroyed, or superseded by a later load of the same ad.
      if (ad->destroyed || ad->loadSerial != serial) return;
      ad->loading = false;
      ad->resultDue = false;
      // A refresh without fill also takes away the ad that was loaded before.
      ad->loaded = filled;
      // Copied here because loadAd() may change the unit id as soon as the lock is released.
      sender = ad->sender;
    }
    // Raised outside the lock, so a handler may query the ad or start its next load without this
    // thread already holding the mutex.
    if (filled) {
      ad->loadedEvent.raise(sender, {});
    } else {
      ad->failedEvent.raise(sender, {message});
    }
  }

  // Constant after construction, so it is read without the mutex.
  const PrimaryAdSdk::Config config;
  // Guarded by the mutex:
  bool initialized = false;
  std::string appId;
  std::vector<std::shared_ptr<PrimaryAd>> ads;  // not destroyed, oldest first
  std::shared_ptr<PrimaryAd> presented;         // the full-screen ad on screen
  // Counts accepted calls, including those that then fail for want of initialisation or a unit id.
  std::map<AdFormat, int> loadsRequested;
  std::uint64_t nextSerial = 1;
};

}  // namespace detail

// ---- ad objects ----

PrimaryAdObject::PrimaryAdObject(detail::PrimaryCore& core, AdFormat format, std::string unitId)
    : core_(core), ad_(core.make(format, std::move(unitId))) {}

// No core lock is needed for these accessors: each event guards its own handler list.
AdEvent<EventArgs>& PrimaryAdObject::onAdLoaded() { return ad_->loadedEvent; }
AdEvent<AdFailedToLoadEventArgs>& PrimaryAdObject::onAdFailedToLoad() { return ad_->failedEvent; }
AdEvent<EventArgs>& PrimaryAdObject::onAdOpening() { return ad_->openingEvent; }
AdEvent<EventArgs>& PrimaryAdObject::onAdClosed() { return ad_->closedEvent; }
AdEvent<EventArgs>& PrimaryAdObject::onAdLeavingApplication() { return ad_->leavingEvent; }

bool PrimaryAdObject::isLoaded() const {
  std::lock_guard lock(core_.mutex);
  return ad_->loaded;
}

std::string PrimaryAdObject::unitId() const {
  std::lock_guard lock(core_.mutex);
  return ad_->sender.unitId;
}

const char* PrimaryAdObject::state() const {
  std::lock_guard lock(core_.mutex);
  if (ad_->destroyed) return "destroyed";
  // Tested before `loaded`, so a loaded ad being refreshed reads as loading, although isLoaded()
  // still says true.
  if (ad_->loading) return "loading";
  if (!ad_->loaded) return "not loaded";
  // A hidden banner that is ready reads as loaded, like the full-screen formats.
  return ad_->sender.format == AdFormat::Banner && ad_->shown ? "shown" : "loaded";
}

// Decides the outcome under the lock and delivers it afterwards. Problems with the request are
// reported through the failed event, not to the caller, and they do so in manual mode too. A call
// on a released ad, or during a load, does nothing and is not counted.
void PrimaryAdObject::load(const AdRequest& request) {
  std::uint64_t serial;
  std::string problem;
  bool filled = false;
  {
    std::lock_guard lock(core_.mutex);
    // One load at a time; loading a loaded ad refreshes it.
    if (ad_->destroyed || ad_->loading) return;
    ++core_.loadsRequested[ad_->sender.format];
    ad_->loading = true;
    serial = ++ad_->loadSerial;
    ad_->request = request;
    if (!core_.initialized) {
      problem = "Internal error: the SDK is not initialised";
    } else if (ad_->sender.unitId.empty()) {
      problem = "Invalid request: no ad unit id";
    } else if (!core_.manual) {
      // The outcome is drawn at request time, not when the latency is over: with a fill rate of
      // 0.8, a draw of 0.5 fills and one of 0.9 does not.
      filled = core_.draw() < core_.config.fillRate;
    }
    // Stays false only for a valid request in manual mode; that is what pendingLoads() lists and
    // completeLoad() looks for.
    ad_->resultDue = !problem.empty() || !core_.manual;
  }
  auto* core = &core_;
  // The task holds a share of the record, so it stays valid even when the ad object is gone before
  // the result arrives.
  auto ad = ad_;
  if (!problem.empty()) {
    core_.raise([core, ad, serial, problem] { core->finishLoad(ad, serial, false, problem); });
  } else if (!core_.manual) {
    core_.thread().after(core_.config.loadLatency,
                         [core, ad, serial, filled] { core->finishLoad(ad, serial, filled, "No fill"); });
  }
}

// Claims the screen under the lock, then gives the core one callback for the opening and one for
// the end. When it can't show, it returns quietly and no event is raised.
void PrimaryAdObject::present(bool rewarded) {
  AdSender sender;
  {
    std::lock_guard lock(core_.mutex);
    // A full-screen ad shows only when loaded and while no other is on screen.
    if (ad_->destroyed || !ad_->loaded || core_.presented) return;
    // One load pays for one showing; the next needs a new load. Setting `presented` under the same
    // lock keeps a second ad from passing the check above.
    ad_->loaded = false;
    core_.presented = ad_;
    sender = ad_->sender;
  }
  auto* core = &core_;
  auto ad = ad_;
  OnScreenAd screen;
  screen.network = AdNetwork::Primary;
  screen.format = sender.format;
  screen.unitId = sender.unitId;
  screen.duration = core_.config.showDuration;
  screen.rewarded = rewarded;
  core_.present(
      screen,
      [ad, sender, rewarded] {
        ad->openingEvent.raise(sender, {});
        if (rewarded) ad->startedEvent.raise(sender, {});
      },
      [core, ad, sender, rewarded](detail::ShowEnd how) {
        {
          std::lock_guard lock(core->mutex);
          // Freed before the events below, so a closed handler no longer finds this ad in the way
          // when it shows another.
          core->presented.reset();
        }
        // Watching to the end earns the reward, a timeout does so only if the configuration says
        // Rewarded, and any other ending earns nothing.
        const bool reward =
            rewarded && (how == detail::ShowEnd::Completed ||
                         (how == detail::ShowEnd::Timeout && core->config.rewardOutcome == RewardOutcome::Rewarded));
        // The reward comes before the closed event, so a handler of the latter can already count
        // on it.
        if (reward) ad->rewardedEvent.raise(sender, Reward{core->config.rewardType, core->config.rewardAmount});
        ad->closedEvent.raise(sender, {});
      });
}

void PrimaryAdObject::release() {
  std::lock_guard lock(core_.mutex);
  if (ad_->destroyed) return;
  // The flag outlives the list entry: a result still on its way finds it in finishLoad() and is
  // dropped. An ad on screen stays held by `presented` and the callbacks, so its closing events
  // still come. Releasing twice is harmless.
  ad_->destroyed = true;
  ad_->loading = ad_->loaded = false;
  std::erase(core_.ads, ad_);
}

BannerView::BannerView(PrimaryAdSdk& sdk, std::string unitId, AdSize size, AdPosition position)
    : PrimaryAdObject(*sdk.core_, AdFormat::Banner, std::move(unitId)) {
  // The base constructor has already put the ad in the core's list, where visibleBanners() can
  // reach it, so these writes need the lock.
  std::lock_guard lock(core_.mutex);
  ad_->size = size;
  ad_->position = position;
}

void BannerView::show() {
  std::lock_guard lock(core_.mutex);
  // May be called before the banner is loaded; it then appears when the load succeeds.
  ad_->shown = true;
}

void BannerView::hide() {
  std::lock_guard lock(core_.mutex);
  ad_->shown = false;
}

bool BannerView::isVisible() const {
  std::lock_guard lock(core_.mutex);
  return ad_->loaded && ad_->shown && !ad_->destroyed;
}

// Read without the lock, as size and position are written in the constructor and not changed
// afterwards.
AdSize BannerView::size() const { return ad_->size; }
AdPosition BannerView::position() const { return ad_->position; }

InterstitialAd::InterstitialAd(PrimaryAdSdk& sdk, std::string unitId)
    : PrimaryAdObject(*sdk.core_, AdFormat::Interstitial, std::move(unitId)) {}

void InterstitialAd::show() { present(false); }

RewardBasedVideoAd::RewardBasedVideoAd(detail::PrimaryCore& core)
    : PrimaryAdObject(core, AdFormat::RewardedVideo, "") {}

AdEvent<EventArgs>& RewardBasedVideoAd::onAdStarted() { return ad_->startedEvent; }
AdEvent<Reward>& RewardBasedVideoAd::onAdRewarded() { return ad_->rewardedEvent; }

void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& unitId) {
  {
    std::lock_guard lock(core_.mutex);
    // Checked here as well as in load(), before the unit id changes; otherwise a load under way
    // would report its result under the new id.
    if (ad_->loading) return;
    ad_->sender.unitId = unitId;
  }
  // The lock is released by now because load() takes the same mutex itself.
  load(request);
}

void RewardBasedVideoAd::show() { present(true); }

// ---- the SDK ----

PrimaryAdSdk::PrimaryAdSdk(MainThreadQueue& queue, Config config)
    : core_(std::make_unique<detail::PrimaryCore>(queue, std::move(config))),
      rewarded_(new RewardBasedVideoAd(*core_)) {}

PrimaryAdSdk::~PrimaryAdSdk() {
  // The thread stops first, so no event reaches a handler while the ads are being taken down.
  core_->thread().stop();
  // The SDK's own rewarded ad is in the list too and has to go before the check that the list is
  // empty.
  rewarded_.reset();
  // Ad objects are handles into this SDK: their owners must have let them go.
  assert(core_->ads.empty() && "a primary ad object outlives its SDK");
}

PrimaryAdSdk& PrimaryAdSdk::install(Engine& engine, Config config) {
  assert(!engine.service<PrimaryAdSdk>() && "the primary ad network is installed once per engine");
  MainThreadQueue& queue = MainThreadQueue::current();
  return engine.add(std::make_unique<PrimaryAdSdk>(queue, std::move(config)));
}

PublishedTestIds PrimaryAdSdk::publishedTestIds(PlatformKind platform) {
  switch (platform) {
    case PlatformKind::Android:
      return {"kesta-test~android-app", "kesta-test/android-banner", "kesta-test/android-interstitial",
              "kesta-test/android-rewarded"};
    case PlatformKind::Ios:
      return {"kesta-test~ios-app", "kesta-test/ios-banner", "kesta-test/ios-interstitial", "kesta-test/ios-rewarded"};
    case PlatformKind::Desktop:
      // Desktop has no published ids and leaves with the default set below. Without a default
      // label, compilers can warn when a new platform is not handled.
      break;
  }
  return {};
}

void PrimaryAdSdk::initialize(const std::string& appId) {
  if (appId.empty()) {
    Log::warning("primary ad network: cannot initialise without an app id");
    // An earlier successful initialisation stays in force, with its app id.
    return;
  }
  std::lock_guard lock(core_->mutex);
  core_->initialized = true;
  core_->appId = appId;
}

bool PrimaryAdSdk::initialized() const {
  std::lock_guard lock(core_->mutex);
  return core_->initialized;
}

std::string PrimaryAdSdk::appId() const {
  std::lock_guard lock(core_->mutex);
  return core_->appId;
}

std::vector<PrimaryAdSdk::PendingLoad> PrimaryAdSdk::pendingLoads() const {
  std::lock_guard lock(core_->mutex);
  std::vector<PendingLoad> out;
  // Outside manual mode this finds nothing, because load() marks the result as due before it lets
  // go of the lock.
  for (const auto& ad : core_->ads)
    if (ad->loading && !ad->resultDue) out.push_back({ad->sender.format, ad->sender.unitId, ad->request});
  return out;
}

bool PrimaryAdSdk::completeLoad(AdFormat format, bool filled, std::string message) {
  std::shared_ptr<detail::PrimaryAd> ad;
  std::uint64_t serial = 0;
  {
    std::lock_guard lock(core_->mutex);
    // The list runs from oldest to newest, so with two interstitials waiting, the first call
    // settles the older one and the second call the newer.
    for (const auto& candidate : core_->ads)
      if (candidate->sender.format == format && candidate->loading && !candidate->resultDue) {
        ad = candidate;
        break;
      }
    if (!ad) return false;
    // Marked under the lock that found it, so another call can't settle the same load again while
    // the result is on its way.
    ad->resultDue = true;
    serial = ad->loadSerial;
  }
  auto* core = core_.get();
  core_->raise([core, ad, serial, filled, message] { core->finishLoad(ad, serial, filled, message); });
  // True means that the result was handed on; `loaded` changes only once finishLoad() has run.
  return true;
}

std::optional<OnScreenAd> PrimaryAdSdk::onScreen() const { return core_->onScreen(); }
void PrimaryAdSdk::closeAd() { core_->close(); }
// Completed is the ending that earns a rewarded ad its reward, whatever the configured timeout
// outcome.
void PrimaryAdSdk::watchToEnd() { core_->end(detail::ShowEnd::Completed); }

void PrimaryAdSdk::clickAd() {
  std::shared_ptr<detail::PrimaryAd> ad;
  AdSender sender;
  {
    std::lock_guard lock(core_->mutex);
    if (!core_->presented) return;
    ad = core_->presented;
    sender = ad->sender;
  }
  // Only the leaving event is raised: the opening one belongs to present() and the closed one
  // follows when the ad ends. It goes through the core, as the other events do, rather than
  // straight to the handlers from here.
  core_->raise([ad, sender] { ad->leavingEvent.raise(sender, {}); });
}

std::vector<PrimaryAdSdk::VisibleBanner> PrimaryAdSdk::visibleBanners() const {
  std::lock_guard lock(core_->mutex);
  std::vector<VisibleBanner> out;
  // Released ads need no test of their own, since release() takes them off this list.
  for (const auto& ad : core_->ads)
    if (ad->sender.format == AdFormat::Banner && ad->loaded && ad->shown)
      out.push_back({ad->sender.unitId, ad->size, ad->position});
  return out;
}

void PrimaryAdSdk::clickBanner() {
  std::shared_ptr<detail::PrimaryAd> banner;
  AdSender sender;
  {
    std::lock_guard lock(core_->mutex);
    // The loop runs on after a match, so of several visible banners the newest one takes the
    // click.
    for (const auto& ad : core_->ads)
      if (ad->sender.format == AdFormat::Banner && ad->loaded && ad->shown) banner = ad;
    if (!banner) return;
    sender = banner->sender;
  }
  // A banner never goes through present(), so one click raises its whole sequence, in this order
  // and in a single task.
  core_->raise([banner, sender] {
    banner->openingEvent.raise(sender, {});
    banner->leavingEvent.raise(sender, {});
    banner->closedEvent.raise(sender, {});
  });
}

int PrimaryAdSdk::loadsRequested(AdFormat format) const {
  std::lock_guard lock(core_->mutex);
  // Looked up with find() because indexing would insert an entry, which a const method can't do; a
  // format not yet requested gives 0.
  auto it = core_->loadsRequested.find(format);
  return it == core_->loadsRequested.end() ? 0 : it->second;
}

int PrimaryAdSdk::liveAds(AdFormat format) const {
  std::lock_guard lock(core_->mutex);
  // Counts ads in whatever load state until they are released, including the rewarded video object
  // the SDK creates for itself.
  return static_cast<int>(std::count_if(core_->ads.begin(), core_->ads.end(),
                                        [format](const auto& ad) { return ad->sender.format == format; }));
}

}  // namespace tw::ads
