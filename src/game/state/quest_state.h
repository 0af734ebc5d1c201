#pragma once
// Quest-state initialisation, run when a game scene starts: marks the store
// as holding a game and, on a fresh store, writes the initial quest keys.

namespace tw {
class PreferenceStore;

// Write "gameplayed" = 1; if "Start" reads 0, write "build" = -1, "Start" = 1, "Value" = 0.
void initialiseQuestState(PreferenceStore& store);
}  // namespace tw
