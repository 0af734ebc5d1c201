#pragma once
// The primary ad network SDK, simulated with the shape of the real thing:
// initialise with an app id; banner views, interstitials and one shared
// rewarded-video object, each loaded with an ad request against a unit id.
//
// Loads complete asynchronously and every event is raised on the SDK's own
// thread (see sdk_thread.h); listeners that touch game state must carry the
// event over with MainThreadQueue. In automatic mode a load fills with the
// configured fill rate after the load latency, and a full-screen ad ends by
// the configured outcome once its duration has run out. In manual mode loads
// wait for completeLoad and shows for the player controls (closeAd,
// watchToEnd, clickAd), so a test decides every outcome.
//
// The ad objects are handles: they must not outlive the SDK. Destroying an ad
// drops its pending load; an ad that is on screen still finishes its show and
// reports opening and closing, as a real full-screen ad does.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/sdk_thread.h"
#include "platform/core/reflection.h"
#include "platform/device/device.h"

namespace tw::ads {

// ---- ad requests ----
enum class Gender { Unknown, Male, Female };
struct AdDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Targeting of one load; built afresh for every load.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  Gender gender = Gender::Unknown;
  std::optional<AdDate> birthday;
  std::optional<bool> childDirected;  // tagged for child-directed treatment, when set
  std::vector<std::pair<std::string, std::string>> extras;

  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& addTestDevice(std::string id);
  Builder& addKeyword(std::string keyword);
  Builder& setGender(Gender gender);
  Builder& setBirthday(AdDate date);
  Builder& tagForChildDirectedTreatment(bool tagged);
  Builder& addExtra(std::string key, std::string value);
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

// ---- banner geometry ----
struct AdSize {
  int width = 0;
  int height = 0;
  static const AdSize Banner;           // 320 x 50
  static const AdSize MediumRectangle;  // 300 x 250
  bool operator==(const AdSize&) const = default;
};
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// ---- event arguments ----
struct EventArgs {};
struct AdFailedToLoadEventArgs {
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0.0;
};

// How a rewarded video ends when its duration runs out in automatic mode.
enum class RewardOutcome { Rewarded, Closed };

// The network's published test ids: they serve test ads.
struct PublishedTestIds {
  std::string appId;
  std::string bannerId;
  std::string interstitialId;
  std::string rewardedId;
};

namespace detail {
struct PrimaryCore;
struct PrimaryAd;
}  // namespace detail

class PrimaryAdSdk;

// What banners, interstitials and the rewarded video have in common.
class PrimaryAdObject {
 public:
  PrimaryAdObject(const PrimaryAdObject&) = delete;
  PrimaryAdObject& operator=(const PrimaryAdObject&) = delete;

  // ---- events (handlers run on the SDK thread) ----
  AdEvent<EventArgs>& onAdLoaded();
  AdEvent<AdFailedToLoadEventArgs>& onAdFailedToLoad();
  AdEvent<EventArgs>& onAdOpening();
  AdEvent<EventArgs>& onAdClosed();
  AdEvent<EventArgs>& onAdLeavingApplication();

  // ---- state ----
  bool isLoaded() const;
  std::string unitId() const;
  // "loading", "loaded", "shown" (a visible banner), "not loaded" or "destroyed".
  const char* state() const;

 protected:
  PrimaryAdObject(detail::PrimaryCore& core, AdFormat format, std::string unitId);
  ~PrimaryAdObject() = default;
  void load(const AdRequest& request);
  // Show a loaded full-screen ad.
  void present(bool rewarded);
  void release();

  detail::PrimaryCore& core_;
  std::shared_ptr<detail::PrimaryAd> ad_;
};

// A banner: shows itself once loaded; show, hide and destroy it.
class BannerView : public PrimaryAdObject {
 public:
  BannerView(PrimaryAdSdk& sdk, std::string unitId, AdSize size, AdPosition position);
  ~BannerView() { destroy(); }
  void loadAd(const AdRequest& request) { load(request); }
  void show();
  void hide();
  void destroy() { release(); }
  bool isVisible() const;
  AdSize size() const;
  AdPosition position() const;
};

// An interstitial: load once, show once; a shown interstitial is spent.
class InterstitialAd : public PrimaryAdObject {
 public:
  InterstitialAd(PrimaryAdSdk& sdk, std::string unitId);
  ~InterstitialAd() { destroy(); }
  void loadAd(const AdRequest& request) { load(request); }
  void show();
  void destroy() { release(); }
};

// The SDK's single rewarded-video object, shared by everyone who loads it.
class RewardBasedVideoAd : public PrimaryAdObject {
 public:
  ~RewardBasedVideoAd() { release(); }
  AdEvent<EventArgs>& onAdStarted();
  AdEvent<Reward>& onAdRewarded();
  void loadAd(const AdRequest& request, const std::string& unitId);
  void show();

