// What a spear thrust shows on the shark fixture: a hit bursts a splash at
// the shark with its sound, thuds and makes the body flinch while the shark
// stays where the game keeps it; a miss sounds its own note, with a splash
// where the spear's point meets the water if it reaches it.

#include "game/presentation/thrustoutcome.h"

#include "game/presentation/recoil.h"
#include "game/shark/biteattackshark.h"
#include "platform/addons/path_follower.h"
#include "platform/core/game_object.h"
#include "platform/device/preference_store.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"
#include "platform/ui/button.h"
#include "presentation_test_support.h"
#include "support/engine_fixture.h"
#include "support/scenes/fixture_scenes.h"
#include "support/scenes/shark_fixture_scene.h"

namespace tw::test {
namespace {

using namespace sharkfixture;
const Vec3 kSharkAt(8.0f, kDepth, 0.0f);

class ThrustOutcomeTest : public EngineTest {
 protected:
  ThrustOutcomeTest() {
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
    registerFixtureScenes(engine);
  }
  void load() {
    engine.loadScene(kSharkFixtureScene);
    frames(2);
    // Held still beside the raft, out of an attack.
    shark().setPosition(kSharkAt);
    shark().get<PathFollower>()->pause(0.0f);
  }
  GameObject& shark() { return scene().findComponent<BiteAttackShark>()->gameObject(); }
  GameObject& object(const char* name) {
    for (GameObject* o : scene().allObjects())
      if (o->name() == name) return *o;
    ADD_FAILURE() << "no " << name;
    return shark();
  }
  int plays(const char* effect) { return object(effect).get<ParticleSystem>()->playCount(); }
  int sounds(const char* object_, const char* clip) { return object(object_).get<AudioSource>()->playCount(clip); }
  // The spear out, its point at `from` aimed at `target`, the spear control pressed.
  void thrust(const Vec3& from, const Vec3& target) {
    object("spear tool").get<Button>()->click();
    GameObject& tip = object("spear tip");
    tip.setPosition(from);
    tip.lookAt(target);
    object("spear control").get<Button>()->click();
    frames(1);
  }
};

TEST_F(ThrustOutcomeTest, AHitSplashesAndThudsAtTheSharkAndAMissHasItsOwnCue) {
  struct Case {
    const char* what;
    Vec3 from, target;
    bool hit;
    bool missSplash;  // the point meets the water within reach
  };
  const Case cases[] = {
      {"a hit from above", {8, 1.0f, 0}, kSharkAt, true, false},
      {"a miss into the water beside it", {8, 1.0f, 0}, {8, -0.2f, 2.5f}, false, true},
      {"a miss into the air", {8, 1.0f, 0}, {8, 6.0f, 1.0f}, false, false},
      {"a miss at water out of reach", {8, 1.0f, 0}, {8, -0.2f, 6.0f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    thrust(c.from, c.target);
    const ThrustOutcome& outcome = *shark().get<ThrustOutcome>();
    EXPECT_EQ(outcome.hits(), c.hit ? 1 : 0);
    EXPECT_EQ(outcome.misses(), c.hit ? 0 : 1);
    EXPECT_EQ(plays("spear hit splash"), c.hit ? 1 : 0);
    EXPECT_EQ(sounds("spear hit splash", "spear hit splash"), c.hit ? 1 : 0);
    EXPECT_EQ(sounds("shark", "shark hit thud"), c.hit ? 1 : 0);
    EXPECT_EQ(object("shark body").get<Recoil>()->recoiling(), c.hit);
    EXPECT_EQ(sounds("spear miss splash", "spear miss"), c.hit ? 0 : 1);
    EXPECT_EQ(plays("spear miss splash"), c.missSplash ? 1 : 0);
    if (c.hit) {
      const Vec3 splash = object("spear hit splash").position();
      expectNear(splash, Vec3(kSharkAt.x, -0.2f, kSharkAt.z));  // on the water above the shark
    }
    if (c.missSplash) expectNear(object("spear miss splash").position(), Vec3(8, -0.2f, 2.5f));
  }
}

TEST_F(ThrustOutcomeTest, TheBodyFlinchesAndComesBackWhileTheSharkStaysWhereTheGameHasIt) {
  load();
  GameObject& body = object("shark body");
  const Vec3 at = shark().position();
  thrust({8, 1.0f, 0}, kSharkAt);
  seconds(0.1);
  const float back = glm::dot(shark().position() - body.position(), shark().forward());
  EXPECT_GT(back, 0.3f) << "pushed back from where it faces";
  expectNear(shark().position(), at);
  seconds(0.6);
  EXPECT_FALSE(body.get<Recoil>()->recoiling());
  expectNear(body.position(), shark().position());
  expectNear(shark().position(), at);
}

TEST_F(ThrustOutcomeTest, ThrustsInTheSameFrameAreEachShown) {
  load();
  object("spear tool").get<Button>()->click();
  GameObject& tip = object("spear tip");
  tip.setPosition({8, 1.0f, 0});
  tip.lookAt(kSharkAt);
  Button& control = *object("spear control").get<Button>();
  control.click();
  tip.lookAt({8, 6.0f, 1.0f});
  control.click();
  frames(1);
  const ThrustOutcome& outcome = *shark().get<ThrustOutcome>();
  EXPECT_EQ(outcome.hits(), 1);
  EXPECT_EQ(outcome.misses(), 1);
}

}  // namespace
}  // namespace tw::test
