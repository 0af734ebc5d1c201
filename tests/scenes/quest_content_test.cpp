// The quest, tool and shark builders: the fixture scenes built from them run
// without an error, and a builder (these or the debris') missing what it
// cannot do without refuses the scene, naming the object and the field.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/quests/questmanager.h"
#include "game/state/state_keys.h"
#include "game/survival/playerdamage.h"
#include "platform/addons/first_person_controller.h"
#include "platform/device/preference_store.h"
#include "scenes/content/debris.h"
#include "scenes/content/first_person.h"
#include "scenes/content/quests.h"
#include "scenes/content/raft.h"
#include "scenes/content/shark.h"
#include "game/shark/biteattackshark.h"
#include "scenes/content/sea.h"
#include "scenes/content/tools.h"
#include "scenes/content/water.h"
#include "scenes/scene_registry.h"
#include "platform/core/game_object.h"
#include "platform/media/animation_player.h"
#include "support/engine_fixture.h"
#include "support/scenes/fixture_scenes.h"

namespace tw::test {
namespace {

class QuestContent : public EngineTest {
 protected:
  QuestContent() { engine.add(std::make_unique<PreferenceStore>(":memory:")); }
  int errors() const {
    int n = 0;
    for (const LogLine& l : log.lines()) n += l.level == LogLevel::Error;
    return n;
  }
};

TEST_F(QuestContent, TheQuestAndSharkFixturesBuildAndRunWithoutAnError) {
  registerFixtureScenes(engine);
  for (int index : {kQuestFixtureScene, kSharkFixtureScene}) {
    engine.loadScene(index);
    frames(30);
    EXPECT_FALSE(scene().refused()) << index << ": " << scene().refusal();
  }
  EXPECT_EQ(errors(), 0);
}

TEST_F(QuestContent, ABuilderWithoutWhatItNeedsRefusesTheScene) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> build;
    const char* object;
    const char* field;
  };
  const Case cases[] = {
      {"quests without a raft", [](Scene& s) { addQuests(s, {}); }, "\"quests\"", "raft"},
      {"tools without a view", [](Scene& s) { addTools(s, {}); }, "\"tools\"", "view"},
      {"quests a piece short",
       [](Scene& s) {
         QuestsParams p{.raft = addRaft(s, {}).ref()};
         p.pieces.pop_back();
         addQuests(s, p);
       },
       "\"quests\"", "\"Raft\": holds 9 pieces"},
      {"debris drawn from a tag with no template", [](Scene& s) { addDebris(s, {.mix = {"plank", "Stone"}}); },
       "\"spawner\"", "\"mix\": no debris template for the tag \"Stone\""},
  };
  int index = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    engine.registerScene(++index, c.what, c.build);
    engine.loadScene(index);
    frames(2);
    EXPECT_TRUE(scene().refused());
    ASSERT_EQ(errors(), 1);
    for (const LogLine& l : log.lines()) {
      if (l.level != LogLevel::Error) continue;
      EXPECT_NE(l.text.find(c.object), std::string::npos) << l.text;
      EXPECT_NE(l.text.find(c.field), std::string::npos) << l.text;
    }
  }
}

// The window front end only reports the pointer: a drag on the joystick walks
// the player, a drag on the look pad turns it.
TEST_F(QuestContent, ThePlayerWalksAndLooksWithDragsOnTheScreen) {
  registerFixtureScenes(engine);
  engine.loadScene(kQuestFixtureScene);
  frames(30);
  GameObject& player = *scene().findWithTag("Player");
  auto drag = [&](Vec2 from, Vec2 to, int holdFrames) {
    engine.input().setPointer(from, true);
    frames(1);
    engine.input().setPointer(to, true);
    frames(holdFrames);
    engine.input().setPointer(to, false);
    frames(1);
  };
  const Vec3 start = player.position();
  const Vec2 stick(0.12f * 1280.0f, 0.2f * 720.0f);
  drag(stick, stick + Vec2(0.0f, 80.0f), 30);  // full forward for half a second
  EXPECT_NEAR(player.position().z - start.z, 1.5f, 0.2f);
  EXPECT_NEAR(player.position().x - start.x, 0.0f, 0.05f);
  const Vec3 stopped = player.position();
  frames(30);
  EXPECT_NEAR(glm::distance(player.position(), stopped), 0.0f, 0.02f) << "letting go stops it";

  const Vec2 pad(0.72f * 1280.0f, 0.62f * 720.0f);
  drag(pad, pad + Vec2(120.0f, 0.0f), 1);  // 120 units to the right: 30 degrees
  EXPECT_NEAR(player.eulerAngles().y, 30.0f, 0.5f);

  // A full-screen panel keeps the drags from the controls beneath it.
  scene().findComponent<QuestManager>()->ClearedScreen->setActive(true);
  drag(pad, pad + Vec2(120.0f, 0.0f), 1);
  drag(stick, stick + Vec2(0.0f, 80.0f), 30);
  EXPECT_NEAR(player.eulerAngles().y, 30.0f, 0.5f);
  EXPECT_NEAR(glm::distance(player.position(), stopped), 0.0f, 0.02f);
}

