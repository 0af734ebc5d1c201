// Scene motion: spinners, the pulse and lift, the circling camera and the
// clip pair, driven by real frames.

#include <string>
#include <vector>

#include "game/presentation/cameralookat.h"
#include "game/presentation/crossbowanimation.h"
#include "game/presentation/rotate.h"
#include "game/presentation/rotation.h"
#include "game/presentation/scaleobj.h"
#include "platform/core/game_object.h"
#include "platform/media/animation_player.h"
#include "support/engine_fixture.h"
#include "presentation_test_support.h"

namespace tw {
namespace {

using test::expectNear;

class SceneMotionTest : public test::EngineTest {
 protected:
  // Frames of an exact binary length, so that delays land on whole frames.
  void quarterSeconds(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.25);
  }
};

TEST_F(SceneMotionTest, RotateTurnsAboutItsOwnAxesEveryFrameEvenWhilePaused) {
  GameObject& spinner = scene().create("spinner");
  spinner.setRotation(fromEuler(Vec3(0.0f, 90.0f, 0.0f)));
  spinner.add<Rotate>([](Rotate& r) {
    r.x = 5.0f;
    r.speed = 2.0f;
  });
  GameObject& still = scene().create("still");
  still.add<Rotate>([](Rotate& r) {
    r.x = r.y = r.z = 3.0f;
    r.speed = 0.0f;
  });
  engine.setTimeScale(0.0f);
  frames(3);
  // Three frames of 10 degrees about its own x axis, which points along world -z after the yaw.
  const Quat expected = fromEuler(Vec3(0.0f, 90.0f, 0.0f)) * fromEuler(Vec3(30.0f, 0.0f, 0.0f));
  expectNear(spinner.forward(), expected * kForward);
  expectNear(spinner.up(), expected * kUp);
  expectNear(still.forward(), kForward);
}

class RotationTest : public SceneMotionTest {
 protected:
  RotationTest() {
    spinner = &scene().create("spinner").add<rotation>([](rotation& r) { r.yRotation = 2.0f; });
  }
  // Frames longer than the period: every repeating call runs once in each.
  float yawAfter(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.02);
    return toEuler(spinner->gameObject().localRotation()).y;
  }
  rotation* spinner;
};

TEST_F(RotationTest, OneCallPerClickOnAddsUpAndOneClickOffStopsThemAll) {
  EXPECT_NEAR(yawAfter(10), 20.0f, 1e-3f) << "enabled: one repeating call";
  spinner->clickOn();
  EXPECT_NEAR(yawAfter(10), 60.0f, 1e-3f) << "a second call doubles the rate";
  ASSERT_TRUE(spinner->callMethod("clickOn"));
  EXPECT_NEAR(yawAfter(10), 120.0f, 1e-3f);
  spinner->clickOff();
  EXPECT_NEAR(yawAfter(10), 120.0f, 1e-3f);
}

// The period holds at frames shorter than it: at 120 frames a second the
// call comes on every other frame or so, 60 times in the second.
TEST_F(RotationTest, ShortFramesStillGetOneCallEvery0_0167Seconds) {
  spinner->yRotation = 1.0f;
  for (int i = 0; i < 120; ++i) engine.frame(1.0 / 120.0);
  EXPECT_NEAR(toEuler(spinner->gameObject().localRotation()).y, 60.0f, 1e-3f);
}

TEST_F(RotationTest, DisableAndEnableRestartExactlyOneCall) {
  spinner->clickOn();
  spinner->clickOn();
  EXPECT_NEAR(yawAfter(5), 30.0f, 1e-3f);
  spinner->setEnabled(false);
  EXPECT_NEAR(yawAfter(5), 30.0f, 1e-3f);
  spinner->setEnabled(true);
  EXPECT_NEAR(yawAfter(5), 40.0f, 1e-3f) << "the clickOn calls went with the disabling";
  // The repeating call runs on game time.
  engine.setTimeScale(0.0f);
  EXPECT_NEAR(yawAfter(5), 40.0f, 1e-3f);
}

TEST_F(SceneMotionTest, ScaleObjPulsesFourSecondsEachWay) {
  GameObject& o = scene().create("pulse");
  o.setPosition(Vec3(0.0f, -1.0f, 0.0f));  // below 0: the lift stays out of the way once raised
  o.setLocalScale(Vec3(2.0f, 3.0f, 1.0f));
  o.add<ScaleObj>([](ScaleObj& s) {
    s.speed = 10.0f;
    s.up = true;
  });
  // Growth from the first frame (0.25 s) schedules the switch for 4.25 s,
  // which runs after that frame's growth: 17 frames of 2.5.
  std::vector<float> z;
  for (int i = 0; i < 40; ++i) {
    quarterSeconds(1);
    z.push_back(o.localScale().z);
  }
  EXPECT_FLOAT_EQ(z[0], 3.5f);
  EXPECT_FLOAT_EQ(z[16], 43.5f) << "the peak at 4.25 s";
  EXPECT_FLOAT_EQ(z[17], 41.0f);
  EXPECT_FLOAT_EQ(z[33], 1.0f) << "back down at 8.5 s";
  EXPECT_FLOAT_EQ(z[34], 3.5f) << "and growing again";
  EXPECT_EQ(o.localScale().x, 2.0f);
  EXPECT_EQ(o.localScale().y, 3.0f);
}

