// The hook's flight: passing through debris on the way out, catching it on
// the way back, the tally at the rest pose, the splash and the line.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "game/hook/positionget.h"
#include "hook_test_support.h"
#include "platform/media/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"

namespace tw::test {
namespace {

class HookFlightTest : public HookSceneTest {
 protected:
  // Every label's text, by resource key.
  std::map<std::string, std::string> labelTexts() {
    std::map<std::string, std::string> out;
    for (const FieldInfo& f : HookFixtureLabels::classInfo().fields()) out[f.name] = f.read(&labels()).str();
    return out;
  }
  int splashes() { return static_cast<int>(scene().findComponents<ParticleSystem>().size()); }
};

TEST_F(HookFlightTest, ACatchOfThreeBarrelsAndOneCrateIsTalliedAtTheRaft) {
  store->setInt("barrels", 4);
  throwAfterFrames(30);
  runUntilReturning();
  for (int i = 0; i < 3; ++i) debrisAtHook("barrel", Vec3(0.1f * i, 0.0f, 0.0f));
  debrisAtHook("crates");
  auto before = labelTexts();
  runUntilHookGone();

  EXPECT_EQ(store->getInt("barrels"), 7);
  EXPECT_EQ(store->getInt("crates"), 1);
  EXPECT_EQ(store->size(), 2u);
  auto after = labelTexts();
  EXPECT_EQ(after["barrels"], "Barrel+3");
  EXPECT_EQ(after["crates"], "Crate +1");
  after.erase("barrels");
  after.erase("crates");
  before.erase("barrels");
  before.erase("crates");
  EXPECT_EQ(after, before);
  EXPECT_EQ(labels().barrels->gameObject().get<AnimationPlayer>()->playCount("textanim"), 1);
  EXPECT_EQ(labels().crates->gameObject().get<AnimationPlayer>()->playCount("textanim"), 1);
  EXPECT_EQ(labels().cloth->gameObject().get<AnimationPlayer>()->playCount("textanim"), 0);
  EXPECT_EQ(scene().countWithTag("barrel"), 0u);  // destroyed with the hook
  EXPECT_FALSE(InstantiateHook::Fire);
  EXPECT_TRUE(InstantiateHook::findoff);
}

TEST_F(HookFlightTest, AHookThatCatchesNothingStillCompletes) {
  const auto before = labelTexts();
  throwAfterFrames(30);
  runUntilHookGone();
  EXPECT_EQ(store->size(), 0u);
  EXPECT_EQ(labelTexts(), before);
  EXPECT_FALSE(InstantiateHook::Fire);
  EXPECT_TRUE(InstantiateHook::findoff);
}

TEST_F(HookFlightTest, ARopeIsCarriedBackAndCountsNothing) {
  // Ropes are never passed through, so one is caught on the way out as well.
  for (const bool returning : {false, true}) {
    SCOPED_TRACE(returning ? "on the way back" : "on the way out");
    loadFixture();
    throwAfterFrames(30);
    if (returning) runUntilReturning();
    else frames(20);
    ObjectRef rope = debrisAtHook("Rope").ref();
    frames(3);
    ASSERT_TRUE(rope);
    EXPECT_EQ(rope->parent(), &hook()->gameObject());
    EXPECT_TRUE(rope->get<positionget>()->enabled());
    EXPECT_EQ(field(*hook(), "getback").truth, returning);
    runUntilHookGone();
    EXPECT_FALSE(rope);
    EXPECT_EQ(store->size(), 0u);
  }
}

TEST_F(HookFlightTest, EveryKindIsCountedAndTalliedUnderItsOwnNames) {
  struct Case {
    const char* tag;
    const char* key;
    const char* counter;
    const char* caught;
    const char* label;
  };
  const Case cases[] = {
      {"Leaves", "leaves", "countleave", "grassobject", "Leaves+2"},
      {"plank", "plank", "countplank", "woodobject", "Wooden Plank+2"},
      {"barrel", "barrels", "countbarrel", "barrelobject", "Barrel+2"},
      {"metal", "metal", "countmetal", "stoneobject", "metal+2"},
      {"cloth", "cloth", "countcloth", "clothobject", "Cloth+2"},
      {"bottle", "bottle", "countwater", "bottleobject", "WaterBottle+2"},
      {"oil", "oil", "countoil", "oilobject", "Oil Can+2"},
      {"medikit", "medic", "countmedic", "medicobject", "medic kit+2"},
      {"crates", "crates", "countcrate", "cratesobject", "Crate +2"},
      {"Fish", "food", "countfood", "fishobject", "Food +2"},
      {"bush", "bush", "countbush", "bushesobject", "Bush+2"},
  };
  // A different stock of each kind, so that a catch added to the wrong key shows.
  for (std::size_t i = 0; i < std::size(cases); ++i) store->setInt(cases[i].key, 10 * static_cast<int>(i + 1));
  throwAfterFrames(30);
  runUntilReturning();
  ASSERT_TRUE(field(*hook(), "fire").truth);
  // Far out, so that the return leaves time to catch two of every kind, one kind per frame.
  GameObject& self = hook()->gameObject();
  self.setPosition(restPose() + Vec3(0.0f, -1.0f, 20.0f));
  self.get<Rigidbody>()->setVelocity(Vec3(0.0f));
  for (const Case& c : cases) {
    debrisAtHook(c.tag);
    debrisAtHook(c.tag, Vec3(0.1f, 0.0f, 0.0f));
    frames(1);
  }
  frames(2);
  ASSERT_NE(hook(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(field(*hook(), c.counter).number, 2);
    EXPECT_TRUE(field(*hook(), c.caught).truth);
  }
  runUntilHookGone();
  auto texts = labelTexts();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].tag);
    EXPECT_EQ(store->getInt(cases[i].key), 10 * static_cast<int>(i + 1) + 2);
    EXPECT_EQ(texts[cases[i].key], cases[i].label);
  }
  EXPECT_EQ(store->size(), std::size(cases));
}

