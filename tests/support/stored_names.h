#pragma once
// The keys as saved games hold them, letter for letter, written out here as
// literal text and never taken from the game's constants: a constant
// respelled in the game would orphan every existing save while every test
// that uses the constant still passed. stored_names_test checks the game's
// constants against this table; the end-to-end tests check a save file
// written by the game against it.

#include <string_view>

namespace tw::test {

// The game's state keys, the ad manager's mailbox flags, then the thirteen
// resource kinds in the order of the resource table.
inline constexpr std::string_view kStoredKeys[] = {
    "gameplayed", "Start", "build", "Value", "Quests", "Hammar", "Spear", "Hammart", "speart", "RewardWacthed",
    "LoadAdCallDB", "PauseAdCallDB", "LvlCompleteAdCallDB", "LvlFailedAdCallDB", "RewardAdCallDB",
    "barrels", "cloth", "bottle", "metal", "food", "grass", "leaves", "medic", "crates", "wood", "oil", "bush", "plank",
};

inline bool isStoredKey(std::string_view key) {
  for (std::string_view k : kStoredKeys)
    if (k == key) return true;
  return false;
}

}  // namespace tw::test
