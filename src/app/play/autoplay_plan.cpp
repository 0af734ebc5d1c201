#include "app/play/autoplay_plan.h"

#include <algorithm>
#include <cassert>

namespace tw {
namespace {

// Spare wood and grass the plan makes ahead of the goal: the most a later quest asks for.
constexpr int kWoodAhead = 10;
constexpr int kGrassAhead = 7;

const std::size_t kWood = kindIndex("wood");
const std::size_t kGrass = kindIndex("grass");

bool covers(const Counts& have, const Counts& need) {
  for (std::size_t i = 0; i < have.size(); ++i)
    if (have[i] < need[i]) return false;
  return true;
}

// A recipe whose entry shows no amounts yet (before the panel's first frame) is not known.
bool known(const Counts& recipe) {
  for (int n : recipe)
    if (n > 0) return true;
  return false;
}

// What the goal asks for, all kinds.
Counts goalNeeds(const PlanInput& in) {
  switch (currentGoal(in)) {
    case Goal::Hammer: return in.hammer;
    case Goal::Spear: return in.spear;
    case Goal::Quest: return in.quest;
    case Goal::Finished: break;
  }
  return {};
}

// `recipe` can run on what is held beyond `keep`.
bool canMake(const Counts& have, const Counts& recipe, const Counts& keep) {
  for (std::size_t i = 0; i < have.size(); ++i)
    if (recipe[i] > 0 && have[i] - keep[i] < recipe[i]) return false;
  return true;
}

// A conversion toward `out` (wood or grass) is due: the goal lacks it and the
// inputs are there, or the inputs are spare and not too much is made ahead.
bool convertDue(const PlanInput& in, const Counts& need, std::size_t out, const Counts& recipe, int ahead) {
  if (!known(recipe)) return false;
  if (in.have[out] < need[out]) return canMake(in.have, recipe, Counts{});
  return in.have[out] < need[out] + ahead && canMake(in.have, recipe, need);
}

}  // namespace

std::size_t kindIndex(std::string_view key) {
  for (std::size_t i = 0; i < kResourceKinds.size(); ++i)
    if (key == kResourceKinds[i].key) return i;
  assert(false && "not a resource key");
  return 0;
}

Goal currentGoal(const PlanInput& in) {
  if (in.questsDone >= 10) return Goal::Finished;
  if (in.hammers < 1) return Goal::Hammer;
  if (in.spears < 1 && in.questsDone >= 1) return Goal::Spear;
  return Goal::Quest;
}

PlanStep nextStep(const PlanInput& in) {
  const Goal goal = currentGoal(in);
  if (goal == Goal::Finished) return PlanStep::None;
  if (goal == Goal::Hammer && known(in.hammer) && covers(in.have, in.hammer)) return PlanStep::CraftHammer;
  if (goal == Goal::Spear && known(in.spear) && covers(in.have, in.spear)) return PlanStep::CraftSpear;
  if (goal == Goal::Quest && in.questShown && covers(in.have, in.quest)) return PlanStep::Build;
  // Without the quest on screen its needs are unknown: make nothing ahead of it.
  if (goal == Goal::Quest && !in.questShown) return PlanStep::None;
  const Counts need = goalNeeds(in);
  if (convertDue(in, need, kWood, in.wood, kWoodAhead)) return PlanStep::ConvertWood;
  if (convertDue(in, need, kGrass, in.grass, kGrassAhead)) return PlanStep::ConvertGrass;
  return PlanStep::None;
}

std::array<float, kResourceKinds.size()> pieceWorth(const PlanInput& in) {
  std::array<float, kResourceKinds.size()> worth{};
  const Counts need = goalNeeds(in);
  for (std::size_t i = 0; i < worth.size(); ++i) worth[i] = 1.0f;
  worth[kindIndex("oil")] = 0.1f;
  for (const char* keep : {"bottle", "food", "medic"}) worth[kindIndex(keep)] = 0.5f;
  auto lacking = [&](std::size_t made, const Counts& recipe) {
    if (in.have[made] >= need[made]) return;
    for (std::size_t i = 0; i < recipe.size(); ++i)
      if (recipe[i] > 0) worth[i] = std::max(worth[i], 2.0f);
  };
  lacking(kWood, in.wood);
  lacking(kGrass, in.grass);
  for (std::size_t i = 0; i < need.size(); ++i)
    if (in.have[i] < need[i]) worth[i] = 3.0f;
  return worth;
}

int scarcest(const PlanInput& in) {
  const Counts need = goalNeeds(in);
  int best = -1;
  int bestPieces = 0;
  for (std::size_t i = 0; i < need.size(); ++i) {
    const int lack = need[i] - in.have[i];
    if (lack <= 0) continue;
    int per = 1;
    if (i == kWood || i == kGrass) {
      per = 0;
      for (int n : i == kWood ? in.wood : in.grass) per += n;
    }
    if (lack * per > bestPieces) {
      best = static_cast<int>(i);
      bestPieces = lack * per;
    }
  }
  return best;
}

}  // namespace tw