TEST_F(HookFlightTest, DebrisIsPassedThroughOnTheWayOutAndCaughtOnceOnTheWayBack) {
  throwAfterFrames(30);
  frames(20);
  GameObject& barrel = debrisAtHook("barrel");
  // Keep the barrel on the hook for the rest of the way out.
  while (!field(*hook(), "getback").truth) {
    barrel.setPosition(hook()->gameObject().position());
    frames(1);
  }
  EXPECT_EQ(barrel.parent(), nullptr);
  EXPECT_FALSE(barrel.get<Collider>()->isTrigger);
  EXPECT_EQ(field(*hook(), "countbarrel").number, 0);

  barrel.setPosition(hook()->gameObject().position());
  frames(3);
  EXPECT_EQ(barrel.parent(), &hook()->gameObject());
  EXPECT_TRUE(barrel.get<Collider>()->isTrigger);
  EXPECT_EQ(barrel.get<Rigidbody>()->constraints, Collideandgetobjectback::kCaughtLocks);
  frames(20);
  EXPECT_EQ(field(*hook(), "countbarrel").number, 1);
  runUntilHookGone();
  EXPECT_EQ(store->getInt("barrels"), 1);
}

TEST_F(HookFlightTest, TheReturnEasesInAndSpeedsUpWithinSevenUnits) {
  throwAfterFrames(30);
  runUntilReturning();
  Collideandgetobjectback& h = *hook();
  GameObject& self = h.gameObject();
  self.setPosition(restPose() + Vec3(0.0f, -1.0f, 20.0f));
  self.get<Rigidbody>()->setVelocity(Vec3(0.0f));
  float d = glm::distance(self.position(), restPose());
  while (d >= Collideandgetobjectback::kNearDistance) {
    EXPECT_FLOAT_EQ(h.Speedofhookback, 2.0f) << "at " << d;
    frames(1);
    const float next = glm::distance(self.position(), restPose());
    EXPECT_LT(next, d);
    d = next;
  }
  frames(1);
  EXPECT_FLOAT_EQ(h.Speedofhookback, 5.0f);
}

// A hook put straight into its return, never having touched the water.
class DryHookTest : public HookSceneTest {
 protected:
  Collideandgetobjectback& dryReturningHook(const Vec3& offset) {
    GameObject& h = scene().instantiate(hookTemplate(), restPose() + offset, identityRotation());
    frames(1);
    h.get<Collideandgetobjectback>()->callMethod("getbackon");
    return *h.get<Collideandgetobjectback>();
  }
};

TEST_F(DryHookTest, ALongFrameAtSpeedFivePutsTheHookExactlyOnTheRestPose) {
  Collideandgetobjectback& h = dryReturningHook(Vec3(0.0f, 0.0f, 3.0f));
  engine.frame(0.2);
  ASSERT_EQ(hook(), &h);  // dry: not completed in that frame
  EXPECT_EQ(h.gameObject().position(), restPose());
  EXPECT_FALSE(field(h, "fire").truth);
}

TEST_F(DryHookTest, ADryHookRestingAtTheRaftCompletesAfterASecond) {
  dryReturningHook(Vec3(0.0f, 0.0f, 3.0f));
  InstantiateHook::Fire = true;
  frames(30);
  EXPECT_NE(hook(), nullptr);
  seconds(1.0);
  EXPECT_EQ(hook(), nullptr);
  EXPECT_FALSE(InstantiateHook::Fire);
  EXPECT_TRUE(InstantiateHook::findoff);
}

