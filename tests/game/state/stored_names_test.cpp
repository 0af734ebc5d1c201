// The game's names for its saved keys and scene tags, letter for letter as
// saves and scenes hold them.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/state/resource_kinds.h"
#include "game/state/state_keys.h"
#include "game/state/tags.h"
#include "support/stored_names.h"

namespace tw::test {
namespace {

// Compares the game's key constants, tag constants and resource kind table with literal spellings,
// so that a changed letter, a missing entry or a new order fails here before it reaches a save or
// a scene. The key test builds one list from the fixed constants and the kinds' keys, and the tag
// test pairs spellings with constants, then walks the two tag lists and the kind table. The lists
// are compared index by index, so their order counts as much as their letters.
struct Spelling {
  std::string_view stored;  // as written in scenes
  const char* constant;     // the game's constant
};

TEST(StoredNames, EveryKeyConstantIsSpelledAsSavesHoldIt) {
  std::vector<const char*> constants = {
      keys::kGamePlayed,   keys::kStart,          keys::kBuild,         keys::kValue,
      keys::kQuests,       keys::kHammar,         keys::kSpear,         keys::kHammart,
      keys::kSpeart,       keys::kRewardWacthed,  keys::kLoadAdCallDB,  keys::kPauseAdCallDB,
      keys::kLvlCompleteAdCallDB, keys::kLvlFailedAdCallDB, keys::kRewardAdCallDB,
  };
  // The kinds' keys follow the 15 fixed ones in table order. With 13 kinds that makes 28 names,
  // and kStoredKeys has to hold them in this same sequence.
  for (const ResourceKind& kind : kResourceKinds) constants.push_back(kind.key);
  // A fatal check, because the loop below indexes both lists with one counter and would read past
  // the end of a shorter kStoredKeys.
  ASSERT_EQ(constants.size(), std::size(kStoredKeys));
  for (std::size_t i = 0; i < constants.size(); ++i) EXPECT_EQ(kStoredKeys[i], constants[i]);
}

TEST(StoredNames, EveryTagIsSpelledAsScenesHoldIt) {
  const Spelling tags[] = {
      {"Player", tags::kPlayer}, {"startpoint", tags::kStartpoint}, {"hookstartpoint", tags::kHookstartpoint},
      {"instant", tags::kInstant}, {"Raft", tags::kRaft},           {"water", tags::kWater},
      {"destroy", tags::kDestroy}, {"Rope", tags::kRope},           {"Grass", tags::kGrass},
      {"wood", tags::kWood},       {"Stone", tags::kStone},         {"Shark", tags::kShark},
      {"Box", tags::kBox},
  };
  // One side is a string_view, so this compares characters; two const char* would compare
  // addresses.
  for (const Spelling& s : tags) EXPECT_EQ(s.stored, s.constant);
  const std::string_view catchable[] = {"Leaves", "barrel", "metal",   "Rope",   "plank", "cloth",
                                        "bottle", "oil",    "medikit", "crates", "Fish",  "bush"};
  ASSERT_EQ(std::size(catchable), tags::kCatchable.size());
  for (std::size_t i = 0; i < std::size(catchable); ++i) EXPECT_EQ(catchable[i], tags::kCatchable[i]);
  const std::string_view ignored[] = {"Grass", "Rope", "barrel", "wood", "Stone", "Fish"};
  ASSERT_EQ(std::size(ignored), tags::kDebrisIgnore.size());
  for (std::size_t i = 0; i < std::size(ignored); ++i) EXPECT_EQ(ignored[i], tags::kDebrisIgnore[i]);

  // Each kind's debris tag, collection label tag and label text ("" where it has none).
  struct KindNames {
    std::string_view debris, label, text;
  };
  const KindNames kinds[] = {
      {"barrel", "Collectbarrel", "Barrel+"},       {"cloth", "Collectclothes", "Cloth+"},
      {"bottle", "Collectbottle", "WaterBottle+"},  {"metal", "Collectmetal", "metal+"},
      {"Fish", "Collectfood", "Food +"},            {"", "", ""},
      {"Leaves", "Collectleave", "Leaves+"},        {"medikit", "Collectmedickit", "medic kit+"},
      {"crates", "Collectcrates", "Crate +"},       {"", "", ""},
      {"oil", "Collectoilcan", "Oil Can+"},         {"bush", "Collectbush", "Bush+"},
      {"plank", "Collectwoodenplank", "Wooden Plank+"},
  };
  ASSERT_EQ(std::size(kinds), kResourceKinds.size());
  // A null field reads as "", since a string_view can't be built from a null pointer.
  const auto text = [](const char* s) { return std::string_view(s ? s : ""); };
  for (std::size_t i = 0; i < kResourceKinds.size(); ++i) {
    SCOPED_TRACE(kResourceKinds[i].key);
    EXPECT_EQ(kinds[i].debris, text(kResourceKinds[i].debrisTag));
    EXPECT_EQ(kinds[i].label, text(kResourceKinds[i].labelTag));
    EXPECT_EQ(kinds[i].text, text(kResourceKinds[i].labelText));
  }
}

}  // namespace
}  // namespace tw::test
