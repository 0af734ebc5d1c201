/*
 * Writes the starting quest keys once per store: Start becomes 1, so later scene starts keep the
 * saved progress.
 */
#include "game/state/quest_state.h"

#include "game/state/state_keys.h"
#include "platform/device/preference_store.h"

namespace tw {

void initialiseQuestState(PreferenceStore& store) {
  store.setInt(keys::kGamePlayed, 1);
  if (store.getInt(keys::kStart) == 0) {
    store.setInt(keys::kBuild, -1);
    store.setInt(keys::kStart, 1);
    store.setInt(keys::kValue, 0);
  }
}

}  // namespace tw