TEST_F(DryHookTest, TheTallyStopsAtTheTopOfTheStoredRange) {
  store->setInt("barrels", std::numeric_limits<std::int32_t>::max() - 1);
  Collideandgetobjectback& h = dryReturningHook(Vec3(0.0f, 0.0f, 3.0f));
  for (int i = 0; i < 3; ++i) debrisAtHook("barrel", Vec3(0.1f * i, 0.0f, 0.0f));
  frames(3);
  EXPECT_EQ(field(h, "countbarrel").number, 3);
  runUntilHookGone();
  EXPECT_EQ(store->getInt("barrels"), std::numeric_limits<std::int32_t>::max());
}

TEST_F(HookFlightTest, EachWaterEntryMakesOneSplashThatGoesTwoSecondsLater) {
  throwAfterFrames(30);
  while (!field(*hook(), "fire").truth) frames(1);
  EXPECT_EQ(splashes(), 1);
  EXPECT_EQ(hook()->gameObject().get<Rigidbody>()->constraints, Collideandgetobjectback::kWetLocks);
  // Out of the water and back in.
  GameObject& self = hook()->gameObject();
  const Vec3 wet = self.position();
  self.setPosition(Vec3(30.0f, 5.0f, 0.0f));
  frames(2);
  self.setPosition(wet);
  frames(2);
  EXPECT_EQ(splashes(), 2);
  seconds(2.1);
  EXPECT_EQ(splashes(), 0);
}

TEST_F(HookFlightTest, TheLineRunsFromTheRodTipToTheHook) {
  throwAfterFrames(30);
  frames(40);
  const LineRenderer& line = *hook()->line;
  EXPECT_EQ(line.position(0), scene().findWithTag("startpoint")->position());
  // Still flying out: nothing moves the hook after its frame tick sets the line.
  EXPECT_NEAR(glm::distance(line.position(1), hook()->gameObject().position()), 0.0f, 1e-4);
}

// Frame step 2: every raft piece and the player are excluded from the hook's
// collisions on every frame of the flight, out and back.
TEST_F(HookFlightTest, TheHookPassesThroughEveryRaftPieceAndThePlayerAllFlight) {
  std::vector<std::pair<std::string, const Collider*>> excluded;
  for (GameObject* piece : scene().findAllWithTag("Raft")) excluded.emplace_back("raft piece", piece->get<Collider>());
  excluded.emplace_back("player", scene().findWithTag("Player")->get<Collider>());
  ASSERT_EQ(excluded.size(), 3u);
  throwAfterFrames(30);
  int out = 0, back = 0;
  for (int frame = 1; frame < 1200; ++frame) {
    frames(1);  // the first from the hook's creation step on
    if (!hook()) break;
    const Collider& own = *hook()->gameObject().get<Collider>();
    for (const auto& [what, other] : excluded) ASSERT_TRUE(own.ignoresCollisionWith(*other)) << what << ", frame " << frame;
    ++(field(*hook(), "getback").truth ? back : out);
  }
  EXPECT_GT(out, 60);
  EXPECT_GT(back, 10);
  EXPECT_EQ(hook(), nullptr);
}

// The hold runs before the piece's own drift in the frame, so the piece may sit
// one frame's drift (0.2 units/s) behind the item point, never more.
TEST_F(HookFlightTest, ACaughtPieceIsHeldAtTheItemPointOnEveryFrameOfTheReturn) {
  throwAfterFrames(30);
  runUntilReturning();
  GameObject& self = hook()->gameObject();
  self.setPosition(restPose() + Vec3(3.0f, -1.0f, 20.0f));
  self.get<Rigidbody>()->setVelocity(Vec3(0.0f));
  const float slack = 0.2f / 60.0f + 1e-4f;
  std::vector<ObjectRef> caught;
  for (const char* tag : {"barrel", "crates", "Rope"}) {
    caught.push_back(debrisAtHook(tag).ref());
    frames(2);
    ASSERT_EQ(caught.back()->parent(), &self) << tag;
    // Pushed along the one axis its locks leave free.
    caught.back()->get<Rigidbody>()->setVelocity(Vec3(0.0f, 0.0f, 4.0f));
    frames(10);
  }
  int frames_ = 0;
  while (hook()) {
    const Vec3 item = hook()->positionofitem->position();
    for (const ObjectRef& piece : caught)
      ASSERT_LE(glm::distance(piece->position(), item), slack) << piece->tag() << ", frame " << frames_;
    frames(1);
    ++frames_;
  }
  EXPECT_GT(frames_, 20);
  for (const ObjectRef& piece : caught) EXPECT_FALSE(piece) << "destroyed with the hook";
}

