// The raft-building quests: the requirement table, building, the completion
// sequence with its ad, the raft refresh and the quest-state initialisation.

#include "game/quests/questmanager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/ads/ad_world.h"
#include "game/state/state_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "support/scenes/fixture_scenes.h"
#include "support/scenes/quest_fixture_scene.h"

namespace tw::test {
namespace {

// Each quest's needs, written out again from the table the game is played by.
const std::map<std::string, int> kNeeds[QuestManager::kQuestCount] = {
    {{"plank", 5}, {"bush", 5}, {"metal", 3}},    {{"wood", 1}, {"grass", 1}, {"cloth", 1}},
    {{"wood", 2}, {"grass", 2}, {"plank", 5}},    {{"wood", 3}, {"leaves", 10}, {"plank", 5}},
    {{"wood", 4}, {"barrels", 10}, {"crates", 10}}, {{"wood", 5}, {"grass", 5}, {"barrels", 10}},
    {{"wood", 6}, {"grass", 6}, {"metal", 10}},   {{"wood", 8}, {"cloth", 5}, {"metal", 10}},
    {{"wood", 9}, {"grass", 7}, {"cloth", 10}},   {{"wood", 10}, {"plank", 30}, {"metal", 20}},
};
const char* const kKinds[] = {"barrels", "cloth", "grass", "wood", "plank", "bush", "leaves", "crates", "metal"};
// The requirement field of each kind.
const std::map<std::string, const char*> kFields = {
    {"barrels", "NBarrels"}, {"cloth", "Ncloth"},   {"grass", "NGrasses"}, {"wood", "NWoods"},  {"plank", "Nplanks"},
    {"bush", "NBushes"},     {"leaves", "NLeaves"}, {"crates", "Ncrates"}, {"metal", "Nmetal"},
};

class QuestTest : public ::testing::Test {
 protected:
  QuestTest() { registerFixtureScenes(w.engine); }

  // Load the quest scene and run its first frame.
  void load() {
    w.engine.loadScene(kQuestFixtureScene);
    w.frames(2);
  }
  // Load, then let the requirement fields catch up with the quest counter.
  void loadAndSettle() {
    load();
    w.frames(2);
  }
  QuestManager& quests() { return *w.scene().findComponent<QuestManager>(); }
  int pref(const char* key) { return w.store().getInt(key); }
  void setPref(const char* key, int v) { w.store().setInt(key, v); }
  int need(const std::string& kind) {
    return int(QuestManager::classInfo().field(kFields.at(kind))->read(&quests()).number);
  }
  bool active(const ObjectRef& o) { return o.get() && o->activeSelf(); }
  Button& button(const char* name) {
    for (Button* b : w.scene().findComponents<Button>(true))
      if (b->gameObject().name() == name) return *b;
    ADD_FAILURE() << "no button " << name;
    return *w.scene().findComponent<Button>();
  }
  int clicks() { return quests().gameObject().get<AudioSource>()->playCount("click"); }
  // A game in progress at quest q, with these counts in store.
  void progressTo(int q) {
    setPref(keys::kStart, 1);
    setPref(keys::kValue, q);
    setPref(keys::kQuests, q);
    setPref(keys::kBuild, q - 1);
  }
  void stock(const std::map<std::string, int>& counts) {
    for (const auto& [kind, n] : counts) setPref(kind.c_str(), n);
  }
  // Whatever the cleared screen's controls would do to play on.
  void playOn() {
    w.engine.setTimeScale(1.0f);
    quests().orbitoff();
  }