// A raft piece a quest has built is deck to walk on; one not built yet is sea.
TEST_F(QuestContent, ThePlayerWalksOntoABuiltPieceAndFallsWhereNoneIsBuilt) {
  registerFixtureScenes(engine);
  for (int build : {0, -1}) {
    SCOPED_TRACE(build);
    PreferenceStore& store = *PreferenceStore::current();
    store.deleteAll();
    store.setInt(keys::kStart, 1);
    store.setInt(keys::kBuild, build);
    engine.loadScene(kQuestFixtureScene);
    frames(30);
    GameObject& player = *scene().findWithTag("Player");
    const FirstPersonController& controller = *player.get<FirstPersonController>();
    const Vec3 start = player.position();
    engine.input().queueKeyDown("D");  // to the right, where piece 0 joins the raft (x 2 to 6)
    frames(90);
    engine.input().queueKeyUp("D");
    frames(60);
    EXPECT_GT(player.position().x, 3.5f);
    EXPECT_EQ(controller.isSwimming(), build < 0);
    if (build >= 0) {
      EXPECT_NEAR(player.position().y, start.y, 0.05f) << "on the new piece's deck";
    }
  }
}

// The player as a player moves it: W held on the keyboard walks it off the
// raft's far edge into the sea, where the water immersion takes over; the
// on-screen stick pulled back swims it to the raft, where it climbs out.
TEST_F(QuestContent, ThePlayerWalksOffTheRaftIntoTheSeaAndClimbsBackOnThroughItsControls) {
  engine.registerScene(900, "raft at sea", [](Scene& s) {
    addRaft(s, {});  // the deck is 4 wide, from z -6 to 2, at height 0.3
    addFirstPersonPlayer(s, {});
    addSea(s, {});
    addWaterImmersion(s, {});
  });
  engine.loadScene(900);
  frames(30);
  GameObject& player = *scene().findWithTag("Player");
  FirstPersonController& controller = *player.get<FirstPersonController>();
  playerdamage& water = *scene().findComponent<playerdamage>();
  ASSERT_TRUE(controller.isGrounded());
  const float standing = player.position().y;
  EXPECT_FALSE(water.damage);

  engine.input().queueKeyDown("W");
  int frame = 0;
  while (!controller.isSwimming() && ++frame < 240) frames(1);
  engine.input().queueKeyUp("W");
  ASSERT_TRUE(controller.isSwimming()) << "still at " << player.position().z;
  EXPECT_GT(player.position().z, 2.0f);
  frames(60);
  EXPECT_TRUE(water.damage);
  EXPECT_TRUE(water.UnderwaterEffect->activeSelf());
  EXPECT_NEAR(player.position().y, -0.2f, 0.15f) << "afloat at the surface";

  const Vec2 stick(0.12f * 1280.0f, 0.2f * 720.0f);
  engine.input().setPointer(stick, true);
  frames(1);
  engine.input().setPointer(stick - Vec2(0.0f, 80.0f), true);  // pulled all the way back
  frame = 0;
  while (!(controller.isGrounded() && !controller.isClimbing()) && ++frame < 360) frames(1);
  engine.input().setPointer(stick - Vec2(0.0f, 80.0f), false);
  frames(30);
  EXPECT_TRUE(controller.isGrounded());
  EXPECT_NEAR(player.position().y, standing, 0.05f) << "standing on the deck again";
  EXPECT_LT(player.position().z, 2.0f);
  EXPECT_FALSE(controller.isSwimming());
  EXPECT_FALSE(water.damage);
  EXPECT_FALSE(water.UnderwaterEffect->activeSelf());
  EXPECT_TRUE(water.dropsonscreen->activeSelf()) << "just out of the water";
}

