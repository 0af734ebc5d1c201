#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "ad_world.h"
#include "game/state/resource_kinds.h"
#include "game/state/state_keys.h"

namespace tw::test {
namespace {

std::map<std::string, int> resources(PreferenceStore& s) {
  std::map<std::string, int> out;
  for (const ResourceKind& k : kResourceKinds) out[k.key] = s.getInt(k.key);
  return out;
}

const LogLine* findLine(const LogCapture& log, std::string_view text) {
  for (const LogLine& l : log.lines())
    if (l.text == text) return &l;
  return nullptr;
}

// One unit of the named kind, by exact name; "oil" only through the secondary network.
TEST(RewardedGrants, GrantOneUnitOfTheKindTheVideoNames) {
  struct Case {
    const char* video;
    const char* primaryGrants;  // nullptr: nothing
    const char* secondaryGrants;
  };
  const Case cases[] = {
      {"wood", "wood", "wood"},          {"grass", "grass", "grass"},     {"metal", "metal", "metal"},
      {"firstaid", "medic", "medic"},    {"water", "bottle", "bottle"},   {"food", "food", "food"},
      {"crate", "crates", "crates"},     {"barrel", "barrels", "barrels"}, {"plank", "plank", "plank"},
      {"leave", "leaves", "leaves"},     {"bush", "bush", "bush"},        {"oil", nullptr, "oil"},
      {"cloth", nullptr, nullptr},       {"Wood", nullptr, nullptr},      {"OIL", nullptr, nullptr},
      {"barrels", nullptr, nullptr},     {"", nullptr, nullptr},
  };
  AdWorld w;
  AdsCallerManager& m = w.makeManager();
  WatchVideoBehaviour& request = w.makeRewardRequest();
  for (const Case& c : cases) {
    for (bool secondary : {false, true}) {
      SCOPED_TRACE(std::string(c.video) + (secondary ? " via the secondary network" : " via the primary network"));
      request.videoName = c.video;  // as the reward button's WatchVideo records it
      w.store().setInt(keys::kRewardWacthed, 0);
      auto expected = resources(w.store());
      if (const char* key = secondary ? c.secondaryGrants : c.primaryGrants) ++expected[key];
      if (secondary) {
        m.HandleShowResult(ads::ShowResult::Finished);
      } else {
        m.HandleRewardBasedVideoRewarded({}, ads::Reward{"coins", 1});
      }
      EXPECT_EQ(resources(w.store()), expected);
      EXPECT_EQ(w.store().getInt(keys::kRewardWacthed), 1);
    }
  }
  // A count at the top of its range stays there.
  request.videoName = "wood";
  w.store().setInt("wood", std::numeric_limits<std::int32_t>::max());
  m.HandleShowResult(ads::ShowResult::Finished);
  EXPECT_EQ(w.store().getInt("wood"), std::numeric_limits<std::int32_t>::max());

  // No request component in the scene: the video still counts as watched, nothing is granted.
  w.scene().destroy(request.gameObject());
  w.frames(1);
  const auto before = resources(w.store());
  w.store().setInt(keys::kRewardWacthed, 0);
  m.HandleShowResult(ads::ShowResult::Finished);
  EXPECT_EQ(resources(w.store()), before);
  EXPECT_EQ(w.store().getInt(keys::kRewardWacthed), 1);
}

// A rewarded video of the secondary network, shown and ended each way.
TEST(RewardedGrants, SecondaryOutcomesDecideTheGrant) {
  struct Case {
    const char* name;
    void (ads::SecondaryAdSdk::*end)();
    int watched;
    int wood;
    const char* line;
    LogLevel level;
    bool restarts;  // the secondary network starts again and the primary video is requested anew
    bool testAd = true;
  };
  const Case cases[] = {
      {"finished", &ads::SecondaryAdSdk::watchToEnd, 1, 1, nullptr, LogLevel::Info, false},
      {"skipped", &ads::SecondaryAdSdk::closeAd, 2, 0, "The player skipped the video - DO NOT REWARD!",
       LogLevel::Warning, false},
      {"failed", &ads::SecondaryAdSdk::failAd, 2, 0, "Video failed to show", LogLevel::Error, true},
      {"failed in a live build", &ads::SecondaryAdSdk::failAd, 2, 0, "Video failed to show", LogLevel::Error, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdWorld w;
    AdsCallerManager& m = w.makeManager([&](AdsCallerManager& a) { a.test_Ad = c.testAd; });
    WatchVideoBehaviour& request = w.makeRewardRequest();
    // In test mode the primary video stays unshown; a live build must not have one to show.
    if (!c.testAd) w.primary->completeLoad(ads::AdFormat::RewardedVideo, false);
    w.fillStartupLoads();
    w.makeReady("video");
    w.makeReady("rewardedVideo");
    request.WatchVideo("wood");
    EXPECT_EQ(request.videoName, "wood");
    EXPECT_EQ(w.onScreen(), "secondary rewarded video");
    w.frames(1);
    (w.secondary->*c.end)();
    w.frames(1);
    EXPECT_EQ(w.store().getInt(keys::kRewardWacthed), c.watched);
    EXPECT_EQ(w.store().getInt("wood"), c.wood);
    if (c.line) {
      const LogLine* line = findLine(w.log, c.line);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->level, c.level);
    }
    const auto inits = w.secondary->initializations();
    ASSERT_EQ(inits.size(), c.restarts ? 2u : 1u);
    if (c.restarts) {
      EXPECT_EQ(inits[1].gameId, m.OrvilAdId);
      EXPECT_EQ(inits[1].testMode, c.testAd) << "started again in the mode test_Ad gives";
    }
    EXPECT_EQ(w.primary->loadsRequested(ads::AdFormat::RewardedVideo), c.restarts ? 2 : 1);
  }
}

TEST(RewardedGrants, PrimaryRewardLogsItsAmountAndTypeAndNeverGrantsOil) {
  AdWorld w;
  AdsCallerManager& m = w.makeManager([](AdsCallerManager& a) { a.test_Ad = false; });
  WatchVideoBehaviour& request = w.makeRewardRequest();
  w.fillStartupLoads();
  request.WatchVideo("oil");
  EXPECT_EQ(w.onScreen(), "primary rewarded video");
  w.frames(1);
  w.primary->watchToEnd();
  w.frames(1);
  EXPECT_EQ(w.exactLines("HandleRewardBasedVideoRewarded event received for 1 coins"), 1);
  EXPECT_EQ(w.store().getInt(keys::kRewardWacthed), 1);
  EXPECT_EQ(w.store().getInt("oil"), 0);

  // By name, as a tool would: the argument is "AMOUNT TYPE", either part optional.
  request.videoName = "wood";
  const std::pair<const char*, const char*> byName[] = {
      {"2.5 gems", "2.5 gems"}, {"gems", "0 gems"}, {"3", "3 "}, {"", "0 "}};
  for (const auto& [argument, logged] : byName) {
    SCOPED_TRACE(argument);
    EXPECT_TRUE(m.callMethod("HandleRewardBasedVideoRewarded", argument));
    EXPECT_EQ(w.exactLines(std::string("HandleRewardBasedVideoRewarded event received for ") + logged), 1);
  }
  EXPECT_EQ(w.store().getInt("wood"), 4);
  // A result outside the three is ignored.
  w.store().setInt(keys::kRewardWacthed, 0);
  EXPECT_TRUE(m.callMethod("HandleShowResult", "7"));
  EXPECT_EQ(w.store().getInt(keys::kRewardWacthed), 0);
  EXPECT_EQ(w.store().getInt("wood"), 4);
}

TEST(RewardedGrants, NoVideoPanelShowsForTwoSecondsOfGameTime) {
  AdWorld w;
  w.makeManager();
  WatchVideoBehaviour& request = w.makeRewardRequest();
  GameObject& panel = *request.novideoob.get();
  request.WatchVideo("wood");  // nothing is ready anywhere
  EXPECT_EQ(WatchVideoBehaviour::novideo, 1);
  w.frames(1);
  EXPECT_TRUE(panel.activeSelf());
  w.seconds(1.9);
  EXPECT_TRUE(panel.activeSelf());
  w.seconds(0.15);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(WatchVideoBehaviour::novideo, 0);

  // Asked again soon after: this panel gets its full two seconds too.
  w.seconds(1.0);
  request.WatchVideo("wood");
  w.seconds(1.5);
  EXPECT_TRUE(panel.activeSelf());
  w.seconds(0.6);
  EXPECT_FALSE(panel.activeSelf());

  // Paused, the panel stays up and one end is pending however long the pause.
  w.engine.setTimeScale(0);
  request.WatchVideo("wood");
  w.frames(600);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_LE(w.engine.scheduler().callCount(), 1u);
  w.engine.setTimeScale(1);
  w.seconds(2.05);
  EXPECT_FALSE(panel.activeSelf());
}

TEST(RewardedGrants, NoVideoWaitsForARequestComponentAndNoManagerSkipsTheAd) {
  {
    AdWorld w;
    AdsCallerManager& m = w.makeManager();
    m.RewardedAdShowMultiple();  // as the manager's own button would, in a scene without a request component
    w.frames(10);
    EXPECT_EQ(WatchVideoBehaviour::novideo, 1);
    WatchVideoBehaviour& request = w.makeRewardRequest();
    w.frames(1);
    EXPECT_TRUE(request.novideoob.get()->activeSelf()) << "the next request component shows the panel at once";
  }
  AdWorld w;
  WatchVideoBehaviour& request = w.makeRewardRequest();
  request.WatchVideo("metal");
  w.frames(1);
  EXPECT_EQ(request.videoName, "metal");
  EXPECT_EQ(WatchVideoBehaviour::novideo, 0);
  EXPECT_EQ(w.onScreen(), "nothing");
}

}  // namespace
}  // namespace tw::test
