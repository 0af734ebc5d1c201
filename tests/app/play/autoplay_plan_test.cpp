// The bot's plan: which step it takes with what it holds, and what it fishes for.

#include "app/play/autoplay_plan.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace tw::test {
namespace {

// Kinds not named stay at zero, because the counts start zero-filled. A kind named twice keeps its
// last number, since the loop assigns and does not add.
Counts of(std::initializer_list<std::pair<const char*, int>> items) {
  Counts c{};
  for (const auto& [key, n] : items) c[kindIndex(key)] = n;
  return c;
}

// The recipes as the inventory shows them.
PlanInput holding(Counts have, int hammers = 0, int spears = 0, int questsDone = 0) {
  // Sets no quest and leaves questShown at its default; withQuest fills in both. The case with
  // nine planks and no quest on screen relies on this.
  PlanInput in;
  in.have = have;
  in.hammers = hammers;
  in.spears = spears;
  in.questsDone = questsDone;
  in.hammer = of({{"metal", 2}, {"wood", 2}, {"grass", 2}});
  in.spear = of({{"metal", 5}, {"wood", 5}, {"grass", 5}});
  // One wood recipe takes 3 + 3 + 3 = 9 pieces of debris and one grass recipe 5 + 5 = 10. The step
  // and scarcity expectations below follow from these numbers.
  in.wood = of({{"crates", 3}, {"plank", 3}, {"barrels", 3}});
  in.grass = of({{"bush", 5}, {"leaves", 5}});
  return in;
}

// Works on its own copy of the input and sets the needs together with questShown, so a case cannot
// give a quest that the plan is told is off screen.
PlanInput withQuest(PlanInput in, Counts quest) {
  in.quest = quest;
  in.questShown = true;
  return in;
}

// Each case pairs what is held with the single step the plan must pick. Several hold enough for
// more than one step, so they check the order of preference and not just whether a step is
// possible.
TEST(AutoplayPlan, StepsFollowTheGoalAndKeepWhatTheGoalNeeds) {
  // The five planks here set the spare-plank boundary. With 8 held, 8 - 5 = 3 are spare, just
  // enough for one wood recipe, so wood is made; with 7 held only 2 are spare and the plan waits.
  const Counts quest0 = of({{"plank", 5}, {"bush", 5}, {"metal", 3}});
  // Needs wood and planks at once. In the case with 1 wood and 5 planks, the recipe's 3 planks
  // come out of the quest's own five, and the conversion is still expected.
  const Counts quest2 = of({{"wood", 2}, {"grass", 2}, {"plank", 5}});
  const struct {
    const char* what;
    PlanInput in;
    PlanStep step;
  } cases[] = {
      {"the hammer comes first", holding(of({{"metal", 2}, {"wood", 2}, {"grass", 2}, {"plank", 9}})),
       PlanStep::CraftHammer},
      {"one grass short of the hammer, with grass to make", holding(of({{"metal", 2}, {"wood", 2}, {"grass", 1},
                                                                        {"bush", 5}, {"leaves", 5}})),
       PlanStep::ConvertGrass},
      {"short of wood for the hammer: converted, planks or not",
       holding(of({{"crates", 3}, {"plank", 3}, {"barrels", 3}})), PlanStep::ConvertWood},
      {"nothing to make", holding(of({{"crates", 2}, {"plank", 3}, {"barrels", 3}})), PlanStep::None},
      {"a quest whose needs are held is built", withQuest(holding(quest0, 1), quest0), PlanStep::Build},
      {"without a hammer, wood for it comes before the build",
       withQuest(holding(of({{"plank", 5}, {"bush", 5}, {"metal", 3}, {"crates", 3}, {"barrels", 3}})), quest0),
       PlanStep::ConvertWood},
      {"spare planks beyond the quest's five go to wood",
       withQuest(holding(of({{"plank", 8}, {"crates", 3}, {"barrels", 3}}), 1), quest0), PlanStep::ConvertWood},
      {"planks the quest needs are kept",
       withQuest(holding(of({{"plank", 7}, {"crates", 3}, {"barrels", 3}}), 1), quest0), PlanStep::None},
      {"no making ahead while the quest's needs are not on screen",
       holding(of({{"plank", 9}, {"crates", 3}, {"barrels", 3}}), 1), PlanStep::None},
      {"after quest 0 the spear comes before the next quest",
       withQuest(holding(of({{"metal", 5}, {"wood", 5}, {"grass", 5}, {"plank", 5}}), 1, 0, 1), quest2),
       PlanStep::CraftSpear},
      {"with the spear, the quest", withQuest(holding(of({{"wood", 2}, {"grass", 2}, {"plank", 5}}), 1, 1, 2), quest2),
       PlanStep::Build},
      {"the quest short of wood takes its planks into wood",
       withQuest(holding(of({{"wood", 1}, {"grass", 2}, {"plank", 5}, {"crates", 3}, {"barrels", 3}}), 1, 1, 2),
                 quest2),
       PlanStep::ConvertWood},
      {"ten quests done: nothing", withQuest(holding(quest0, 1, 1, 10), quest0), PlanStep::None},
  };
  // EXPECT lets the remaining cases run after a failure, and the case's text tells which one
  // failed.
  for (const auto& c : cases) EXPECT_EQ(nextStep(c.in), c.step) << c.what;
}

TEST(AutoplayPlan, WorthRanksWhatTheGoalLacksThenWhatItsWoodIsMadeOf) {
  // Quest 2 with the tools: it lacks wood and planks, has its grass.
  const PlanInput in = withQuest(holding(of({{"wood", 1}, {"grass", 2}, {"plank", 1}}), 1, 1, 2),
                                 of({{"wood", 2}, {"grass", 2}, {"plank", 5}}));
  // Against the quest, the held pieces are short by 2 - 1 = 1 wood and 5 - 1 = 4 planks, with no
  // grass missing. Planks are lacked directly and rank highest, while crates count only through
  // the missing wood.
  const auto worth = pieceWorth(in);
  EXPECT_EQ(worth[kindIndex("plank")], 3.0f);
  EXPECT_EQ(worth[kindIndex("crates")], 2.0f) << "wood is made of crates";
  EXPECT_EQ(worth[kindIndex("bush")], 1.0f) << "grass is held";
  // Only the order of these three is fixed, not their values, so the weights can be tuned without
  // touching the test.
  EXPECT_LT(worth[kindIndex("oil")], worth[kindIndex("bottle")]);
  // For the scarcest kind, the one missing wood weighs 1 x 9 = 9 pieces against 4 x 1 = 4 for the
  // planks, so wood wins although fewer of it are missing.
  EXPECT_LT(worth[kindIndex("bottle")], worth[kindIndex("cloth")]);
  // Wood stands for nine pieces of debris, planks for one each.
  EXPECT_EQ(scarcest(in), static_cast<int>(kindIndex("wood")));
  // The hammer's 2, 2 and 2 are held exactly, so nothing is lacking and the answer is -1. It is
  // not a valid kind index, so test for it before indexing.
  EXPECT_EQ(scarcest(holding(of({{"metal", 2}, {"wood", 2}, {"grass", 2}}))), -1);
}

}  // namespace
}  // namespace tw::test