// A quest whose three counts are met says so: its panel and the hammer's
// controls pulse (their animators play), and stop once a count falls short;
// the build control is the same either way (it is bound to the build alone).
TEST_F(QuestContent, AMetQuestPulsesItsPanelAndTheHammer) {
  registerScenes(engine);
  engine.loadScene(1);
  frames(3);
  auto pulsing = [&](const char* name) {
    for (GameObject* o : scene().allObjects())
      if (o->name() == name) {
        const AnimationPlayer* a = o->get<AnimationPlayer>();
        return a && a->isActiveAndEnabled() && a->current() == "ready";
      }
    return false;
  };
  const char* cued[] = {"quest panel 0", "hammer button", "hammer control"};
  for (const char* name : cued) EXPECT_FALSE(pulsing(name)) << name;
  PreferenceStore& store = *engine.service<PreferenceStore>();
  store.setInt("plank", 5);
  store.setInt("bush", 5);
  store.setInt("metal", 3);
  frames(3);
  for (const char* name : {"quest panel 0", "hammer button"}) EXPECT_TRUE(pulsing(name)) << name;
  store.setInt("metal", 2);
  frames(3);
  for (const char* name : cued) EXPECT_FALSE(pulsing(name)) << name;
}

// At every stage of the raft (the base, then each quest's piece), every point
// the shark may bite from is seen and reached from some spot on the deck: a
// player standing there looks down at it by at most 40 degrees (with the
// view tilted 15 degrees down it is well inside the picture while they face
// it), over the deck and not through it, and a thrust from the eyes reaches
// it with room to spare.
TEST(SharkInView, EveryBitePointIsSeenAndReachedFromTheDeckAtEveryRaftSize) {
  const RaftParams raft;
  const QuestsParams quests;
  const SharkParams shark;
  const FirstPersonParams player;
  const float deckTop = raft.pieces[0].y + raft.pieceSize.y * 0.5f;
  const float eyesAboveDeck = player.position.y - deckTop + player.eyeHeight;
  const Vec3 half = raft.pieceSize * 0.5f;
  for (std::size_t stage = 0; stage <= quests.pieces.size(); ++stage) {
    std::vector<Vec3> deck = raft.pieces;
    for (std::size_t q = 0; q < stage; ++q) deck.push_back(quests.pieces[q]);
    const std::vector<Vec2>& bites = stage == 0 ? shark.bitePoints : shark.laterBitePoints;
    for (const Vec2& b : bites) {
      SCOPED_TRACE("stage " + std::to_string(stage) + ", bite point " + std::to_string(b.x) + ", " + std::to_string(b.y));
      const Vec3 bite(shark.centre.x + b.x, shark.biteDepth, shark.centre.z + b.y);
      bool seen = false;
      // Spots 0.25 apart over every piece, 0.3 in from its edges.
      for (const Vec3& piece : deck)
        for (float x = -half.x + 0.3f; x <= half.x - 0.3f + 1e-3f && !seen; x += 0.25f)
          for (float z = -half.z + 0.3f; z <= half.z - 0.3f + 1e-3f && !seen; z += 0.25f) {
            const Vec3 eyes(piece.x + x, deckTop + eyesAboveDeck, piece.z + z);
            const Vec3 to = bite - eyes;
            const float across = glm::length(Vec2(to.x, to.z));
            const float down = glm::degrees(std::atan2(-to.y, across));
            if (glm::length(to) > BiteAttackShark::kSpearReach - 0.25f || down > 40.0f) continue;
            // The line of sight stays above the deck wherever it crosses a piece:
            // it falls all the way, so its lowest point over a piece is where it leaves it.
            bool hidden = false;
            for (const Vec3& p : deck) {
              float t0 = 0.0f, t1 = 1.0f;
              for (int axis : {0, 2}) {
                const float from = eyes[axis] - p[axis], d = to[axis];
                if (std::abs(d) < 1e-6f) {
                  if (std::abs(from) >= half[axis]) t0 = 2.0f;
                  continue;
                }
                const float a = (-half[axis] - from) / d, c = (half[axis] - from) / d;
                t0 = std::max(t0, std::min(a, c));
                t1 = std::min(t1, std::max(a, c));
              }
              if (t0 < t1 && eyes.y + to.y * t1 < deckTop) hidden = true;
            }
            seen = !hidden;
          }
      EXPECT_TRUE(seen);
    }
  }
}

}  // namespace
}  // namespace tw::test
