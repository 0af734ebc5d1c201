// The shark: the calm timer, the approach, the bite and its damage, the
// spear, the retreat, the spear hint and the choice of points.

#include "game/shark/biteattackshark.h"

#include "game/state/state_keys.h"
#include "game/survival/playerhealth.h"
#include "platform/addons/path_follower.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/device/preference_store.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

constexpr int kSharkScene = 510;
constexpr float kDepth = -0.6f;  // the shark swims below the surface at -0.2
constexpr float kFrame = 1.0f / 60.0f;
// Bite points near the raft's edges: the first set west and east, the later set north and south.
const Vec3 kFirstSet[] = {{-3, kDepth, 0}, {3, kDepth, 0}};
const Vec3 kLaterSet[] = {{0, kDepth, 3}, {0, kDepth, -3}};
const Vec3 kAway[] = {{-20, kDepth, 0}, {20, kDepth, 0}, {0, kDepth, 20}, {0, kDepth, -20}};

// What the refusal tests leave out.
struct SharkSceneOptions {
  bool firstSet = true, laterSet = true, away = true, missingPoint = false;
};
SharkSceneOptions sceneOptions;

std::vector<ObjectRef> points(Scene& scene, const char* name, const Vec3* at, std::size_t n) {
  std::vector<ObjectRef> out;
  for (std::size_t i = 0; i < n; ++i) {
    GameObject& p = scene.create(std::string(name) + " " + std::to_string(i));
    p.setPosition(at[i]);
    out.push_back(&p);
  }
  return out;
}

// The raft at the origin, the sea's trigger volume, the player on the raft
// with the spear, the HUD's hint objects, and the shark on a loop of radius 12.
void buildSharkScene(Scene& scene) {
  const SharkSceneOptions& o = sceneOptions;
  GameObject& sea = scene.create("sea", "water");
  sea.setPosition(Vec3(0, -10.2f, 0));
  sea.setLocalScale(Vec3(100, 20, 100));
  sea.add<Collider>([](Collider& c) { c.isTrigger = true; });
  GameObject& raft = scene.create("raft piece", "Raft");
  raft.setPosition(Vec3(0, 0.1f, 0));
  raft.setLocalScale(Vec3(4, 0.4f, 4));
  raft.add<Collider>();
  GameObject& player = scene.create("player", "Player");
  player.setPosition(Vec3(0, 1.3f, 0));
  player.add<PlayerHealth>();
  GameObject& spear = player.addChild("spear");
  spear.add<AnimationPlayer>();
  GameObject& tip = scene.create("spear tip");
  GameObject& blood = scene.create("blood");
  GameObject& tutorial = scene.create("spear hint");
  tutorial.setActive(false);
  GameObject& button = scene.create("inventory button");
  button.add<AnimationPlayer>().setEnabled(false);
  GameObject& spearEntry = scene.create("spear entry");
  GameObject& others = scene.create("other entries");

  GameObject& shark = scene.create("shark", "Shark");
  shark.setPosition(Vec3(12, kDepth, 0));
  shark.add<Rigidbody>([](Rigidbody& b) { b.isKinematic = true; });
  shark.add<Collider>([](Collider& c) { c.size = Vec3(1.0f, 0.8f, 2.5f); });
  shark.add<AnimationPlayer>();
  shark.add<BiteAttackShark>([&](BiteAttackShark& s) {
    if (o.firstSet) s.BiteAttackPoints = points(scene, "bite", kFirstSet, 2);
    if (o.laterSet) s.BiteAttackPointsfornextquests = points(scene, "later bite", kLaterSet, 2);
    if (o.away) s.AwayPoints = points(scene, "away", kAway, 4);
    if (o.missingPoint) s.AwayPoints.push_back(ObjectRef());
    s.Player = &player;
    s.BiteAttack = "bite";
    s.swim = "swim";
    s.GotHitShark = "hit";
    s.BloodImage = &blood;
    s.Spear = &spear;
    s.SpearAnim = "thrust";
    s.RayStartObject = &tip;
    s.Spearcrafttutorial = &tutorial;
    s.Animofinventorybtn = &button;
    s.SpearActiveininventory = &spearEntry;
    s.elseallInventory = {&others};
  });
  // After the shark's behaviour, so that an attack's pause holds from its first frame.
  shark.add<PathFollower>([](PathFollower& f) {
    f.points = {{12, kDepth, 0}, {0, kDepth, 12}, {-12, kDepth, 0}, {0, kDepth, -12}};
    f.speed = 3.0f;
  });
}

