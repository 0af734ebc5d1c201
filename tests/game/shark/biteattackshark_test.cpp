// The shark: the calm timer, the approach, the bite and its damage, the
// spear, the retreat, the spear hint and the choice of points.

#include "game/shark/biteattackshark.h"

#include "game/state/state_keys.h"
#include "game/survival/playerhealth.h"
#include "platform/addons/first_person_controller.h"
#include "platform/addons/path_follower.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/device/preference_store.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"
#include "support/scenes/fixture_scenes.h"
#include "support/scenes/shark_fixture_scene.h"

namespace tw::test {
namespace {

using namespace sharkfixture;
constexpr float kFrame = 1.0f / 60.0f;

class SharkTest : public EngineTest {
 protected:
  SharkTest() {
    store = &engine.add(std::make_unique<PreferenceStore>(":memory:"));
    registerFixtureScenes(engine);
    load();
  }
  void load(int scene = kSharkFixtureScene) {
    engine.loadScene(scene);
    frames(2);
  }
  BiteAttackShark& shark() { return *scene().findComponent<BiteAttackShark>(); }
  GameObject& sharkObject() { return shark().gameObject(); }
  Vec3 at() { return sharkObject().position(); }
  PathFollower& path() { return *sharkObject().get<PathFollower>(); }
  float distanceToPath() { return glm::distance(at(), path().pointAt(path().nearestDistance(at()))); }
  float health() { return scene().findComponent<PlayerHealth>()->currentHealth; }
  FieldValue field(const char* name) { return BiteAttackShark::classInfo().field(name)->read(&shark()); }
  bool flag(const char* name) { return field(name).truth; }
  GameObject* object(const char* name) {
    for (GameObject* o : scene().allObjects())
      if (o->name() == name) return o;
    return nullptr;
  }
  bool active(const char* name) { return object(name)->activeSelf(); }
  int sharkPlays(const char* clip) { return sharkObject().get<AnimationPlayer>()->playCount(clip); }

