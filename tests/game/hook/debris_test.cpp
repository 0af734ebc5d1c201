// Floating debris: the spawner's schedule, drift and its locks, the end
// volumes, the raft, and buoyancy.

#include "game/hook/collisionobjectignore.h"
#include "game/hook/floatobject.h"
#include "game/hook/objectspawn.h"
#include "game/hook/positionget.h"
#include "hook_test_support.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace tw::test {
namespace {

// Fixture that builds volumes, spawners and single pieces straight into the running scene. Debris
// is counted by its collisionobjectignore component, so spawned and hand-placed pieces count
// alike.
class DebrisTest : public EngineTest {
 protected:
  // The scale serves as the size, because an unscaled collider is one unit wide: a size of 4
  // reaches 2 units from the centre each way.
  GameObject& volume(const char* tag, const Vec3& at, const Vec3& size, bool trigger) {
    GameObject& o = scene().create(std::string("volume ") + tag, tag);
    o.setPosition(at);
    o.setLocalScale(size);
    o.add<Collider>([&](Collider& c) { c.isTrigger = trigger; });
    return o;
  }
  // Makes one child object per point and hands the spawner references to them. Templates are
  // passed as pointers, so a template built inside a test must outlive the spawner's use of it.
  objectspawn& spawner(std::vector<const Template*> templates, std::vector<Vec3> points) {
    GameObject& root = scene().create("spawner");
    std::vector<ObjectRef> refs;
    for (const Vec3& p : points) {
      GameObject& point = root.addChild("point");
      point.setPosition(p);
      refs.push_back(point.ref());
    }
    return root.add<objectspawn>([&](objectspawn& s) {
      s.spawnobj = std::move(templates);
      s.spawnpoints = refs;
    });
  }
  std::size_t debrisCount() { return scene().findComponents<collisionobjectignore>().size(); }
  // Passes the template's own rotation, so a piece placed by hand faces the same way as a spawned
  // one.
  GameObject& debris(const char* tag, const Vec3& at) {
    const Template* t = debrisTemplate(tag);
    return scene().instantiate(*t, at, t->rotation);
  }
};

TEST_F(DebrisTest, SpawnAttemptsComeAtFourTwelveAndTwentySecondsAndWaitWhilePaused) {
  spawner({debrisTemplate("bush")}, {Vec3(0.0f, 50.0f, 0.0f)});
  struct Step {
    double until;  // game seconds since the scene started
    std::size_t spawned;
  };
  // The times bracket attempts at 4, 12 and 20 s: the first after 4 s, then one every 8 s. Each
  // piece is released after a second and falls, so it has left the point before the next attempt.
  const Step steps[] = {{3.9, 0}, {4.1, 1}, {11.9, 1}, {12.1, 2}, {19.9, 2}, {20.1, 3}};
  for (const Step& s : steps) {
    // Waits only for what remains until the target time, so rounding to whole frames does not add
    // up over the steps.
    seconds(s.until - Time::time());
    EXPECT_EQ(debrisCount(), s.spawned) << "at " << s.until << " s";
  }
  engine.setTimeScale(0.0f);
  // Thirty running seconds would include at least three more attempts, so an unchanged count shows
  // that the schedule follows game time.
  seconds(30.0);
  EXPECT_EQ(debrisCount(), 3u);
}

TEST_F(DebrisTest, AnAttemptAtAnOccupiedPointIsSkippedNotRetried) {
  const Vec3 point(0.0f, 50.0f, 0.0f);
  GameObject& blocker = volume("Untagged", point, Vec3(0.5f), false);
  objectspawn& s = spawner({debrisTemplate("bush")}, {point});
  // The attempt at 4 s meets the blocker. The blocker is gone at 4.1 s, yet nothing appears by 8.1
  // s; only the regular attempt at 12 s succeeds.
  seconds(4.1);
  EXPECT_EQ(debrisCount(), 0u);
  scene().destroy(blocker);
  seconds(4.0);
  EXPECT_EQ(debrisCount(), 0u);
  seconds(4.0);
  EXPECT_EQ(debrisCount(), 1u);
  // Calls the attempt directly, outside the schedule. Only about 0.1 s after the spawn the piece
  // is still held and has drifted some 0.02 units, so it still covers the point.
  s.ObjectSpawn();  // the new debris holds the point
  EXPECT_EQ(debrisCount(), 1u);
}

// Content a spawner cannot draw from, or a template that would not float,
// refuses the scene with one line naming the spawner and the field; the
// authored lists stay as written and the scene never runs.
TEST_F(DebrisTest, ASpawnerWithBrokenContentRefusesTheSceneAndKeepsItsLists) {
  // What the hook needs to catch a copy, so that each template below has one fault.
  auto catchable = [](GameObject& root) {
    root.add<Rigidbody>();
    root.add<Collider>();
    // The component must be present but disabled, since being caught is what enables it.
    root.add<positionget>([](positionget& p) { p.setEnabled(false); });
  };
  // Has everything the hook needs, so threshold 0 is its only fault. The float line is computed as
  // waterlevel / threshold, which has no value for 0.
  const Template sinker{"sinker", identityRotation(), [&](GameObject& root) {
                          root.setTag("bush");
                          catchable(root);
                          root.add<FloatObject>([](FloatObject& f) { f.threshold = 0.0f; });
                        }};
  // Lacks the Rigidbody and leaves positionget enabled. The expected message names both in a
  // single line.
  const Template loose{"loose", identityRotation(), [](GameObject& root) {
                         root.setTag("bush");
                         root.add<Collider>();
                         root.add<positionget>();
                       }};
  const Template* bush = debrisTemplate("bush");
  struct Case {
    const char* what;
    std::vector<const Template*> templates;
    int points;  // spawn points; -1: one that refers to no object
    const char* field;
    std::string why;
  };
  // The first case puts the bad template between two good ones, so the check has to read beyond
  // the first entry. The expected texts are compared in full, so changing a message means changing
  // it here too.
  const Case cases[] = {
      {"a template with threshold 0", {bush, &sinker, bush}, 1, "spawnobj",
       "template \"sinker\" has a FloatObject with threshold 0, which leaves no float line"},
      {"a template the hook cannot catch", {&loose}, 1, "spawnobj",
       "template \"loose\" lacks a Rigidbody, a disabled positionget for the hook to catch it"},
      {"an empty entry", {bush, nullptr}, 1, "spawnobj", "entry 1 is empty"},
      {"no templates", {}, 1, "spawnobj", "no debris templates to draw from"},
      {"no points", {bush}, 0, "spawnpoints", "no spawn points to draw from"},
      {"a point that is not there", {bush}, -1, "spawnpoints", "entry 0 refers to no object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    engine.registerScene(300, "broken spawner", [&](Scene& s) {
      GameObject& root = s.create("spawner");
      // For -1 the list gets one default reference that is never assigned, which gives the entry
      // that refers to no object. For 0 the list is simply empty.
      std::vector<ObjectRef> points(c.points < 0 ? 1 : c.points);
      for (ObjectRef& p : points)
        if (c.points > 0) p = root.addChild("point").ref();
      root.add<objectspawn>([&](objectspawn& o) {
        o.spawnobj = c.templates;
        o.spawnpoints = points;
      });
    });
    engine.loadScene(300);
    // The load takes effect at the end of this frame, so the refusal can be read right after it.
    frames(1);
    ASSERT_TRUE(scene().refused());
    EXPECT_EQ(log.count("scene \"broken spawner\" refused: object \"spawner\", field \"" + std::string(c.field) +
                        "\": " + c.why),
              1);
    // Counts every line that mentions a refusal, so a second complaint about another field would
    // fail the case.
    EXPECT_EQ(log.count("refused"), 1) << "nothing else is wrong";
    EXPECT_EQ(scene().findComponent<objectspawn>()->spawnobj, c.templates) << "as the author wrote it";
    // A refused scene does not even count frames. The 30 s that follow would otherwise contain
    // several spawn attempts.
    const long ran = engine.frameCount();
    seconds(30.0);
    EXPECT_EQ(engine.frameCount(), ran);
    EXPECT_EQ(debrisCount(), 0u);
  }
}

