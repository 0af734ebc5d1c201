/*
 * Turns the text settings under "ads." into the configurations of the two simulated ad networks,
 * and installs each network on the current engine when it is first asked for. Reading and checking
 * are separate passes over the same tables: readAdSettings puts a default in place of a number,
 * choice or placement list it cannot use, and reports nothing, while validateAdSettings returns a
 * line for each problem it finds and changes nothing. A new setting therefore has to be added to
 * the reader, the validator and adSettingKeys together.
 */
#include "game/ads/ad_settings.h"

#include <cstdio>
#include <limits>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/enum_names.h"
#include "platform/core/printable.h"
#include "platform/core/reflection.h"
#include "platform/core/trim.h"
#include "platform/device/device.h"
#include "platform/device/settings.h"

namespace tw {
namespace {

// The longest time a simulated ad may take to load or to show: an hour.
constexpr double kLongest = 3600.0;
// The largest reward one ad may give: the game adds it to a stored count.
constexpr double kMostReward = 1'000'000.0;

// This game's own ids with the two networks.
const AdPlatformIds kAndroidIds{"kesta-app~tidewrack-android", "kesta/tidewrack-android-banner",
                                "kesta/tidewrack-android-interstitial", "kesta/tidewrack-android-rewarded",
                                "orvil-tidewrack-android"};
const AdPlatformIds kIosIds{"kesta-app~tidewrack-ios", "kesta/tidewrack-ios-banner", "kesta/tidewrack-ios-interstitial",
                            "kesta/tidewrack-ios-rewarded", "orvil-tidewrack-ios"};
// Must itself parse: readPlacements falls back to this text and dereferences the result without a
// check.
constexpr const char* kDefaultPlacements = "video=3, rewardedVideo=6";

// Each prefix is joined with each of these names for checking and listing, but readIds and
// readTestIds spell the names out again, so a renamed id must change in both places.
const char* const kIdKeys[] = {"app_id", "banner_id", "interstitial_id", "rewarded_id", "game_id"};
const char* const kPrefixes[] = {"ads.android.", "ads.ios.", "ads.test.android.", "ads.test.ios."};

// "video=3, rewardedVideo=6" -> placements; an error line when malformed.
std::optional<std::vector<ads::SecondaryAdSdk::Placement>> parsePlacements(std::string_view text, std::string& error) {
  // Takes one entry off the front of the text per pass. With "video=3, rewardedVideo=6" the first
  // pass takes "video=3" and leaves " rewardedVideo=6", whose leading space is trimmed on the
  // next. A comma at the very end is accepted, since nothing is left to read, but an empty entry
  // between two commas is an error. One bad entry rejects the whole list, and a repeated id is
  // kept twice.
  std::vector<ads::SecondaryAdSdk::Placement> out;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string entry(trim(text.substr(0, comma)));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const auto eq = entry.find('=');
    // Without an equals sign the whole entry becomes the id and the seconds stay empty, which the
    // test below rejects.
    const std::string id(trim(std::string_view(entry).substr(0, eq)));
    const auto seconds = eq == std::string::npos ? std::nullopt : parseNumber(trim(std::string_view(entry).substr(eq + 1)));
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (id.empty() || !seconds || !(*seconds >= 0 && *seconds <= kLongest)) {
      error = std::string("\"").append(printable(entry)).append("\" is not PLACEMENT=SECONDS (seconds from 0 to 3600)");
      return std::nullopt;
    }
    out.push_back({id, *seconds, true});
  }
  // Reached with nothing collected only when the text was empty from the start. Refusing it
  // guarantees that a returned list has a first element, which readAdSettings relies on.
  if (out.empty()) {
    error = "no placement is given";
    return std::nullopt;
  }
  return out;
}

constexpr auto kPacings = enumNames<ads::Pacing>({{ads::Pacing::Frame, "frame"}, {ads::Pacing::RealTime, "realtime"}});
constexpr auto kRewardOutcomes = enumNames<ads::RewardOutcome>(
    {{ads::RewardOutcome::Rewarded, "rewarded"}, {ads::RewardOutcome::Closed, "closed"}});
constexpr auto kShowOutcomes = enumNames<ads::ShowResult>(
    {{ads::ShowResult::Finished, "finished"}, {ads::ShowResult::Skipped, "skipped"}, {ads::ShowResult::Failed, "failed"}});

// The numbers: key, default, lowest and highest accepted value.
struct NumberKey {
  const char* key;
  double fallback;
  double low;
  double high;
};
// One table serves reading, validation and the key list, so a default or limit changed here
// changes in all three.
constexpr NumberKey kNumbers[] = {
    {"ads.primary.fill_rate", 0.9, 0.0, 1.0},         {"ads.primary.load_latency", 1.5, 0.0, kLongest},
    {"ads.primary.show_duration", 5.0, 0.0, kLongest}, {"ads.primary.reward_amount", 1.0, 0.0, kMostReward},
    {"ads.secondary.fill_rate", 1.0, 0.0, 1.0},       {"ads.secondary.show_duration", 15.0, 0.0, kLongest},
};

double readNumber(const Settings& s, std::string_view key) {
  for (const NumberKey& n : kNumbers)
    if (key == n.key) {
      const double v = s.getDouble(key, n.fallback);
      return v >= n.low && v <= n.high ? v : n.fallback;
    }
  return 0.0;
}

// The configured placements, or the default ones when the setting is malformed.
std::vector<ads::SecondaryAdSdk::Placement> readPlacements(const Settings& s) {
  // The message is dropped here; validateAdSettings parses the same text again to report it.
  std::string ignored;
  auto placements = parsePlacements(s.getString("ads.secondary.placements", kDefaultPlacements), ignored);
  return placements ? *placements : *parsePlacements(kDefaultPlacements, ignored);
}

bool knownPlacement(const std::vector<ads::SecondaryAdSdk::Placement>& placements, const std::string& id) {
  for (const auto& p : placements)
    if (p.id == id) return true;
  return false;
}

// The prefix carries its own final dot, so "ads.ios." and "app_id" make "ads.ios.app_id".
std::string idOf(const Settings& s, const std::string& prefix, const char* key, const std::string& fallback) {
  return s.getString(prefix + key, fallback);
}

AdPlatformIds readIds(const Settings& s, const std::string& prefix, const AdPlatformIds& d) {
  return {idOf(s, prefix, "app_id", d.appId), idOf(s, prefix, "banner_id", d.bannerId),
          idOf(s, prefix, "interstitial_id", d.interstitialId), idOf(s, prefix, "rewarded_id", d.rewardedId),
          idOf(s, prefix, "game_id", d.gameId)};
}

// The defaults come from the primary network's published test ids for that platform, not from this
// game's own ids.
ads::PublishedTestIds readTestIds(const Settings& s, const std::string& prefix, PlatformKind platform) {
  const ads::PublishedTestIds d = ads::PrimaryAdSdk::publishedTestIds(platform);
  return {idOf(s, prefix, "app_id", d.appId), idOf(s, prefix, "banner_id", d.bannerId),
          idOf(s, prefix, "interstitial_id", d.interstitialId), idOf(s, prefix, "rewarded_id", d.rewardedId)};
}

}  // namespace