  AdWorld w;
};

TEST_F(QuestTest, AFreshStoreIsInitialisedAndTheScreensStartHidden) {
  load();
  EXPECT_TRUE(w.store().hasKey(keys::kGamePlayed));
  EXPECT_EQ(pref(keys::kStart), 1);
  EXPECT_EQ(pref(keys::kBuild), -1);
  EXPECT_EQ(pref(keys::kValue), 0);
  EXPECT_FALSE(w.store().hasKey(keys::kQuests));
  QuestManager& q = quests();
  for (const ObjectRef& o : {q.ClearedScreen, q.NotenoughCoins, q.camorbit, q.Load, q.QuestCompleted})
    EXPECT_FALSE(active(o)) << o->name();
  EXPECT_TRUE(active(q.player));
  EXPECT_TRUE(active(q.playscreen));
  for (const ObjectRef& piece : q.Raft) EXPECT_FALSE(active(piece)) << piece->name();
  for (std::size_t i = 0; i < q.Quests.size(); ++i) EXPECT_EQ(active(q.Quests[i]), i == 0);
}

TEST_F(QuestTest, AContinuedGameKeepsItsKeysAndShowsThePiecesBuilt) {
  for (int build : {-1, 3, 7, 9}) {
    SCOPED_TRACE(build);
    w.store().deleteAll();
    progressTo(build + 1);
    load();
    EXPECT_EQ(pref(keys::kBuild), build);
    EXPECT_EQ(pref(keys::kValue), build + 1);
    EXPECT_EQ(pref(keys::kQuests), build + 1);
    EXPECT_TRUE(w.store().hasKey(keys::kGamePlayed));
    for (int i = 0; i < QuestManager::kQuestCount; ++i) EXPECT_EQ(active(quests().Raft[i]), i <= build) << i;
  }
}

// The manager sets its screens and pieces as it is created, whatever the
// scene author left showing: here everything starts the other way round.
TEST_F(QuestTest, CreationSetsTheScreensAndPiecesWhateverTheSceneShowed) {
  w.engine.registerScene(900, "quests shown the other way round", [](Scene& s) {
    buildQuestFixtureScene(s);
    QuestManager& q = *s.findComponent<QuestManager>(true);
    for (const ObjectRef& o : {q.ClearedScreen, q.NotenoughCoins, q.camorbit, q.Load, q.QuestCompleted}) o->setActive(true);
    for (const ObjectRef& o : {q.player, q.playscreen}) o->setActive(false);
    for (const ObjectRef& piece : q.Raft) piece->setActive(true);
  });
  for (int build : {-1, 3}) {
    SCOPED_TRACE(build);
    w.store().deleteAll();
    if (build >= 0) progressTo(build + 1);
    w.engine.loadScene(900);
    w.frames(2);
    QuestManager& q = quests();
    for (const ObjectRef& o : {q.ClearedScreen, q.NotenoughCoins, q.camorbit, q.Load, q.QuestCompleted})
      EXPECT_FALSE(active(o)) << o->name();
    EXPECT_TRUE(active(q.player));
    EXPECT_TRUE(active(q.playscreen));
    // None for -1; 0 to "build" shown, and the later pieces as the scene left them.
    for (int i = 0; i < QuestManager::kQuestCount; ++i) EXPECT_EQ(active(q.Raft[i]), build >= 0) << i;
  }
}

TEST_F(QuestTest, EachQuestSpendsExactlyItsOwnNeedsAndFailsOnAnyShortfall) {
  for (int q = 0; q < QuestManager::kQuestCount; ++q) {
    SCOPED_TRACE("quest " + std::to_string(q));
    const std::map<std::string, int>& needs = kNeeds[q];
    // Short by one of each need in turn, then with exactly enough (the first kind with 3 to spare).
    for (int shortKind = 0; shortKind <= 3; ++shortKind) {
      SCOPED_TRACE(shortKind < 3 ? "short of need " + std::to_string(shortKind) : "enough");
      w.store().deleteAll();
      progressTo(q);
      std::map<std::string, int> counts, expected;
      for (const char* kind : kKinds) counts[kind] = expected[kind] = 7;  // the other kinds, untouched
      int i = 0;
      for (const auto& [kind, n] : needs) {
        counts[kind] = shortKind < 3 ? n - (i == shortKind ? 1 : 0) : n + (i == 0 ? 3 : 0);
        expected[kind] = shortKind < 3 ? counts[kind] : (i == 0 ? 3 : 0);
        ++i;
      }
      stock(counts);
      loadAndSettle();
      for (const auto& [kind, n] : needs) EXPECT_EQ(need(kind), n) << kind;

      button("hammer tool").click();
      button("hammer control").click();
      for (const char* kind : kKinds) EXPECT_EQ(pref(kind), expected[kind]) << kind;
      const bool built = shortKind == 3;
      EXPECT_EQ(pref(keys::kValue), built ? q + 1 : q);
      EXPECT_EQ(pref(keys::kQuests), built ? q + 1 : q);
      EXPECT_EQ(pref(keys::kBuild), built ? q : q - 1);
      EXPECT_EQ(active(quests().NotenoughCoins), !built);
      EXPECT_EQ(active(quests().Load), built);
      EXPECT_EQ(clicks(), built && (q == 0 || q == 2) ? 1 : 0) << "the click is for quests 0 and 2 only";
      // A build hands the hook back; a refusal leaves the hammer out.
      EXPECT_EQ(active(quests().Hammar), !built);
      EXPECT_EQ(active(quests().Hammarbtn), !built);
      EXPECT_EQ(active(quests().Hook), built);
      EXPECT_EQ(active(quests().Hookbtn), built);
      if (!built) {
        w.seconds(1.95);
        EXPECT_TRUE(active(quests().NotenoughCoins));
        w.seconds(0.1);
        EXPECT_FALSE(active(quests().NotenoughCoins));
        EXPECT_FALSE(active(quests().Load));
      }
    }
  }
}

TEST_F(QuestTest, TheCompletionSequenceRunsAtZeroFourSixAndTenSeconds) {
  stock({{"plank", 5}, {"bush", 5}, {"metal", 3}});
  loadAndSettle();
  QuestManager& q = quests();
  button("hammer tool").click();
  EXPECT_TRUE(active(q.Hammar));
  EXPECT_FALSE(active(q.Hook));
  q.Raft[5]->setActive(true);  // a later piece the scene shows: the refresh leaves it
  button("hammer control").click();  // the build control, as the player presses it
  EXPECT_EQ(pref(keys::kValue), 1);
  EXPECT_EQ(q.Hammar->get<AnimationPlayer>()->playCount("hammering"), 1);
  EXPECT_TRUE(active(q.Load));
  EXPECT_FALSE(active(q.Hammar));
  EXPECT_FALSE(active(q.Hammarbtn));
  EXPECT_TRUE(active(q.Hook));
  EXPECT_TRUE(active(q.Hookbtn));
  EXPECT_FALSE(active(q.Raft[0])) << "the new piece waits for the burst";
  q.QuestCompleted->setActive(true);  // whatever the scene shows meanwhile

  w.seconds(3.95);
  EXPECT_TRUE(active(q.Load));
  EXPECT_EQ(q.craftparticle->playCount(), 0);
  w.seconds(0.1);
  EXPECT_FALSE(active(q.Load));
  EXPECT_EQ(q.craftparticle->playCount(), 1);
  EXPECT_FALSE(active(q.playscreen));
  EXPECT_TRUE(active(q.Raft[0]));
  EXPECT_FALSE(active(q.Raft[1]));
  EXPECT_TRUE(active(q.Raft[5]));

  w.seconds(1.9);
  EXPECT_FALSE(active(q.camorbit));
  EXPECT_TRUE(active(q.player));
  w.seconds(0.1);
  EXPECT_TRUE(active(q.camorbit));
  EXPECT_FALSE(active(q.player));

  w.seconds(3.9);
  EXPECT_FALSE(active(q.ClearedScreen));
  EXPECT_TRUE(active(q.QuestCompleted));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  w.seconds(0.1);
  EXPECT_TRUE(active(q.ClearedScreen));
  EXPECT_FALSE(active(q.QuestCompleted));
  EXPECT_FALSE(active(q.playscreen));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);

