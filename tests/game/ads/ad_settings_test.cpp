/*
 * Checks how ad settings are read from a key-value store, through two functions given the same
 * Settings: readAdSettings, which builds the typed values, and validateAdSettings, which returns
 * one text line per problem. The tests go from an empty store, where defaults must pass
 * validation, to good overrides set in memory, then to bad values loaded from a temporary TOML
 * file. The last test uses the empty-store result as its baseline for what a refused value must
 * leave behind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "game/ads/ad_settings.h"
#include "platform/core/log.h"
#include "platform/device/settings.h"

namespace tw::test {
namespace {

TEST(AdSettingsKeys, DefaultsAreThePublishedTestIdsAndRealisticNetworks) {
  const Settings empty;
  const AdSettings a = readAdSettings(empty);
  EXPECT_TRUE(a.test_Ad);
  for (auto [platform, ids] : {std::pair{PlatformKind::Android, a.testAndroid}, std::pair{PlatformKind::Ios, a.testIos}}) {
    const ads::PublishedTestIds published = ads::PrimaryAdSdk::publishedTestIds(platform);
    EXPECT_EQ(ids.appId, published.appId);
    EXPECT_EQ(ids.bannerId, published.bannerId);
    EXPECT_EQ(ids.interstitialId, published.interstitialId);
    EXPECT_EQ(ids.rewardedId, published.rewardedId);
    // Two empty ids would also compare equal above, so this makes the match mean something.
    EXPECT_FALSE(ids.appId.empty());
  }
  // The game id has no counterpart in the published test ids, so it is checked here, with the live
  // ids of both platforms.
  for (const AdPlatformIds& ids : {a.android, a.ios})
    for (const std::string& id : {ids.appId, ids.bannerId, ids.interstitialId, ids.rewardedId, ids.gameId})
      EXPECT_FALSE(id.empty());
  EXPECT_EQ(a.primary.pacing, ads::Pacing::Frame);
  EXPECT_FALSE(a.primary.manual);
  // Stops the test before the indexing below could run past the end of a shorter list.
  ASSERT_EQ(a.secondary.placements.size(), 2u);
  EXPECT_EQ(a.secondary.placements[0].id, "video");
  EXPECT_EQ(a.secondary.placements[1].id, "rewardedVideo");
  EXPECT_EQ(a.secondary.defaultPlacement, "video");
  EXPECT_TRUE(validateAdSettings(empty).empty());
}

TEST(AdSettingsKeys, OverridesReachEveryPart) {
  Settings s;
  s.set("ads.test_Ad", "false");
  s.set("ads.ios.game_id", "my-game");
  s.set("ads.test.android.banner_id", "my-test-banner");
  s.set("ads.pacing", "realtime");
  s.set("ads.primary.fill_rate", "0.25");
  s.set("ads.primary.reward_outcome", "closed");
  s.set("ads.secondary.show_outcome", "skipped");
  // Entries are split at the comma and the space after it is dropped: the second one becomes id
  // "bonus" with readyAfter 2.5.
  s.set("ads.secondary.placements", "video=1, bonus=2.5");
  // Accepted because the list above defines "bonus"; the same value is refused in the next test,
  // where the default placements stand.
  s.set("ads.secondary.default_placement", "bonus");
  EXPECT_EQ(validateAdSettings(s), std::vector<std::string>{});
  const AdSettings a = readAdSettings(s);
  EXPECT_FALSE(a.test_Ad);
  EXPECT_EQ(a.ios.gameId, "my-game");
  EXPECT_EQ(a.testAndroid.bannerId, "my-test-banner");
  EXPECT_EQ(a.secondary.pacing, ads::Pacing::RealTime);
  EXPECT_DOUBLE_EQ(a.primary.fillRate, 0.25);
  EXPECT_EQ(a.primary.rewardOutcome, ads::RewardOutcome::Closed);
  EXPECT_EQ(a.secondary.showOutcome, ads::ShowResult::Skipped);
  ASSERT_EQ(a.secondary.placements.size(), 2u);
  EXPECT_EQ(a.secondary.placements[1].id, "bonus");
  EXPECT_DOUBLE_EQ(a.secondary.placements[1].readyAfter, 2.5);
  EXPECT_EQ(a.secondary.defaultPlacement, "bonus");
}

// Each bad value in the settings file is one line naming its key, and reading
// falls back to the default.
TEST(AdSettingsKeys, BadValuesAreRefusedOneLineEach) {
  struct Case {
    const char* key;
    // Quotes are part of the text, so a case can pick the TOML type: 42 is a number where an id
    // string is expected.
    const char* toml;  // the value as written in the file
  };
  const Case cases[] = {
      {"ads.test_Ad", "\"maybe\""},
      {"ads.android.app_id", "42"},
      {"ads.seed", "\"many\""},
      {"ads.primary.fill_rate", "1.5"},
      {"ads.primary.load_latency", "-1"},
      {"ads.secondary.show_duration", "\"long\""},
      {"ads.pacing", "\"fast\""},
      {"ads.primary.reward_outcome", "true"},
      {"ads.secondary.show_outcome", "\"won\""},
      {"ads.secondary.placements", "\"video, rewardedVideo=6\""},
      {"ads.secondary.default_placement", "\"bonus\""},
  };
  Log::setEcho(false);  // reading a bad value logs it as well
  const AdSettings defaults = readAdSettings(Settings());
  const std::string path = ::testing::TempDir() + "ad_settings_test.toml";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.toml);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadFile reads it, and opening it truncates the previous case.
    std::ofstream(path) << c.key << " = " << c.toml << "\n";
    // A new store for each case keeps an earlier bad key from adding a second line.
    Settings s;
    ASSERT_TRUE(s.loadFile(path, false));
    const auto lines = validateAdSettings(s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.key), std::string::npos) << lines[0];
    const AdSettings a = readAdSettings(s);
    // Every case compares all these fields, so one refused value must not disturb its neighbours
    // either.
    EXPECT_EQ(a.test_Ad, defaults.test_Ad);
    EXPECT_EQ(a.android.appId, defaults.android.appId);
    EXPECT_EQ(a.primary.fillRate, defaults.primary.fillRate);
    EXPECT_EQ(a.primary.loadLatency, defaults.primary.loadLatency);
    EXPECT_EQ(a.secondary.showDuration, defaults.secondary.showDuration);
    EXPECT_EQ(a.primary.pacing, defaults.primary.pacing);
    EXPECT_EQ(a.primary.rewardOutcome, defaults.primary.rewardOutcome);
    EXPECT_EQ(a.secondary.showOutcome, defaults.secondary.showOutcome);
    EXPECT_EQ(a.secondary.placements.size(), defaults.secondary.placements.size());
    EXPECT_EQ(a.secondary.defaultPlacement, defaults.secondary.defaultPlacement);
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tw::test