// Placed in a scene, it says so when it wakes and never pushes.
TEST_F(DebrisTest, APlacedFloatObjectWithThresholdZeroNeverPushes) {
  GameObject& placed = scene().create("placed sinker");
  placed.setPosition(Vec3(30.0f, -5.0f, 0.0f));
  // With gravity off and the body well below the water level, any velocity could only come from
  // the FloatObject.
  Rigidbody& body = placed.add<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
  placed.add<Collider>();
  placed.add<FloatObject>([](FloatObject& f) { f.threshold = 0.0f; });
  EXPECT_EQ(log.count("threshold is 0"), 1);
  frames(10);
  EXPECT_EQ(body.velocity(), Vec3(0.0f));
}

TEST_F(DebrisTest, DebrisDriftsAlongItsTemplatesBackwardAxisHeldStillForTheFirstSecond) {
  const Template* bush = debrisTemplate("bush");
  // Shares the bush's build function and differs only in rotation, so the direction of drift can
  // only come from that rotation.
  const Template turned{"turned bush", fromEuler(Vec3(0.0f, 90.0f, 0.0f)), bush->build};
  const Vec3 starts[] = {Vec3(0.0f, 30.0f, 0.0f), Vec3(20.0f, 30.0f, 5.0f)};
  std::vector<GameObject*> pieces;
  for (const Vec3& at : starts) pieces.push_back(&scene().instantiate(turned, at, turned.rotation));
  // Thirty frames at 60 per second are half a second, inside the hold. At 0.2 units per second the
  // piece has drifted 0.1 units.
  frames(30);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pieces[i]->get<Rigidbody>()->constraints, collisionobjectignore::kHeldLocks);
    // Backward of a quarter turn to the right is -X; nothing else moves while held.
    EXPECT_NEAR(pieces[i]->position().x, starts[i].x - 0.2f * 0.5f, 1e-4);
    EXPECT_NEAR(pieces[i]->position().y, starts[i].y, 1e-4);
    EXPECT_NEAR(pieces[i]->position().z, starts[i].z, 1e-4);
  }
  // Brings the total to 120 frames, or 2 s. The hold is over, and the drift has gone on at the
  // same rate: 0.2 * 2 = 0.4 units along -X.
  frames(90);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pieces[i]->get<Rigidbody>()->constraints, collisionobjectignore::kFloatingLocks);
    EXPECT_NEAR(pieces[i]->position().x, starts[i].x - 0.2f * 2.0f, 1e-3);
    EXPECT_LT(pieces[i]->position().y, starts[i].y);  // falling: only height is free
    EXPECT_NEAR(pieces[i]->position().z, starts[i].z, 1e-3);
  }
  // Turned by hand, a piece drifts along its new backward axis from the next frame.
  pieces[0]->setRotation(fromEuler(Vec3(0.0f, 180.0f, 0.0f)));
  const Vec3 turnedAt = pieces[0]->position();
  frames(30);
  // After a half turn the backward axis is +Z, so x stays and z grows by 0.2 * 0.5 = 0.1.
  EXPECT_NEAR(pieces[0]->position().x, turnedAt.x, 1e-3);
  EXPECT_NEAR(pieces[0]->position().z, turnedAt.z + 0.2f * 0.5f, 1e-3);
  engine.setTimeScale(0.0f);
  const Vec3 paused = pieces[0]->position();
  frames(60);
  EXPECT_EQ(pieces[0]->position(), paused);
}