// Growth stops once the written z reaches 1000 and waits for the shrink.
TEST_F(SceneMotionTest, ScaleObjGrowthStopsAtItsCapOf1000) {
  GameObject& o = scene().create("pulse");
  o.setPosition(Vec3(0.0f, -1.0f, 0.0f));
  o.setLocalScale(Vec3(1.0f, 1.0f, 997.5f));
  o.add<ScaleObj>([](ScaleObj& s) {
    s.speed = 10.0f;
    s.up = true;
  });
  quarterSeconds(1);
  EXPECT_FLOAT_EQ(o.localScale().z, 1000.0f);
  quarterSeconds(16);  // to 4.25 s, where the first frame's comebackbool comes
  EXPECT_FLOAT_EQ(o.localScale().z, 1000.0f);
  quarterSeconds(1);
  EXPECT_FLOAT_EQ(o.localScale().z, 997.5f) << "shrinking";
}

TEST_F(SceneMotionTest, ScaleObjStopsPulsingWhenTheShrinkStartsAtOneOrLess) {
  struct Case {
    const char* name;
    float speed;
    bool comeback;
    float z;  // the z scale from then on
  };
  const Case cases[] = {
      {"started shrinking: the last written z is still 0", 10.0f, true, 1.0f},
      {"grown to below 1 by 4.25 s", -0.1f, false, 1.0f - 17 * 0.025f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = scene().create(c.name);
    o.setPosition(Vec3(0.0f, -1.0f, 0.0f));
    ScaleObj& s = o.add<ScaleObj>([&](ScaleObj& s) {
      s.speed = c.speed;
      s.comeback = c.comeback;
      s.up = true;
    });
    quarterSeconds(40);
    EXPECT_NEAR(o.localScale().z, c.z, 1e-5f);
    quarterSeconds(40);
    EXPECT_NEAR(o.localScale().z, c.z, 1e-5f);
    EXPECT_FALSE(s.isInvoking("comebackbooloff"));
    EXPECT_FALSE(s.isInvoking("comebackbool"));
  }
}

TEST_F(SceneMotionTest, ScaleObjRisesForHalfASecondThenEasesToHeightOne) {
  GameObject& o = scene().create("lift");
  o.setPosition(Vec3(4.0f, 3.0f, -2.0f));
  o.add<ScaleObj>([](ScaleObj& s) { s.speedposition = 2.0f; });
  quarterSeconds(3);  // a factor of 0.5 a frame toward one unit higher; upbool is due at 0.75 s
  expectNear(o.position(), Vec3(4.0f, 4.5f, -2.0f));
  quarterSeconds(1);
  expectNear(o.position(), Vec3(4.0f, 2.75f, -2.0f));
  quarterSeconds(20);
  expectNear(o.position(), Vec3(4.0f, 1.0f, -2.0f));
}

TEST_F(SceneMotionTest, ScaleObjRisesAtMostOneUnitAFrameAndStopsAtHeightZeroOnceRaised) {
  GameObject& fast = scene().create("fast");
  fast.add<ScaleObj>([](ScaleObj& s) { s.speedposition = 40.0f; });
  quarterSeconds(1);
  EXPECT_NEAR(fast.position().y, 1.0f, 1e-4f);

  GameObject& low = scene().create("low");
  low.setPosition(Vec3(0.0f, 0.0f, 5.0f));
  ScaleObj& s = low.add<ScaleObj>([](ScaleObj& s) {
    s.speedposition = 2.0f;
    s.up = true;
  });
  quarterSeconds(8);
  EXPECT_EQ(low.position(), Vec3(0.0f, 0.0f, 5.0f));
  EXPECT_FALSE(s.isInvoking("upbooloff"));
}

TEST_F(SceneMotionTest, CameraLookATCirclesItsTargetEvenWhilePaused) {
  GameObject& target = scene().create("target");
  target.setPosition(Vec3(1.0f, 2.0f, 3.0f));
  GameObject& cam = scene().create("camera");
  cam.setPosition(Vec3(11.0f, 5.0f, 3.0f));
  cam.lookAt(target.position());
  const Vec3 lookedAlong = cam.forward();
  cam.add<CameraLookAT>([&](CameraLookAT& c) { c.lookTarget = &target; });
  engine.setTimeScale(0.0f);
  frames(180);  // 90 degrees
  expectNear(cam.position(), Vec3(1.0f, 5.0f, -7.0f));
  expectNear(cam.forward(), glm::angleAxis(glm::radians(90.0f), kUp) * lookedAlong);
}

TEST_F(SceneMotionTest, TheClipPairPlaysThreeSecondsApartForEveryShot) {
  GameObject& spear = scene().create("spear");
  AnimationPlayer& player = spear.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"shoot", "getitem"}; });
  CrossbowAnimation& clips = spear.add<CrossbowAnimation>([](CrossbowAnimation& c) {
    c.shoot = "shoot";
    c.getitem = "getitem";
  });
  quarterSeconds(1);
  ASSERT_TRUE(clips.callMethod("animtionshoot"));
  quarterSeconds(4);
  clips.animtionshoot();  // a second shot 1 s later
  EXPECT_EQ(player.played(), (std::vector<AnimationClip>{"shoot", "shoot"}));
  quarterSeconds(7);
  EXPECT_EQ(player.playCount("getitem"), 0) << "2.75 s after the first shot";
  quarterSeconds(1);
  EXPECT_EQ(player.played(), (std::vector<AnimationClip>{"shoot", "shoot", "getitem"}));
  quarterSeconds(3);
  EXPECT_EQ(player.playCount("getitem"), 1);
  quarterSeconds(1);
  EXPECT_EQ(player.played(), (std::vector<AnimationClip>{"shoot", "shoot", "getitem", "getitem"}));
}

TEST_F(SceneMotionTest, MotionMissingWhatItWorksWithRefusesTheScene) {
  test::expectRefusals(engine, log, {
      {"lookTarget", [](Scene& s) { s.create("element").add<CameraLookAT>(); }},
      {"shoot", [](Scene& s) { s.create("element").add<CrossbowAnimation>(); }},
  });
}

}  // namespace
}  // namespace tw