AdSettings readAdSettings(const Settings& s) {
  AdSettings a;
  a.test_Ad = s.getBool("ads.test_Ad", true);
  a.android = readIds(s, "ads.android.", kAndroidIds);
  a.ios = readIds(s, "ads.ios.", kIosIds);
  a.testAndroid = readTestIds(s, "ads.test.android.", PlatformKind::Android);
  a.testIos = readTestIds(s, "ads.test.ios.", PlatformKind::Ios);

  // Parsed once and given to both networks, so they run at the same pacing. An unknown name counts
  // as "frame".
  const ads::Pacing pacing = kPacings.parse(s.getString("ads.pacing", "frame")).value_or(ads::Pacing::Frame);
  const auto seed = static_cast<unsigned>(s.getInt("ads.seed", 1));

  ads::PrimaryAdSdk::Config& p = a.primary;
  p.pacing = pacing;
  p.seed = seed;
  p.fillRate = readNumber(s, "ads.primary.fill_rate");
  p.loadLatency = readNumber(s, "ads.primary.load_latency");
  p.showDuration = readNumber(s, "ads.primary.show_duration");
  p.rewardOutcome =
      kRewardOutcomes.parse(s.getString("ads.primary.reward_outcome", "rewarded")).value_or(ads::RewardOutcome::Rewarded);
  p.rewardType = s.getString("ads.primary.reward_type", "coins");
  p.rewardAmount = readNumber(s, "ads.primary.reward_amount");

  ads::SecondaryAdSdk::Config& q = a.secondary;
  q.pacing = pacing;
  // Keeps the two networks on different seeds. The sum is unsigned, so a setting of -1, the
  // largest unsigned value, wraps to 0 here without overflow.
  q.seed = seed + 1;
  q.fillRate = readNumber(s, "ads.secondary.fill_rate");
  q.showDuration = readNumber(s, "ads.secondary.show_duration");
  q.showOutcome =
      kShowOutcomes.parse(s.getString("ads.secondary.show_outcome", "finished")).value_or(ads::ShowResult::Finished);
  q.placements = readPlacements(s);
  q.defaultPlacement = s.getString("ads.secondary.default_placement", "video");
  // With placements "intro=4" and no default set, "video" is not in the list and "intro" is used.
  // Calling front() relies on readPlacements never returning an empty list.
  if (!knownPlacement(q.placements, q.defaultPlacement)) q.defaultPlacement = q.placements.front().id;
  // The simulated SDK runs where the real one does: on the phones.
  q.supported = [] { return Device::current().platform() != PlatformKind::Desktop; };
  return a;
}