TEST_F(DebrisTest, DebrisNeverTouchesIgnoredTagsButMeetsOtherDebris) {
  GameObject& bush = debris("bush", Vec3(0.0f, 30.0f, 0.0f));
  GameObject& barrel = debris("barrel", Vec3(10.0f, 30.0f, 0.0f));
  frames(1);
  // This frame's ignored objects: the barrel finds itself as well.
  EXPECT_EQ(field(*bush.get<collisionobjectignore>(), "barrel").number, 1);
  EXPECT_EQ(field(*barrel.get<collisionobjectignore>(), "barrel").number, 1);
  EXPECT_EQ(field(*bush.get<collisionobjectignore>(), "rope").number, 0);
  // They follow the tag's members from frame to frame, and stay put while those do.
  GameObject& second = debris("barrel", Vec3(20.0f, 30.0f, 0.0f));
  // The same count is expected twice, because the list must be rebuilt or kept in step each frame
  // and not grow with every pass.
  for (int expected : {2, 2}) {
    frames(1);
    EXPECT_EQ(field(*bush.get<collisionobjectignore>(), "barrel").number, expected);
  }
  // An inactive object drops out of the ignored set on the next frame, as if it had left the
  // scene.
  second.setActive(false);
  frames(1);
  EXPECT_EQ(field(*bush.get<collisionobjectignore>(), "barrel").number, 1);
  EXPECT_EQ(field(*barrel.get<collisionobjectignore>(), "barrel").number, 1);

  const Collider& own = *bush.get<Collider>();
  struct Case {
    const char* tag;
    bool ignored;
  };
  // Raft must stay solid to debris, because touching it is what starts the two-second removal.
  // Crates and Leaves are debris tags that still collide.
  const Case cases[] = {{"Grass", true},   {"Rope", true},    {"barrel", true}, {"wood", true}, {"Stone", true},
                        {"Fish", true},    {"crates", false}, {"Leaves", false}, {"Raft", false}};
  for (const Case& c : cases) {
    // Placed far from the bush, so the pair is excluded by tag alone, before any contact.
    GameObject& other = volume(c.tag, Vec3(50.0f, 0.0f, 0.0f), Vec3(1.0f), false);
    frames(1);
    EXPECT_EQ(own.ignoresCollisionWith(*other.get<Collider>()), c.ignored) << c.tag;
  }
}

