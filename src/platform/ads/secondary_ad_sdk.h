#pragma once
// The secondary ad network SDK, simulated with the shape of the real thing:
// a supported query, initialisation with a game id and a test flag,
// readiness by placement, placement contents that may be show-able and are
// shown with a result callback (failed, skipped, finished), and a banner.
//
// After initialisation each configured placement gets ready once its delay
// has passed (filling with the fill rate, trying again after the same delay
// when it does not); a shown placement is spent and gets ready again the
// same way. A show ends by the configured outcome once its duration has run
// out. In manual mode placements get ready only through setReady and shows
// end only through the player controls, so a test decides every outcome.
// Result callbacks run on the SDK's thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/sdk_thread.h"
#include "platform/core/reflection.h"

namespace tw::ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;  // none: the outcome is not reported
};

namespace detail {
struct SecondaryCore;
}

// The content of one placement.
class PlacementContent {
 public:
  const std::string& placementId() const { return placementId_; }
  // A video that can be shown; other kinds of content cannot.
  bool isShowable() const { return showable_; }
  bool isReady() const;
  // Show it; a content that is not ready, or a show while another ad of the
  // network is on screen, fails. The outcome goes to the callback.
  void show(ShowOptions options = {});

 private:
  friend class SecondaryAdSdk;
  PlacementContent(detail::SecondaryCore& core, std::string placementId, bool showable)
      : core_(&core), placementId_(std::move(placementId)), showable_(showable) {}
  detail::SecondaryCore* core_;
  std::string placementId_;
  bool showable_;
};

class SecondaryAdSdk {
 public:
  struct Placement {
    std::string id;
    double readyAfter = 3.0;  // seconds from initialisation (or the last show) until it fills
    bool showable = true;
  };
  struct Config {
    Pacing pacing = Pacing::Frame;
    bool manual = false;     // placements and shows wait for the test (see above)
    double fillRate = 1.0;   // chance that a placement fills at each attempt
    double showDuration = 15.0;
    ShowResult showOutcome = ShowResult::Finished;
    std::vector<Placement> placements = {{"video", 3.0, true}, {"rewardedVideo", 6.0, true}};
    std::string defaultPlacement = "video";  // what readiness without a placement id asks about
    std::function<bool()> supported;         // runs on this platform; none: everywhere
    unsigned seed = 2;
  };

  SecondaryAdSdk(MainThreadQueue& queue, Config config);
  ~SecondaryAdSdk();
  SecondaryAdSdk(const SecondaryAdSdk&) = delete;
  SecondaryAdSdk& operator=(const SecondaryAdSdk&) = delete;

  // Add a simulator to the engine (with the main-thread queue, when it has none).
  static SecondaryAdSdk& install(Engine& engine, Config config);

  // ---- the SDK ----
  bool isSupported() const;
  // Start (or restart) the SDK; refused with one line when unsupported or without a game id.
  void initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const;
  // Whether the default placement is ready.
  bool isReady() const;
  bool isReady(std::string_view placementId) const;
  // The placement's content; none before initialisation and for unknown placements.
  std::optional<PlacementContent> getPlacementContent(std::string_view placementId);

  // ---- banner ----
  void showBanner();
  void hideBanner();
  bool bannerVisible() const;

  // ---- manual mode: the test makes placements ready ----
  void setReady(const std::string& placementId, bool ready);

  // ---- the screen and the player's controls ----
  std::optional<OnScreenAd> onScreen() const;
  // Close the video: skipped before its end, finished after.
  void closeAd();
  void watchToEnd();
  // The video breaks off: failed.
  void failAd();

  // ---- what the SDK has been asked (tools and tests) ----
  struct Initialization {
    std::string gameId;
    bool testMode;
  };
  std::vector<Initialization> initializations() const;

 private:
  std::unique_ptr<detail::SecondaryCore> core_;
};

}  // namespace tw::ads

namespace tw {
// A show result as its number (0 failed, 1 skipped, 2 finished); any whole number is accepted.
template <>
struct FieldTraits<ads::ShowResult> {
  static FieldValue read(const ads::ShowResult& r) { return FieldValue::ofNumber(static_cast<int>(r)); }
  static bool write(ads::ShowResult& r, std::string_view text) {
    auto n = parseNumber(text);
    if (!n || *n != static_cast<int>(*n)) return false;
    r = static_cast<ads::ShowResult>(static_cast<int>(*n));
    return true;
  }
};
}  // namespace tw
