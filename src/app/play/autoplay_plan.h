#pragma once
// What the bot does next with what it holds, as a player who knows the
// recipes would: craft the hammer first (every build needs it), build quest
// 0, craft the spear, then build the quests in order; convert crates, planks
// and barrels into wood and bushes and leaves into grass while the goal in
// hand is short of them, and spare material (beyond what that goal needs
// directly) toward the wood and grass later quests ask for. It also weighs
// how much one more piece of each kind is worth now, which steers the aim.
//
// Counts are by resource kind, in the order of kResourceKinds. Needs come
// from what the screens show: the recipe entries' progress labels and the
// current quest's requirement labels.

#include <array>
#include <string_view>

#include "game/state/resource_kinds.h"

namespace tw {

using Counts = std::array<int, kResourceKinds.size()>;

// The index of a kind in kResourceKinds, by its key; the key must be one.
std::size_t kindIndex(std::string_view key);

struct PlanInput {
  Counts have{};
  int hammers = 0, spears = 0;
  int questsDone = 0;
  bool questShown = false;  // the current quest's needs are on screen
  Counts quest{};           // what the current quest asks for
  Counts hammer{}, spear{}, wood{}, grass{};  // recipe inputs
};

enum class PlanStep { None, CraftHammer, CraftSpear, ConvertWood, ConvertGrass, Build };

// The goal the plan works toward: the hammer, the spear or the quest.
enum class Goal { Hammer, Spear, Quest, Finished };
Goal currentGoal(const PlanInput& in);

// The next inventory step or build, None when only fishing helps.
PlanStep nextStep(const PlanInput& in);

// What one more piece of each kind is worth now: 3 for what the goal lacks,
// 2 for what its missing wood or grass is made of, 1 for what later quests
// use, less for what only keeps the player alive (the caller weighs those by
// the vitals), and little for oil, which nothing uses.
std::array<float, kResourceKinds.size()> pieceWorth(const PlanInput& in);

// The kind the goal lacks most, by pieces of debris it stands for (wood and
// grass count as what they are made of); -1 when it lacks nothing.
int scarcest(const PlanInput& in);

}  // namespace tw