  // The cleared screen stays; the orbit view ends when the player asks.
  w.seconds(5.0);
  EXPECT_TRUE(active(q.ClearedScreen));
  button("next button").click();
  EXPECT_FALSE(active(q.camorbit));
  EXPECT_TRUE(active(q.player));
  EXPECT_EQ(clicks(), 2) << "the build's click, and the next button's";
}

TEST_F(QuestTest, TheLevelCompleteAdComesOncePerSceneAndAgainAfterAReload) {
  w.makeManager();
  w.fillStartupLoads();
  auto complete = [&] {
    const int v = pref(keys::kValue);
    stock(kNeeds[v]);
    w.frames(3);
    quests().QuestBuild();
    ASSERT_EQ(pref(keys::kValue), v + 1);
    w.seconds(10.1);
    EXPECT_TRUE(active(quests().ClearedScreen));
  };
  load();
  complete();
  EXPECT_EQ(w.onScreen(), "primary interstitial");
  w.closeAll();
  w.primary->completeLoad(ads::AdFormat::Interstitial, true);  // the replacement is ready
  playOn();
  complete();
  EXPECT_EQ(w.onScreen(), "nothing") << "a second completion in the same scene asks for no ad";
  playOn();
  load();
  complete();
  EXPECT_EQ(w.onScreen(), "primary interstitial");
}

TEST_F(QuestTest, WithoutAnAdManagerTheSequenceStillEndsOnTheClearedScreen) {
  stock(kNeeds[0]);
  loadAndSettle();
  quests().QuestBuild();
  w.seconds(10.1);
  EXPECT_TRUE(active(quests().ClearedScreen));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(w.onScreen(), "nothing");
}

TEST_F(QuestTest, AllQuestsDoneLeavesTheBuildControlDoingNothing) {
  progressTo(10);
  for (const char* kind : kKinds) setPref(kind, 100);
  loadAndSettle();
  for (const ObjectRef& panel : quests().Quests) EXPECT_FALSE(active(panel));
  for (const ObjectRef& piece : quests().Raft) EXPECT_TRUE(active(piece));
  quests().QuestBuild();
  w.seconds(5.0);
  EXPECT_EQ(pref(keys::kValue), 10);
  EXPECT_EQ(pref(keys::kQuests), 10);
  EXPECT_EQ(pref(keys::kBuild), 9);
  for (const char* kind : kKinds) EXPECT_EQ(pref(kind), 100);
  EXPECT_FALSE(active(quests().NotenoughCoins));
  EXPECT_FALSE(active(quests().Load));
  EXPECT_EQ(clicks(), 0);
}

TEST_F(QuestTest, RequirementLabelsFollowTheQuestCounterOneFrameLate) {
  progressTo(3);
  stock({{"wood", 4}, {"leaves", 10}, {"plank", 6}, {"bush", 1}});
  // A label gone from the scene is skipped.
  w.engine.loadScene(kQuestFixtureScene);
  w.frames(1);
  QuestManager& q = quests();
  w.scene().destroy(q.Bushes[0]->gameObject());
  auto all = [&](const std::vector<Ref<Text>>& labels, const std::string& text) {
    for (const Ref<Text>& label : labels) {
      if (!label) continue;
      EXPECT_EQ(label->text(), text) << label->gameObject().parent()->name();
    }
  };
  w.frames(1);  // the first frame: every need is still 0
  all(q.Woods, "4/0");
  all(q.Leaves, "10/0");
  all(q.Barrels, "0/0");
  w.frames(1);  // the second: the row of quest 0, written on the first frame
  all(q.Woods, "4/0");
  all(q.planks, "6/5");
  w.frames(1);  // the third: quest 3's own needs
  all(q.Woods, "4/3");
  all(q.Leaves, "10/10");
  all(q.planks, "6/5");
  all(q.metal, "0/3");  // a need quest 3 does not name keeps its value
  EXPECT_EQ(q.Bushes.size(), 1u);
  EXPECT_FALSE(q.Bushes[0]);
  for (std::size_t i = 0; i < q.Quests.size(); ++i) EXPECT_EQ(active(q.Quests[i]), i == 3);

  // Frames where only a need, only a count, or only a label's own text moved.
  ASSERT_TRUE(QuestManager::classInfo().field("Nmetal")->write(&q, "7"));  // as a scenario writes it
  w.frames(1);
  all(q.metal, "0/7");
  setPref("wood", 5);
  w.frames(1);
  all(q.Woods, "5/3");
  q.Woods[0]->show("written over");
  w.frames(1);
  all(q.Woods, "5/3");
  w.store().deleteAll();
  w.frames(1);
  all(q.Woods, "0/3");
  for (std::size_t i = 0; i < q.Quests.size(); ++i) EXPECT_EQ(active(q.Quests[i]), i == 0);
}

// Before the first frame tick every need is still 0: a press then gives
// nothing away. From the first tick on the needs are tested as they stand,
// whatever "Value" and "Quests" hold.
TEST_F(QuestTest, OnlyAPressBeforeTheFirstFrameTickIsHeldBack) {
  struct Case {
    const char* name;
    int value, quests;
    std::map<std::string, int> counts;
    int ticks;  // frame ticks run before the press
    int valueAfter;
    std::map<std::string, int> countsAfter;
  };
  const Case cases[] = {
      {"fresh store, before the first tick", 0, -1, {{"plank", 5}, {"bush", 5}, {"metal", 3}}, 0, 0,
       {{"plank", 5}, {"bush", 5}, {"metal", 3}}},
      {"quest 3 with 5 planks, before the first tick", 3, 3, {{"plank", 5}}, 0, 3, {{"plank", 5}}},
      // The first tick writes quest 0's row: quest 3 is tested against wood 0, leaves 0, plank 5.
      {"quest 3 with 5 planks, after the first tick", 3, 3, {{"plank", 5}}, 1, 4, {{"plank", 0}}},
      // Quest 2 tested against quest 1's row (wood 1, grass 1) and quest 0's plank 5.
      {"Value 2 and Quests 1, settled", 2, 1, {{"wood", 50}, {"grass", 50}, {"plank", 50}}, 4, 3,
       {{"wood", 49}, {"grass", 49}, {"plank", 45}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.store().deleteAll();
    if (c.quests >= 0) {
      progressTo(c.value);
      setPref(keys::kQuests, c.quests);
    }
    stock(c.counts);
    w.engine.loadScene(kQuestFixtureScene);
    w.frames(1 + c.ticks);  // the load itself, then the ticks
    quests().QuestBuild();
    EXPECT_EQ(pref(keys::kValue), c.valueAfter);
    for (const auto& [kind, n] : c.countsAfter) EXPECT_EQ(pref(kind.c_str()), n) << kind;
    EXPECT_FALSE(active(quests().NotenoughCoins));
    EXPECT_EQ(active(quests().Load), c.valueAfter != c.value);
  }
  // After a completion the needs are a frame behind the new quest, and a
  // press tests them as they are: quest 1 against quest 0's row (no wood,
  // grass or cloth) is built at once.
  w.store().deleteAll();
  stock({{"plank", 5}, {"bush", 5}, {"metal", 3}});
  loadAndSettle();
  quests().QuestBuild();
  ASSERT_EQ(pref(keys::kValue), 1);
  quests().QuestBuild();
  EXPECT_EQ(pref(keys::kValue), 2);
  EXPECT_EQ(pref(keys::kQuests), 2);
  EXPECT_EQ(pref(keys::kBuild), 1);
}

TEST_F(QuestTest, TheButtonSoundPlaysOnRequest) {
  load();
  quests().btnsoundeffect();
  EXPECT_EQ(clicks(), 1);
}

}  // namespace
}  // namespace tw::test