// Records the pose its object had when it went, after its last frame.
class LastPose : public Behaviour<LastPose> {
 public:
  static constexpr const char* kClassName = "LastPose";
  static void describe(ClassBuilder<LastPose>&) {}
  void onDestroy() override {
    position = gameObject().position();
    rotation = gameObject().rotation();
  }
  static inline Vec3 position{0.0f};
  static inline Quat rotation = identityRotation();
};

float angleBetween(const Quat& a, const Quat& b) {
  return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

// Every frame of the return: all rotations locked and gravity on (whatever else
// changed them), the rotation eased toward the rest rotation by the same t as
// the position, and completion in the very frame the hook comes within 1 unit.
TEST_F(HookFlightTest, TheReturnLocksTurnsAndArrivesAtTheRestPose) {
  GameObject& rest = *scene().findWithTag("hookstartpoint");
  const Quat restRotation = fromEuler(Vec3(20.0f, 90.0f, 0.0f));
  rest.setRotation(restRotation);
  throwAfterFrames(30);
  runUntilReturning();
  ASSERT_TRUE(field(*hook(), "fire").truth);
  GameObject& self = hook()->gameObject();
  self.add<LastPose>();
  self.setPosition(restPose() + Vec3(0.0f, -1.0f, 20.0f));
  self.setRotation(identityRotation());
  Rigidbody& body = *self.get<Rigidbody>();
  body.setVelocity(Vec3(0.0f));
  float angle = angleBetween(self.rotation(), restRotation);
  ASSERT_GT(angle, 1.5f);
  int frame = 0;
  for (; frame < 600 && hook(); ++frame) {
    body.setConstraints(0);
    body.setUseGravity(false);
    frames(1);
    if (!hook()) break;
    EXPECT_EQ(body.constraints, Collideandgetobjectback::kWetLocks) << "frame " << frame;
    EXPECT_TRUE(body.useGravity) << "frame " << frame;
    const float t = hook()->Speedofhookback / 60.0f;
    const float next = angleBetween(self.rotation(), restRotation);
    if (angle > 0.05f) {
      EXPECT_NEAR(next / angle, 1.0f - t, 2e-3f) << "frame " << frame;
    }
    angle = next;
    ASSERT_GE(glm::distance(self.position(), restPose()), 1.0f) << "a wet hook within 1 unit completes at once";
  }
  ASSERT_EQ(hook(), nullptr);
  EXPECT_GT(frame, 30);
  EXPECT_LT(glm::distance(LastPose::position, restPose()), 1.0f);
  EXPECT_LT(angleBetween(LastPose::rotation, restRotation), 0.1f);
}

// Only a trigger tagged "water" wets the hook (and locks its rotations); each
// such entry splashes at the hook's first child, unrotated.
TEST_F(HookFlightTest, OnlyAWaterTriggerWetsTheHookAndSplashesAtItsFirstChild) {
  struct Case {
    const char* tag;
    bool trigger;
    bool wets;
  };
  const Case cases[] = {
      {"water", true, true}, {"Water", true, false}, {"destroy", true, false}, {"Untagged", true, false},
      {"water", false, false},  // a solid volume is a contact, not a trigger
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " trigger" : " solid"));
    loadFixture();
    throwAfterFrames(30);
    frames(5);  // in the air, well above the sea
    ASSERT_FALSE(field(*hook(), "fire").truth);
    GameObject& self = hook()->gameObject();
    // Turned a quarter about Z: the item point sits beside the hook, not below it.
    self.setRotation(fromEuler(Vec3(0.0f, 0.0f, 90.0f)));
    self.get<Rigidbody>()->setVelocity(Vec3(0.0f));
    GameObject& volume = scene().create("volume", c.tag);
    volume.setPosition(self.position());
    volume.setLocalScale(Vec3(3.0f));
    volume.add<Collider>([&](Collider& v) { v.isTrigger = c.trigger; });
    const Vec3 item = self.firstChild()->position();
    ASSERT_GT(glm::distance(item, self.position()), 0.4f);
    frames(2);
    EXPECT_EQ(field(*hook(), "fire").truth, c.wets);
    EXPECT_EQ(self.get<Rigidbody>()->constraints == Collideandgetobjectback::kWetLocks, c.wets);
    const auto splashes = scene().findComponents<ParticleSystem>();
    ASSERT_EQ(splashes.size(), c.wets ? 1u : 0u);
    if (!c.wets) continue;
    EXPECT_LT(glm::distance(splashes[0]->gameObject().position(), item), 0.05f);
    EXPECT_LT(angleBetween(splashes[0]->gameObject().rotation(), identityRotation()), 1e-4f);
  }
}

}  // namespace
}  // namespace tw::test
