#pragma once
// The ad settings (keys under "ads." in the settings file, overridable with
// --set KEY=VALUE): the ids this game uses with both networks per platform,
// the primary network's test ids, the test flag, and how the two simulated
// networks behave.
//
//   ads.test_Ad                                  bool, default true
//   ads.android.app_id / banner_id / interstitial_id / rewarded_id / game_id   (and ads.ios.*)
//   ads.test.android.app_id / banner_id / interstitial_id / rewarded_id        (and ads.test.ios.*),
//                                                default: the network's published test ids
//   ads.pacing                                   "frame" (reproducible, default) or "realtime"
//   ads.seed                                     whole number in the range of int, default 1
//   ads.primary.fill_rate      0..1, default 0.9       ads.secondary.fill_rate      0..1, default 1
//   ads.primary.load_latency   seconds (0..3600), 1.5  ads.secondary.show_duration  seconds (0..3600), 15
//   ads.primary.show_duration  seconds, default 5      ads.secondary.show_outcome   finished|skipped|failed
//   ads.primary.reward_outcome rewarded|closed         ads.secondary.placements     "video=3, rewardedVideo=6":
//   ads.primary.reward_type    text, default "coins"                                each placement and the seconds
//   ads.primary.reward_amount  0..1000000, default 1                                until it is ready
//                                                      ads.secondary.default_placement  default "video"

#include <string>
#include <vector>

#include "platform/ads/primary_ad_sdk.h"
#include "platform/ads/secondary_ad_sdk.h"

namespace tw {

class Settings;

// The ids one platform uses: four with the primary network, the game id with the secondary.
struct AdPlatformIds {
  std::string appId;
  std::string bannerId;
  std::string interstitialId;
  std::string rewardedId;
  std::string gameId;
};

struct AdSettings {
  bool test_Ad = true;
  AdPlatformIds android;
  AdPlatformIds ios;
  ads::PublishedTestIds testAndroid;
  ads::PublishedTestIds testIos;
  ads::PrimaryAdSdk::Config primary;
  ads::SecondaryAdSdk::Config secondary;  // supported on Android and iOS (the device's platform kind)
};

// The ad settings; an absent key (or one whose value is refused) takes its default.
AdSettings readAdSettings(const Settings& settings);
// One line naming the key for every ad setting of the wrong type or out of range.
std::vector<std::string> validateAdSettings(const Settings& settings);
// Every key the ad settings read (those validateAdSettings checks).
std::vector<std::string> adSettingKeys();

// The ad networks of the current engine, installed from the settings on first use.
ads::PrimaryAdSdk& primaryAdNetwork();
ads::SecondaryAdSdk& secondaryAdNetwork();

}  // namespace tw
