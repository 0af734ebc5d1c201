/*
 * Checks the edit distance between two words and the choice of the closest name from a list.
 */
#include "platform/core/nearest_name.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

TEST(NearestName, CountsSingleCharacterEdits) {
  const struct {
    const char* a;
    const char* b;
    std::size_t distance;
  } cases[] = {
      {"", "", 0},         {"seed", "seed", 0}, {"", "abc", 3},      {"abc", "", 3},
      {"sede", "seed", 2}, {"seeds", "seed", 1}, {"Seed", "seed", 1}, {"kitten", "sitting", 3},
  };
  // Each pair is measured both ways, as the distance must be symmetric. Swapping two letters costs
  // two edits, as in "sede" and "seed".
  for (const auto& c : cases) {
    EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(editDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(NearestName, PicksTheClosestAndTheEarlierOnATie) {
  const std::vector<std::string> keys = {"store.path", "run.seed", "run.scene", "run.frames"};
  // "sede" is two edits from "seed" and also from "scene" (insert c, change d to n), so the
  // earlier key wins.
  EXPECT_EQ(nearestName("run.sede", keys), "run.seed");
  EXPECT_EQ(nearestName("run.frame", keys), "run.frames");
  EXPECT_EQ(nearestName("run.seen", keys), "run.seed") << "one edit from run.seed and from run.scene";
  EXPECT_EQ(nearestName("anything", {}), "");
}

}  // namespace
}  // namespace tw::test