TEST_F(DebrisTest, DebrisLeavesAtOnceInAnEndVolumeAndTwoSecondsAfterTouchingTheRaft) {
  // Two triggers and two solid volumes, of which only "destroy" and "Raft" may remove a piece. The
  // other two show that being a trigger or being solid is not enough.
  volume("destroy", Vec3(0.0f, 30.0f, 0.0f), Vec3(4.0f), true);
  volume("water", Vec3(20.0f, 30.0f, 0.0f), Vec3(4.0f), true);
  volume("Raft", Vec3(40.0f, 30.0f, 0.0f), Vec3(4.0f), false);
  volume("Untagged", Vec3(60.0f, 30.0f, 0.0f), Vec3(4.0f), false);
  // Kept as references, because an ObjectRef turns false once its object is destroyed, while a
  // plain pointer could not be asked. Crates are used since the collision with them is not
  // ignored.
  ObjectRef ended = debris("crates", Vec3(0.0f, 30.0f, 0.0f)).ref();
  ObjectRef wet = debris("crates", Vec3(20.0f, 30.0f, 0.0f)).ref();
  // The volume's top is at 30 + 2 = 32, so a piece at 31.5 starts in contact with it.
  ObjectRef bumped = debris("crates", Vec3(40.0f, 31.5f, 0.0f)).ref();
  ObjectRef other = debris("crates", Vec3(60.0f, 31.5f, 0.0f)).ref();
  frames(3);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(wet);
  // Three frames and 1.8 s make about 1.85 s, just short of the delay; another 0.3 s passes it.
  seconds(1.8);
  EXPECT_TRUE(bumped);
  seconds(0.3);
  EXPECT_FALSE(bumped);
  EXPECT_TRUE(wet);
  EXPECT_TRUE(other);
}