  // Put the shark at `from` and start an attack on the next frame.
  void attackFrom(const Vec3& from) {
    sharkObject().setPosition(from);
    BiteAttackShark::classInfo().field("timer")->write(&shark(), "180");
  }
  // Take the spear out, aim its tip from `from` at `target` and press the
  // spear control where it stands on the screen, if nothing covers it.
  void thrust(const Vec3& from, const Vec3& target) {
    button("spear tool").click();
    GameObject* tip = object("spear tip");
    tip->setPosition(from);
    tip->lookAt(target);
    const Vec2 screen(1280.0f, 720.0f);
    const Vec2 centre = object("spear control")->get<RectTransform>()->rectOn(screen).centre();
    Button* pressed = buttonAtPointer(scene(), screen, centre);
    EXPECT_EQ(pressed, &button("spear control")) << "the spear control is covered";
    if (pressed) pressed->click();
  }
  Button& button(const char* name) { return *object(name)->get<Button>(); }
  // Run frames until `done` holds, for at most 30 s of game time.
  template <class Done>
  bool until(Done done) {
    for (int i = 0; i < 30 * 60; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  PreferenceStore* store = nullptr;
};

TEST_F(SharkTest, TheFirstAttackComesAfter180SecondsOfGameTime) {
  EXPECT_EQ(sharkPlays("swim"), 1) << "it swims from the start";
  EXPECT_FALSE(active("blood overlay"));
  EXPECT_FALSE(active("spear entry"));
  engine.setTimeScale(0.0f);
  seconds(30.0);
  EXPECT_NEAR(field("timer").number, kFrame, 1e-4) << "paused time does not count";
  engine.setTimeScale(1.0f);
  seconds(179.9);
  EXPECT_FALSE(path().paused());
  EXPECT_LT(field("timer").number, 180.0);
  EXPECT_LT(distanceToPath(), 0.01f) << "still circling on its path";
  seconds(0.2);
  EXPECT_TRUE(path().paused());
}

TEST_F(SharkTest, ItSwimsAt8UnitsASecondToTheNearestBitePointAndBites) {
  attackFrom(Vec3(10, kDepth, 1));  // nearest to the east point (3, d, 0), 7.07 away
  frames(1);
  const Vec3 target = kFirstSet[1];
  EXPECT_EQ(field("tmin").str(), "active");
  EXPECT_NEAR(field("mindist").number, glm::distance(Vec3(10, kDepth, 1), target), 1e-3);
  // Every frame of the approach covers 8/60 units straight at the point, facing it.
  for (int i = 0; i < 40; ++i) {
    const Vec3 before = at();
    frames(1);
    EXPECT_NEAR(glm::distance(before, at()), 8.0f * kFrame, 1e-4);
    EXPECT_GT(glm::dot(glm::normalize(at() - before), glm::normalize(target - before)), 0.9999f);
    EXPECT_GT(glm::dot(sharkObject().forward(), glm::normalize(target - at())), 0.999f);
  }
  EXPECT_EQ(sharkPlays("bite"), 0);
  EXPECT_FLOAT_EQ(health(), 100.0f);
  // 7.07 units take 53 frames; the bite starts on the frame it comes within 0.5.
  ASSERT_TRUE(until([&] { return glm::distance(at(), target) < 0.5f; }));
  EXPECT_EQ(sharkPlays("bite"), 1);
  EXPECT_TRUE(active("blood overlay"));
  EXPECT_NEAR(health(), 100.0f - 0.02f, 1e-4);
  frames(99);
  EXPECT_NEAR(health(), 100.0f - 0.02f * 100, 1e-3) << "0.02 on every frame, whatever its length";
  // It faces the player while it bites.
  const Vec3 toPlayer = object("player")->position() - at();
  EXPECT_GT(glm::dot(sharkObject().forward(), glm::normalize(toPlayer)), 0.999f);
}

// Ties keep the earlier point: from midway between the two bite points,
// 20 from every away point, the shark picks the first of each list.
TEST_F(SharkTest, PointsAtTheSameDistanceGoToTheEarlierInTheList) {
  attackFrom(Vec3(0, kDepth, 0));
  frames(1);
  const auto chosen = [&](const char* f) {
    GameObject* point = BiteAttackShark::classInfo().field(f)->object(&shark());
    return point ? point->position() : Vec3(1e9f);
  };
  EXPECT_LT(glm::distance(chosen("tmin"), kFirstSet[0]), 1e-5f);
  EXPECT_LT(glm::distance(chosen("Awaymin"), kAway[0]), 1e-5f);
  EXPECT_LT(at().x, 0.0f) << "on its way west";
}

// Once there, the shark stays on the bite point for the whole bite.
TEST_F(SharkTest, WhileItBitesTheSharkRestsOnTheBitePoint) {
  attackFrom(Vec3(10, kDepth, 1));
  ASSERT_TRUE(until([&] { return sharkPlays("bite") > 0; }));
  frames(4);  // the last half unit at 8/60 a frame
  float drift = 0.0f;
  int biteFrames = 0;
  for (; biteFrames < 700 && !flag("away"); ++biteFrames) {
    drift = std::max(drift, glm::distance(at(), kFirstSet[1]));
    frames(1);
  }
  EXPECT_GT(biteFrames, 500);
  EXPECT_LT(drift, 1e-5f);
}

TEST_F(SharkTest, TheBiteEndsTenSecondsAfterItsFirstFrameAndTheSharkGoesBackToItsPath) {
  attackFrom(Vec3(-10, kDepth, -1));  // the west point, then the west away point
  ASSERT_TRUE(until([&] { return sharkPlays("bite") > 0; }));
  const double firstBite = Time::time();
  ASSERT_TRUE(until([&] { return flag("away"); }));
  EXPECT_NEAR(Time::time() - firstBite, 10.0, 1.5 * kFrame);
  EXPECT_FALSE(active("blood overlay"));
  const float bitten = 100.0f - health();
  EXPECT_NEAR(bitten, 0.02f * 600, 0.03f) << "a full bite at 60 frames per second costs 12";
  // The retreat: at 8 units/s to the away point nearest on any frame of the attack.
  const Vec3 before = at();
  log.clear();
  frames(1);
  EXPECT_NEAR(glm::distance(before, at()), 8.0f * kFrame, 1e-4);
  EXPECT_EQ(sharkObject().get<AnimationPlayer>()->current(), "swim");
  ASSERT_TRUE(until([&] { return log.contains("there"); }));
  // Within 0.5 when it arrived; the path follower, resumed, has since taken its first step back.
  EXPECT_LT(glm::distance(at(), kAway[0]), 0.5f + 3.0f * kFrame);
  EXPECT_EQ(log.count("there"), 1);
  EXPECT_NEAR(health(), 100.0f - bitten, 1e-4) << "no damage on the way out";
  EXPECT_FALSE(path().paused());
  EXPECT_TRUE(flag("spline"));
  EXPECT_FLOAT_EQ(field("timer").number, 0.0f);
  // Back to the path at the path's speed (8 units in under 3 s), and the
  // next attack 180 s after the return. The calm clears the flags that the
  // bite frames' own delayed calls set again for 10 s after the bite.
  seconds(10.0);
  EXPECT_LT(distanceToPath(), 0.01f);
  EXPECT_FALSE(flag("away"));
  EXPECT_FALSE(flag("spline"));
  seconds(169.0);
  EXPECT_FALSE(path().paused());
  seconds(1.1);
  EXPECT_TRUE(path().paused());
}

TEST_F(SharkTest, ASpearHitDuringTheBiteStopsTheDamageAtOnceAndSendsItAwayTwoSecondsLater) {
  attackFrom(Vec3(10, kDepth, 0));
  ASSERT_TRUE(until([&] { return sharkPlays("bite") > 0; }));
  frames(30);
  // From above the water, down through the sea's trigger volume onto the shark.
  thrust(Vec3(3, 1.5f, 0), at());
  EXPECT_EQ(object("spear")->get<AnimationPlayer>()->current(), "thrust");
  EXPECT_EQ(sharkObject().get<AnimationPlayer>()->current(), "gothit");
  EXPECT_TRUE(flag("ifsharkhit"));
  const float atHit = health();
  const int bites = sharkPlays("bite");
  frames(1);
  EXPECT_FLOAT_EQ(health(), atHit);
  EXPECT_EQ(sharkPlays("bite"), bites);
  seconds(1.95);
  EXPECT_FALSE(flag("away")) << "held, facing the player";
  EXPECT_FLOAT_EQ(health(), atHit);
  seconds(0.1);
  EXPECT_TRUE(flag("away"));
  EXPECT_FALSE(flag("ifsharkhit"));
  EXPECT_FALSE(active("blood overlay"));
}

// The spear tip is the player's view: at the deck's east edge the player
// turns to the shark biting there and looks down at it; looking level, or
// down from the middle of the raft (the deck is in the way), the thrust misses.
TEST_F(SharkTest, FromTheDeckTheThrustGoesWhereThePlayerLooks) {
  struct Case {
    float x, pitch;  // where the player stands, how far down it looks
    bool hit;
  };
  // The shark bites 3.5 east and at -0.6; the eyes are 1.9 up.
  const Case cases[] = {{1.5f, 52.0f, true}, {1.5f, 0.0f, false}, {0.0f, 40.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from x " << c.x << " looking " << c.pitch << " degrees down");
    load();
    object("player")->setPosition(Vec3(c.x, 1.3f, 0.0f));
    attackFrom(Vec3(10, kDepth, 0));
    ASSERT_TRUE(until([&] { return sharkPlays("bite") > 0; }));
    object("player")->get<FirstPersonController>()->look(90.0f, c.pitch);
    button("spear tool").click();
    button("spear control").click();
    EXPECT_EQ(flag("ifsharkhit"), c.hit);
  }
}

TEST_F(SharkTest, AHitDuringTheApproachGivesAHeldSharkThatNeverBites) {
  attackFrom(Vec3(4.2f, kDepth, 0));  // 1.2 from the east point: there in 0.15 s
  frames(1);
  thrust(Vec3(4.2f, 1.5f, 0), at());
  ASSERT_TRUE(flag("ifsharkhit"));
  seconds(1.9);
  EXPECT_LT(glm::distance(at(), kFirstSet[1]), 0.5f) << "it arrived";
  EXPECT_EQ(sharkPlays("bite"), 0);
  EXPECT_FLOAT_EQ(health(), 100.0f);
  EXPECT_FALSE(active("blood overlay"));
  const Vec3 toPlayer = object("player")->position() - at();
  EXPECT_GT(glm::dot(sharkObject().forward(), glm::normalize(toPlayer)), 0.999f);
  seconds(0.2);
  EXPECT_TRUE(flag("away"));
  seconds(1.0);
  EXPECT_GT(glm::distance(at(), kFirstSet[1]), 5.0f) << "retreating without a bite";
  EXPECT_EQ(sharkPlays("bite"), 0);
}

TEST_F(SharkTest, APausedGameTakesNoBitesAndTheBiteWaitsForTimeToRunAgain) {
  attackFrom(Vec3(10, kDepth, 0));
  ASSERT_TRUE(until([&] { return sharkPlays("bite") > 0; }));
  frames(59);
  const float before = health();
  engine.setTimeScale(0.0f);
  frames(600);
  EXPECT_FLOAT_EQ(health(), before);
  EXPECT_TRUE(active("blood overlay"));
  EXPECT_FALSE(flag("away")) << "the 10 s are game time";
  engine.setTimeScale(1.0f);
  frames(60);
  EXPECT_NEAR(health(), before - 0.02f * 60, 1e-3);
  // 2 s of game time have passed since the first bite frame: 8 to go.
  seconds(7.95);
  EXPECT_FALSE(flag("away"));
  seconds(0.1);
  EXPECT_TRUE(flag("away"));
}

TEST_F(SharkTest, AThrustThatMissesOrHitsSomethingElseChangesNothingButTheSpearClip) {
  struct Case {
    const char* what;
    Vec3 from;
    bool aimAtShark;
    bool hit;
  };
  const Case cases[] = {
      {"down through the sea's trigger volume", {8, 1.0f, 0}, true, true},
      {"from beside it, in the water", {8, kDepth, -3.0f}, true, true},
      {"aimed away from it", {8, 1.0f, 0}, false, false},
      {"out of reach: 4.25 units to its side", {8, kDepth, -5.5f}, true, false},
      {"through the raft", {8, kDepth, -3.0f}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    sharkObject().setPosition(Vec3(8, kDepth, 0));
    path().pause(0.0f);
    if (std::string_view(c.what) == "through the raft") {
      GameObject& piece = scene().create("raft piece", "Raft");
      piece.setPosition(Vec3(8, kDepth, -1.5f));
      piece.setLocalScale(Vec3(2, 2, 0.5f));
      piece.add<Collider>();
    }
    thrust(c.from, c.aimAtShark ? at() : Vec3(c.from.x, c.from.y + 5.0f, c.from.z));
    EXPECT_EQ(object("spear")->get<AnimationPlayer>()->playCount("thrust"), 1);
    EXPECT_EQ(flag("ifsharkhit"), c.hit);
    EXPECT_EQ(sharkPlays("gothit"), c.hit ? 1 : 0);
    EXPECT_EQ(shark().isInvoking("Awayfromraft"), c.hit);
  }
}

TEST_F(SharkTest, TheSpearHintShowsAtTheFirstBiteOfASavedGameOnly) {
  attackFrom(Vec3(10, kDepth, 0));
  ASSERT_TRUE(until([&] { return sharkPlays("bite") > 0; }));
  EXPECT_EQ(store->getInt(keys::kSpeart), 1);
  EXPECT_TRUE(active("spear hint"));
  EXPECT_TRUE(active("spear entry"));
  EXPECT_FALSE(active("other entries"));
  EXPECT_TRUE(object("inventory button")->get<AnimationPlayer>()->enabled());
  frames(1);
  EXPECT_FALSE(object("inventory button")->get<AnimationPlayer>()->enabled()) << "switched off again from the next frame";

  // A later scene of the same game: the hint objects are left alone.
  load();
  EXPECT_FALSE(active("spear entry"));
  attackFrom(Vec3(10, kDepth, 0));
  ASSERT_TRUE(until([&] { return sharkPlays("bite") > 0; }));
  frames(10);
  EXPECT_FALSE(active("spear hint"));
  EXPECT_FALSE(active("spear entry"));
  EXPECT_TRUE(active("other entries"));
  EXPECT_FALSE(object("inventory button")->get<AnimationPlayer>()->enabled());
}

TEST_F(SharkTest, EveryAttackChoosesItsPointsFromTheSetOfTheMoment) {
  struct Attack {
    const char* what;
    int quests;
    Vec3 from;
    Vec3 bite;
    Vec3 away;
  };
  // One scene, three attacks: a later one from elsewhere, or with "Quests" no
  // longer 0, picks other points than the first.
  const Attack attacks[] = {
      {"first, from the east", 0, {10, kDepth, 1}, kFirstSet[1], kAway[1]},
      {"second, from the west", 0, {-10, kDepth, 1}, kFirstSet[0], kAway[0]},
      {"third, after a quest, from the south", 1, {1, kDepth, -10}, kLaterSet[1], kAway[3]},
  };
  for (const Attack& a : attacks) {
    SCOPED_TRACE(a.what);
    store->setInt(keys::kQuests, a.quests);
    attackFrom(a.from);
    ASSERT_TRUE(until([&] { return sharkPlays("bite") > 0 && flag("away"); }));
    EXPECT_LT(glm::distance(at(), a.bite), 0.5f);
    log.clear();
    ASSERT_TRUE(until([&] { return log.contains("there"); }));
    EXPECT_LT(glm::distance(at(), a.away), 0.5f + 3.0f * kFrame);
    seconds(10.0);  // past the bite frames' own delayed calls, as the calm always is
  }
}

TEST_F(SharkTest, ASetWithoutPointsRefusesTheScene) {
  struct Case {
    const char* field;
    std::vector<Vec2> SharkParams::*set;
  };
  const Case cases[] = {
      {"BiteAttackPoints", &SharkParams::bitePoints},
      {"BiteAttackPointsfornextquests", &SharkParams::laterBitePoints},
      {"AwayPoints", &SharkParams::awayPoints},
  };
  int index = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    SharkParams params = sharkFixtureParams();
    (params.*c.set).clear();
    engine.registerScene(++index, "pointless-shark", [params](Scene& s) { buildSharkFixture(s, params); });
    log.clear();
    load(index);
    EXPECT_TRUE(scene().refused());
    int errors = 0;
    for (const LogLine& l : log.lines()) {
      if (l.level != LogLevel::Error) continue;
      ++errors;
      EXPECT_NE(l.text.find("\"shark\""), std::string::npos) << l.text;
      EXPECT_NE(l.text.find(c.field), std::string::npos) << l.text;
    }
    EXPECT_EQ(errors, 1);
    frames(5);
    EXPECT_FLOAT_EQ(field("timer").number, 0.0f) << "no frame runs on a refused scene";
  }
}

}  // namespace
}  // namespace tw::test