 private:
  friend class PrimaryAdSdk;
  explicit RewardBasedVideoAd(detail::PrimaryCore& core);
};

class PrimaryAdSdk {
 public:
  struct Config {
    Pacing pacing = Pacing::Frame;
    bool manual = false;            // loads and shows wait for the test (see above)
    double fillRate = 0.9;          // chance that a load fills
    double loadLatency = 1.5;       // seconds from a load to its result
    double showDuration = 5.0;      // seconds a full-screen ad plays
    RewardOutcome rewardOutcome = RewardOutcome::Rewarded;
    std::string rewardType = "coins";
    double rewardAmount = 1.0;
    unsigned seed = 1;
  };

  PrimaryAdSdk(MainThreadQueue& queue, Config config);
  ~PrimaryAdSdk();
  PrimaryAdSdk(const PrimaryAdSdk&) = delete;
  PrimaryAdSdk& operator=(const PrimaryAdSdk&) = delete;

  // Add a simulator to the engine (with the main-thread queue, when it has none).
  static PrimaryAdSdk& install(Engine& engine, Config config);
  static PublishedTestIds publishedTestIds(PlatformKind platform);

  // ---- the SDK ----
  // Start the SDK; an empty app id is refused with one warning.
  void initialize(const std::string& appId);
  bool initialized() const;
  std::string appId() const;
  RewardBasedVideoAd& rewardBasedVideo() { return *rewarded_; }

  // ---- manual mode: the test completes loads ----
  struct PendingLoad {
    AdFormat format;
    std::string unitId;
    AdRequest request;
  };
  // Loads waiting for a result, oldest first.
  std::vector<PendingLoad> pendingLoads() const;
  // Complete the oldest pending load of this format, filled or failed with
  // `message`; the event follows at the next step. False when none is pending.
  bool completeLoad(AdFormat format, bool filled, std::string message = "No fill");

  // ---- the screen and the player's controls ----
  std::optional<OnScreenAd> onScreen() const;
  // Close the full-screen ad; a rewarded video closed before its end gives no reward.
  void closeAd();
  void watchToEnd();
  // Tap the full-screen ad: the player leaves the application; the ad plays on.
  void clickAd();
  struct VisibleBanner {
    std::string unitId;
    AdSize size;
    AdPosition position;
  };
  std::vector<VisibleBanner> visibleBanners() const;
  // Tap the newest visible banner: it opens, the player leaves the application and comes back.
  void clickBanner();

  // ---- what the SDK has been asked (tools and tests) ----
  int loadsRequested(AdFormat format) const;
  // Ads of this format made and not destroyed (the rewarded video counts once).
  int liveAds(AdFormat format) const;

 private:
  friend class BannerView;
  friend class InterstitialAd;
  std::unique_ptr<detail::PrimaryCore> core_;
  std::unique_ptr<RewardBasedVideoAd> rewarded_;
};

}  // namespace tw::ads

namespace tw {
// Ad fields read as their state ("none" when absent); they cannot be set as text.
template <class P>
struct AdFieldTraits {
  static FieldValue read(const P& ad) { return FieldValue::ofText(ad ? ad->state() : "none"); }
  static bool write(P&, std::string_view) { return false; }
};
template <>
struct FieldTraits<std::unique_ptr<ads::BannerView>> : AdFieldTraits<std::unique_ptr<ads::BannerView>> {};
template <>
struct FieldTraits<std::unique_ptr<ads::InterstitialAd>> : AdFieldTraits<std::unique_ptr<ads::InterstitialAd>> {};
template <>
struct FieldTraits<ads::RewardBasedVideoAd*> : AdFieldTraits<ads::RewardBasedVideoAd*> {};
}  // namespace tw