// Lines come out in the order of the checks below, and an absent key adds none.
std::vector<std::string> validateAdSettings(const Settings& s) {
  std::vector<std::string> lines;
  // Whether the key is present and of the type; a wrong type is one line.
  const auto fits = [&](const std::string& key, Settings::Type type) {
    // False means either absent or of the wrong type, so callers can skip their range or choice
    // check without asking which; the type line has been added by then.
    if (auto problem = s.typeProblem(key, type)) {
      lines.push_back(*problem);
      return false;
    }
    return s.has(key);
  };
  const auto oneOf = [&](const char* key, const auto& choices) {
    // An absent or mistyped key becomes an empty string and is passed over, so a wrong type is not
    // reported a second time as an unknown choice.
    const std::string value = fits(key, Settings::Type::Text) ? s.getString(key, "") : "";
    if (!value.empty() && !choices.parse(value))
      lines.push_back(std::string(key) + ": \"" + printable(value) + "\" is not one of " + choices.list());
  };

  fits("ads.test_Ad", Settings::Type::Truth);
  if (fits("ads.seed", Settings::Type::Integer)) {
    // Read in 64 bits so that a seed such as 3000000000 arrives whole and can be compared with the
    // limits of int, the type readAdSettings reads it as.
    const std::int64_t seed = s.getInt64("ads.seed", 1);
    if (seed < std::numeric_limits<int>::min() || seed > std::numeric_limits<int>::max())
      lines.push_back("ads.seed: " + std::to_string(seed) + " is out of range (a whole number of at most 10 digits)");
  }
  // Ids are checked for type alone, so the result of fits is not needed.
  for (const char* prefix : kPrefixes)
    for (const char* id : kIdKeys) fits(std::string(prefix) + id, Settings::Type::Text);
  fits("ads.primary.reward_type", Settings::Type::Text);
  for (const NumberKey& n : kNumbers) {
    if (!fits(n.key, Settings::Type::Number)) continue;
    const double v = s.getDouble(n.key, n.fallback);
    // The same test as in readNumber, so a number reported here is one the reader replaces with
    // its default.
    if (!(v >= n.low && v <= n.high)) {
      char line[160];
      std::snprintf(line, sizeof line, "%s: %g is not between %g and %g", n.key, v, n.low, n.high);
      lines.push_back(line);
    }
  }
  oneOf("ads.pacing", kPacings);
  oneOf("ads.primary.reward_outcome", kRewardOutcomes);
  oneOf("ads.secondary.show_outcome", kShowOutcomes);

  std::string error;
  if (fits("ads.secondary.placements", Settings::Type::Text) &&
      !parsePlacements(s.getString("ads.secondary.placements", ""), error))
    lines.push_back("ads.secondary.placements: " + error);
  // Compared with the placements in effect: if the configured list is malformed, these are the
  // default ones, and a name found only in the bad list gets a line of its own. A default
  // placement that is not set is not checked, though readAdSettings may still replace "video".
  if (fits("ads.secondary.default_placement", Settings::Type::Text)) {
    const std::string placement = s.getString("ads.secondary.default_placement", "");
    if (!knownPlacement(readPlacements(s), placement))
      lines.push_back("ads.secondary.default_placement: \"" + printable(placement) + "\" is not one of the placements");
  }
  return lines;
}

// Lists 34 keys: the eight named here, five ids under each of four prefixes, and the six numbers.
std::vector<std::string> adSettingKeys() {
  std::vector<std::string> keys = {"ads.test_Ad",
                                   "ads.seed",
                                   "ads.pacing",
                                   "ads.primary.reward_type",
                                   "ads.primary.reward_outcome",
                                   "ads.secondary.show_outcome",
                                   "ads.secondary.placements",
                                   "ads.secondary.default_placement"};
  for (const char* prefix : kPrefixes)
    for (const char* id : kIdKeys) keys.push_back(std::string(prefix) + id);
  for (const NumberKey& n : kNumbers) keys.push_back(n.key);
  return keys;
}

// The settings are read only when the engine has no such network yet, so a later change to them
// does not reach one already installed.
ads::PrimaryAdSdk& primaryAdNetwork() {
  Engine& engine = Engine::current();
  if (auto* sdk = engine.service<ads::PrimaryAdSdk>()) return *sdk;
  return ads::PrimaryAdSdk::install(engine, readAdSettings(Settings::current()).primary);
}

// Works like primaryAdNetwork, but each network is installed by its own first call, so asking for
// one does not bring in the other.
ads::SecondaryAdSdk& secondaryAdNetwork() {
  Engine& engine = Engine::current();
  if (auto* sdk = engine.service<ads::SecondaryAdSdk>()) return *sdk;
  return ads::SecondaryAdSdk::install(engine, readAdSettings(Settings::current()).secondary);
}

}  // namespace tw