TEST_F(DebrisTest, BuoyancyIsNoneAboveTheFloatLineAndGrowsWithDepth) {
  // waterlevel 0, threshold 2: the lift factor is 1 - height.
  struct Case {
    float height;
    float liftFactor;
  };
  const Case cases[] = {{2.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {-1.0f, 2.0f}, {-3.0f, 4.0f}};
  // Gravity is off, so vertical motion can only come from the buoyancy force. The locks decide
  // whether the body may follow that force or stays at its test height.
  auto floater = [&](float x, float height, int locks) -> GameObject& {
    GameObject& o = scene().create("floater");
    o.setPosition(Vec3(x, height, 0.0f));
    o.add<Rigidbody>([&](Rigidbody& b) {
      b.useGravity = false;
      b.constraints = locks;
    });
    o.add<Collider>();
    o.add<FloatObject>();
    return o;
  };
  std::vector<FloatObject*> held;
  // Fully frozen, so each body keeps the height its expected force is computed from. The x
  // positions are 10 units apart to keep the floaters from touching.
  for (const Case& c : cases) held.push_back(floater(10.0f * held.size(), c.height, kFreezeAll).get<FloatObject>());
  // Only height is free here, so the sign of the force shows up as velocity: upward when deep,
  // none when high.
  Rigidbody& deep = *floater(-10.0f, -3.0f, kFreezeAll & ~kFreezePositionY).get<Rigidbody>();
  Rigidbody& high = *floater(-20.0f, 2.0f, kFreezeAll & ~kFreezePositionY).get<Rigidbody>();
  frames(2);

  const float g = -PhysicsWorld::current().gravity().y;
  // Starts far below any real force, because the first lift compared is itself negative.
  float lastLift = -1e9f;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].height);
    Vec3 force;
    ASSERT_TRUE(FieldTraits<Vec3>::write(force, field(*held[i], "force").str()));
    // With mass 1, density 0.125 and downforce 4, height 0.5 gives 9.81 * 0.375 - 4 = -0.32, a
    // slight downward pull. Height -1 gives 9.81 * 1.875 - 4 = 14.39. At a factor of exactly 0
    // there is no force, not even the downforce.
    const float expected = cases[i].liftFactor > 0.0f ? g * (cases[i].liftFactor - 0.125f) - 4.0f : 0.0f;
    EXPECT_NEAR(force.y, expected, 1e-4);
    EXPECT_EQ(force.x, 0.0f);
    if (cases[i].liftFactor <= 0.0f) continue;
    EXPECT_GT(force.y, lastLift);  // deeper, harder
    lastLift = force.y;
  }
  EXPECT_GT(deep.velocity().y, 0.0f);
  EXPECT_EQ(high.velocity().y, 0.0f);
}

// The lift against its formula with every term in play: a float line off 0,
// a mass not 1, other density and downforce, and a gravity with a sideways part.
// After one physics step a free body has taken exactly that force.
TEST_F(DebrisTest, BuoyancyFollowsItsFormulaForAnyWaterLevelMassAndGravity) {
  struct Case {
    float waterlevel, threshold, mass, density, downforce;
    Vec3 gravity;
    float height;
  };
  const Vec3 standard(0.0f, -9.81f, 0.0f);
  // The lift factor reaches 0 one unit above waterlevel / threshold. In the first three cases that
  // is 3 / 2 + 1 = 2.5, so height 2.4 gives 0.1 and height 2.6 gives -0.1, which means no force.
  const Case cases[] = {
      {3.0f, 2.0f, 2.0f, 0.125f, 4.0f, standard, 1.0f},     // float line at 1.5
      {3.0f, 2.0f, 2.0f, 0.125f, 4.0f, standard, 2.4f},     // just below it: pulled down
      {3.0f, 2.0f, 2.0f, 0.125f, 4.0f, standard, 2.6f},     // above it: nothing
      {-2.0f, 4.0f, 0.5f, 0.5f, 1.0f, standard, -1.0f},     // float line at -0.5
      {1.0f, 0.5f, 3.0f, 0.125f, 4.0f, {2.0f, -5.0f, 0.0f}, 0.0f},  // float line at 2, gravity askew
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "waterlevel " << c.waterlevel << ", threshold " << c.threshold << ", mass "
                                      << c.mass << ", height " << c.height);
    // Gravity is set for each case before the body exists, so both the creation step and the
    // physics step use it.
    PhysicsWorld::current().setGravity(c.gravity);
    GameObject& o = scene().create("floater");
    o.setPosition(Vec3(0.0f, c.height, 0.0f));
    Rigidbody& body = o.add<Rigidbody>([&](Rigidbody& b) {
      b.mass = c.mass;
      // The body's own gravity stays off, so its velocity after one step comes from the buoyancy
      // force alone.
      b.useGravity = false;
    });
    o.add<Collider>();
    FloatObject& f = o.add<FloatObject>([&](FloatObject& fo) {
      fo.waterlevel = c.waterlevel;
      fo.threshold = c.threshold;
      fo.Density = c.density;
      fo.downforce = c.downforce;
    });
    engine.frame(0.02);  // its creation step
    engine.frame(0.02);  // one physics step

    // Only waterlevel is divided by threshold, not the difference between height and waterlevel.
    // The last case gives 1 - (0 - 1 / 0.5) = 3.
    const float lift = 1.0f - (c.height - c.waterlevel / c.threshold);
    EXPECT_NEAR(field(f, "forcevector").number, lift, 1e-5f);
    Vec3 applied(0.0f);
    ASSERT_TRUE(FieldTraits<Vec3>::write(applied, field(f, "force").str()));
    // Lift opposes the whole gravity vector, sideways part included, while downforce acts on y
    // only. In the last case the factor is 3 - 3 * 0.125 = 2.625, so the force is (-5.25, 13.125 -
    // 4, 0) = (-5.25, 9.125, 0).
    const Vec3 force = lift > 0.0f ? -c.gravity * (lift - c.mass * c.density) + Vec3(0.0f, -c.downforce, 0.0f) : Vec3(0.0f);
    // Velocity gained in one step of 0.02 s from rest: force times time over mass.
    const Vec3 pushed = force * 0.02f / c.mass;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(applied[axis], force[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(body.velocity()[axis], pushed[axis], 1e-4f) << "axis " << axis;
    }
    // The next floater is created at the same x, so this one has to be gone first.
    scene().destroy(o);
    frames(1);
  }
}

