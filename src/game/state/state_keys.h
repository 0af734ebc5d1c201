#pragma once
// The names of the saved integers in the preference store. Keys are
// case-sensitive; the resource kinds' keys are in resource_kinds.h.

namespace tw::keys {

inline constexpr const char* kGamePlayed = "gameplayed";  // presence only: a game scene has been entered since the last wipe
inline constexpr const char* kStart = "Start";            // 1 once the quest state is initialised
inline constexpr const char* kBuild = "build";            // index of the last raft piece built; -1 when none
inline constexpr const char* kValue = "Value";            // index of the quest the build button attempts (0..10)
inline constexpr const char* kQuests = "Quests";          // quests completed (0..10)
inline constexpr const char* kHammar = "Hammar";          // hammers crafted
inline constexpr const char* kSpear = "Spear";            // spears crafted
inline constexpr const char* kHammart = "Hammart";        // 1 once the hammer hint has been shown
inline constexpr const char* kSpeart = "speart";          // 1 once the spear hint has been shown
inline constexpr const char* kRewardWacthed = "RewardWacthed";  // last rewarded video: 0 none, 1 watched, 2 failed or skipped

// Mailbox flags of the ad manager: 1 requests the call, anything else is idle.
inline constexpr const char* kLoadAdCallDB = "LoadAdCallDB";
inline constexpr const char* kPauseAdCallDB = "PauseAdCallDB";
inline constexpr const char* kLvlCompleteAdCallDB = "LvlCompleteAdCallDB";
inline constexpr const char* kLvlFailedAdCallDB = "LvlFailedAdCallDB";
inline constexpr const char* kRewardAdCallDB = "RewardAdCallDB";

}  // namespace tw::keys
