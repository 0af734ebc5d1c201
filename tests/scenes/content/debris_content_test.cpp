// The game scene's debris: over minutes of spawning behind one another and
// drifting into the raft, no piece is thrown up out of the sea.

#include <gtest/gtest.h>

#include <string>

#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/device/preference_store.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class GameSceneDebris : public EngineTest {
 protected:
  GameSceneDebris() { engine.add(std::make_unique<PreferenceStore>(":memory:")); }
};

TEST_F(GameSceneDebris, NoPieceRisesOutOfTheSea) {
  registerScenes(engine);
  engine.loadScene(1);
  float highest = -1e9f;
  std::string which;
  int seen = 0;
  for (int tenth = 1; tenth <= 180 * 10; ++tenth) {
    seconds(0.1);
    for (const char* tag : tags::kCatchable)
      for (GameObject* o : scene().findAllWithTag(tag))
        if (++seen && !o->parent() && o->position().y > highest) {  // a caught piece rides the hook
          highest = o->position().y;
          which = o->name() + " at " + std::to_string(tenth / 10.0) + " s";
        }
  }
  // A piece appears just above the surface (0.2) and settles half a unit
  // under it; a bump from another piece or the raft may lift it a little, but
  // never out of the water.
  ASSERT_GT(seen, 0);
  EXPECT_LT(highest, 0.5f) << which;
}

}  // namespace
}  // namespace tw::test