// Through the spawner: the copy takes its template's rotation, whatever the
// spawn point's, and drifts along its own backward axis from its first frame.
TEST_F(DebrisTest, ASpawnedCopyKeepsItsTemplatesRotationAndDriftsBackward) {
  const Template* bush = debrisTemplate("bush");
  const Template turned{"turned bush", fromEuler(Vec3(20.0f, 30.0f, 0.0f)), bush->build};
  // The template is tilted as well as turned, so this axis has a vertical part and all three
  // components are compared below.
  const Vec3 backward = -(turned.rotation * kForward);
  const std::pair<Vec3, Vec3> points[] = {{{0.0f, 50.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
                                          {{20.0f, 50.0f, 0.0f}, {0.0f, -45.0f, 30.0f}}};
  for (const auto& [at, pointTurn] : points) {
    objectspawn& s = spawner({&turned}, {at});
    // The point is turned differently from the template, so a copy that took the point's rotation
    // would be noticed.
    s.spawnpoints[0]->setRotation(fromEuler(pointTurn));
    // Stops the schedule, so the direct call below is the only source of copies.
    s.cancelInvoke();
    s.ObjectSpawn();
  }
  const auto copies = scene().findComponents<collisionobjectignore>();
  ASSERT_EQ(copies.size(), 2u);
  frames(30);  // held for its first second: only the drift moves it
  for (std::size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    const GameObject& copy = copies[i]->gameObject();
    // A quaternion and its negative describe the same rotation, so the dot product is compared by
    // its absolute value.
    EXPECT_LT(std::abs(std::abs(glm::dot(copy.rotation(), turned.rotation)) - 1.0f), 1e-5f);
    // Copy i is matched with point i, which relies on components being found in the order they
    // were created.
    const Vec3 moved = copy.position() - points[i].first;
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(moved[axis], backward[axis] * 0.2f * 0.5f, 1e-4f) << "axis " << axis;
  }
}

// Each attempt draws the spawn point, then the template, from the seeded source.
TEST_F(DebrisTest, EachAttemptDrawsThePointFirstThenTheTemplate) {
  const char* const kinds[] = {"bush", "barrel", "crates", "cloth", "oil"};
  std::vector<const Template*> templates;
  for (const char* k : kinds) templates.push_back(debrisTemplate(k));
  const std::vector<Vec3> points = {{0.0f, 50.0f, 0.0f}, {20.0f, 50.0f, 0.0f}, {40.0f, 50.0f, 0.0f}};
  objectspawn& s = spawner(templates, points);
  s.cancelInvoke();
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Random::seed(seed);
    // Draws the two expected values, then seeds again with the same number so that the spawner
    // sees the same sequence. If it drew the template first, the point and kind would no longer
    // match for some of the seeds.
    const int point = Random::range(0, 3);
    const int kind = Random::range(0, 5);
    Random::seed(seed);
    s.ObjectSpawn();
    const auto copies = scene().findComponents<collisionobjectignore>();
    ASSERT_EQ(copies.size(), 1u);
    GameObject& copy = copies[0]->gameObject();
    EXPECT_EQ(copy.tag(), kinds[kind]);
    // Compared exactly, since no frame has run and the piece has not drifted yet.
    EXPECT_EQ(copy.position(), points[point]);
    // Each pass must start with no debris, or the count of one fails and a leftover piece could
    // block the chosen point.
    scene().destroy(copy);
    frames(1);
  }
}

// The hold of the first second ends on the first frame whose game time has
// reached 1 s after the copy's creation step, not a frame before or after.
TEST_F(DebrisTest, TheFirstSecondHoldEndsAtExactlyOneSecond) {
  struct Case {
    double frameTime;
    float timeScale;
  };
  // Frames of 0.03 s do not divide a second evenly: the hold ends at frame 34, or 1.02 s. At half
  // speed a frame adds only 1/120 s of game time, so 120 frames are needed.
  for (const Case& c : {Case{1.0 / 60.0, 1.0f}, Case{0.03, 1.0f}, Case{1.0 / 60.0, 0.5f}}) {
    SCOPED_TRACE(::testing::Message() << "frames of " << c.frameTime << " s at time scale " << c.timeScale);
    engine.setTimeScale(c.timeScale);
    objectspawn& s = spawner({debrisTemplate("bush")}, {Vec3(0.0f, 50.0f, 0.0f)});
    s.cancelInvoke();
    s.ObjectSpawn();
    collisionobjectignore& copy = *scene().findComponent<collisionobjectignore>();
    // Runs the copy's creation step, from which the second is counted; engine time is read right
    // after it.
    engine.frame(c.frameTime);
    ASSERT_TRUE(copy.started());
    const double created = engine.time();
    const Rigidbody& body = *copy.gameObject().get<Rigidbody>();
    int frames_ = 0;
    // The limit keeps the loop finite if the hold never ends. The slowest case needs about 120
    // frames.
    while (body.constraints == collisionobjectignore::kHeldLocks && frames_ < 400) {
      engine.frame(c.frameTime);
      ++frames_;
    }
    EXPECT_EQ(body.constraints, collisionobjectignore::kFloatingLocks);
    const double elapsed = engine.time() - created;
    EXPECT_GE(elapsed, 1.0 - 1e-6);
    // Taking off one frame's game time gives the moment of the previous frame, which must still
    // lie before the full second. The small margin absorbs rounding.
    EXPECT_LT(elapsed - c.frameTime * c.timeScale, 1.0 - 1e-6) << "a frame late";
    scene().destroy(s.gameObject());
    scene().destroy(copy.gameObject());
    frames(1);
  }
}

// The occupancy check sees triggers as well as solid colliders.
TEST_F(DebrisTest, TheOccupancyCheckSeesTriggers) {
  struct Case {
    const char* what;
    bool trigger;
    float gap;  // from the point to the blocker's surface; below 0.1 the sphere overlaps it
    bool spawns;
  };
  const Case cases[] = {
      {"a solid collider", false, 0.05f, false}, {"a trigger volume", true, 0.05f, false},
      {"a trigger farther than the radius", true, 0.15f, true}, {"nothing", true, 100.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 point(0.0f, 50.0f, 0.0f);
    // The blocker is 1 unit wide, so its centre is placed half a unit plus the gap from the point.
    // A gap of 0.05 is inside the 0.1 radius and blocks; 0.15 is outside and does not.
    GameObject& blocker = volume("water", point + Vec3(0.5f + c.gap, 0.0f, 0.0f), Vec3(1.0f), c.trigger);
    objectspawn& s = spawner({debrisTemplate("bush")}, {point});
    s.cancelInvoke();
    frames(1);
    s.ObjectSpawn();
    EXPECT_EQ(debrisCount(), c.spawns ? 1u : 0u);
    // Removes whatever this case spawned, because the next one uses the same point and counts from
    // zero.
    for (auto* d : scene().findComponents<collisionobjectignore>()) scene().destroy(d->gameObject());
    scene().destroy(blocker);
    scene().destroy(s.gameObject());
    frames(1);
  }
}

}  // namespace
}  // namespace tw::test