class SharkTest : public EngineTest {
 protected:
  SharkTest() {
    sceneOptions = {};
    store = &engine.add(std::make_unique<PreferenceStore>(":memory:"));
    engine.registerScene(kSharkScene, "bite-fixture", buildSharkScene);
    load();
  }
  void load() {
    engine.loadScene(kSharkScene);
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
  // Aim the spear tip from `from` at `target` and thrust.
  void thrust(const Vec3& from, const Vec3& target) {
    GameObject* tip = object("spear tip");
    tip->setPosition(from);
    tip->lookAt(target);
    shark().attackOnShark();
  }

  PreferenceStore* store = nullptr;
};

TEST_F(SharkTest, TheFirstAttackComesAfter180SecondsOfGameTime) {
  EXPECT_EQ(sharkPlays("swim"), 1) << "it swims from the start";
  EXPECT_FALSE(active("blood"));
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
  while (glm::distance(at(), target) >= 0.5f) frames(1);
  EXPECT_EQ(sharkPlays("bite"), 1);
  EXPECT_TRUE(active("blood"));
  EXPECT_NEAR(health(), 100.0f - 0.02f, 1e-4);
  frames(99);
  EXPECT_NEAR(health(), 100.0f - 0.02f * 100, 1e-3) << "0.02 on every frame, whatever its length";
  // It faces the player while it bites.
  const Vec3 toPlayer = object("player")->position() - at();
  EXPECT_GT(glm::dot(sharkObject().forward(), glm::normalize(toPlayer)), 0.999f);
}

TEST_F(SharkTest, TheBiteEndsTenSecondsAfterItsFirstFrameAndTheSharkGoesBackToItsPath) {
  attackFrom(Vec3(-10, kDepth, -1));  // the west point, then the west away point
  while (sharkPlays("bite") == 0) frames(1);
  const double firstBite = Time::time();
  while (!flag("away")) frames(1);
  EXPECT_NEAR(Time::time() - firstBite, 10.0, 1.5 * kFrame);
  EXPECT_FALSE(active("blood"));
  const float bitten = 100.0f - health();
  EXPECT_NEAR(bitten, 0.02f * 600, 0.03f) << "a full bite at 60 frames per second costs 12";
  // The retreat: at 8 units/s to the away point nearest on any frame of the attack.
  const Vec3 before = at();
  log.clear();
  frames(1);
  EXPECT_NEAR(glm::distance(before, at()), 8.0f * kFrame, 1e-4);
  EXPECT_EQ(sharkObject().get<AnimationPlayer>()->current(), "swim");
  while (!log.contains("there")) frames(1);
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
  while (sharkPlays("bite") == 0) frames(1);
  frames(30);
  // From above the water, down through the sea's trigger volume onto the shark.
  thrust(Vec3(3, 1.5f, 0), at());
  EXPECT_EQ(object("spear")->get<AnimationPlayer>()->current(), "thrust");
  EXPECT_EQ(sharkObject().get<AnimationPlayer>()->current(), "hit");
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
  EXPECT_FALSE(active("blood"));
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
  EXPECT_FALSE(active("blood"));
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
  while (sharkPlays("bite") == 0) frames(1);
  frames(59);
  const float before = health();
  engine.setTimeScale(0.0f);
  frames(600);
  EXPECT_FLOAT_EQ(health(), before);
  EXPECT_TRUE(active("blood"));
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
    EXPECT_EQ(sharkPlays("hit"), c.hit ? 1 : 0);
    EXPECT_EQ(shark().isInvoking("Awayfromraft"), c.hit);
  }
}

TEST_F(SharkTest, TheSpearHintShowsAtTheFirstBiteOfASavedGameOnly) {
  attackFrom(Vec3(10, kDepth, 0));
  while (sharkPlays("bite") == 0) frames(1);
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
  while (sharkPlays("bite") == 0) frames(1);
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
    while (sharkPlays("bite") == 0 || !flag("away")) frames(1);
    EXPECT_LT(glm::distance(at(), a.bite), 0.5f);
    log.clear();
    while (!log.contains("there")) frames(1);
    EXPECT_LT(glm::distance(at(), a.away), 0.5f + 3.0f * kFrame);
    seconds(10.0);  // past the bite frames' own delayed calls, as the calm always is
  }
}

}  // namespace
}  // namespace tw::test
