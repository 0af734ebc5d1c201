// The game scene's debris: each kind floats with most of its look above the
// water; over minutes of spawning behind one another no piece is thrown up
// out of the sea; and the current carries the pieces past the raft within a
// throw of its front edge without any of them running into the raft.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/preference_store.h"
#include "platform/media/mesh_shape.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class GameSceneDebris : public EngineTest {
 protected:
  GameSceneDebris() {
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
    registerScenes(engine);
    engine.loadScene(1);
    frames(2);  // the load, then the scene's first frame
  }
  // Run the scene for that long, calling `look` with every free piece (a caught one rides the hook) each tenth.
  void watchDebris(double duration, const std::function<void(GameObject&, double)>& look) {
    for (int tenth = 1; tenth <= duration * 10; ++tenth) {
      seconds(0.1);
      for (const char* tag : tags::kCatchable)
        for (GameObject* o : scene().findAllWithTag(tag))
          if (!o->parent()) look(*o, tenth / 10.0);
    }
  }
  // The top of the sea's water volume.
  float surface() {
    const GameObject* sea = scene().findWithTag(tags::kWater);
    return sea ? sea->position().y + sea->lossyScale().y * 0.5f : 0.0f;
  }
  // The look's height: cylinders and capsules are two of their size tall.
  static float lookHeight(const GameObject& o) {
    const MeshShape* m = o.get<MeshShape>();
    if (!m) return 0.0f;
    const bool doubled = m->shape == ShapeKind::Cylinder || m->shape == ShapeKind::Capsule;
    return m->size.y * o.lossyScale().y * (doubled ? 2.0f : 1.0f);
  }
};

TEST_F(GameSceneDebris, EveryKindFloatsWithMostOfItsLookAboveTheWater) {
  // One of each kind, well apart, on a calm sea out of the lanes; the spawner's own pieces are left alone.
  std::vector<ObjectRef> pieces;
  float x = -11.0f;
  for (const char* tag : tags::kCatchable) {
    const Template* t = Templates::find(std::string("debris-") + tag);
    ASSERT_NE(t, nullptr) << tag;
    pieces.push_back(scene().instantiate(*t, Vec3(x, surface() + 0.4f, 18.0f), t->rotation).ref());
    x += 2.0f;
  }
  seconds(6.0);
  for (const ObjectRef& ref : pieces) {
    ASSERT_TRUE(ref);
    const GameObject& o = *ref.get();
    SCOPED_TRACE(o.tag());
    const float half = lookHeight(o) * 0.5f, y = o.position().y;
    // Afloat, not flying: the bottom of the look is in the water, its centre above it.
    EXPECT_LT(y - half, surface());
    EXPECT_GT(y, surface());
  }
}

TEST_F(GameSceneDebris, NoPieceRisesOutOfTheSea) {
  const float sea = surface();
  float highest = -1e9f;
  std::string which;
  int seen = 0;
  watchDebris(180.0, [&](GameObject& o, double at) {
    ++seen;
    if (const float bottom = o.position().y - lookHeight(o) * 0.5f - sea; bottom > highest) {
      highest = bottom;
      which = o.name() + " at " + std::to_string(at) + " s";
    }
  });
  // A piece appears just above the surface and settles with the bottom of
  // its look in the water; a bump from another piece, the shark or the raft
  // may lift it a little, but never out of the sea.
  ASSERT_GT(seen, 0);
  EXPECT_LT(highest, 0.15f) << "the bottom of " << which << " above the surface";
}

TEST_F(GameSceneDebris, PiecesPassTheRaftWithinAThrowAndNeverRunIntoIt) {
  // The raft as the last quest leaves it: every piece built.
  const GameObject* base = scene().findWithTag(tags::kRaft);
  ASSERT_TRUE(base && base->parent());
  std::vector<const GameObject*> raft;
  for (GameObject* piece : base->parent()->children()) {
    piece->setActive(true);
    raft.push_back(piece);
  }
  ASSERT_EQ(raft.size(), 12u);

  // The deck's front edge (z 2) and what a full throw reaches from there.
  constexpr float kFrontEdge = 2.0f, kThrow = 6.0f;
  std::set<const GameObject*> passedInReach;
  std::string nearRaft;
  watchDebris(150.0, [&](GameObject& o, double at) {
    const Vec3 p = o.position();
    if (std::abs(p.x) < 0.5f && p.z > kFrontEdge && p.z < kFrontEdge + kThrow) passedInReach.insert(&o);
    // Near a raft piece: its unit collider within a quarter of a unit of the piece's box.
    for (const GameObject* r : raft) {
      const Vec3 half = r->lossyScale() * 0.5f + Vec3(0.5f + 0.25f);
      const Vec3 d = glm::abs(p - r->position());
      if (d.x < half.x && d.z < half.z && nearRaft.empty())
        nearRaft = o.name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") at " + std::to_string(at) + " s";
    }
  });
  EXPECT_EQ(nearRaft, "") << "a piece drifted up to the raft";
  // Pieces come by in front of the middle of the deck, where a straight throw goes.
  EXPECT_GE(passedInReach.size(), 10u);
}

}  // namespace
}  // namespace tw::test
