// The vitals: drain, warnings, failure, damage and the single instance.

#include <algorithm>

#include "game/ads/ad_world.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"
#include "vitals_fixture.h"

namespace tw::test {
namespace {

class PlayerHealthTest : public EngineTest {
 protected:
  PlayerHealthTest() : vitals(buildVitals(scene())) { frames(1); }
  PlayerHealth& vitals;
};

// The drain is run frame by frame in floats alongside the component, so the
// frame at which each threshold is crossed is the one the real arithmetic
// gives. Near a full gauge each step rounds to a whole number of float steps,
// so at 60 frames a second the warnings come at 799.47 s and the failure at
// 989.48 s, about half a second sooner than 0.001 a second says.
TEST_F(PlayerHealthTest, FromFullThirstAndHungerWarnAfter800SecondsAndFailJustAfter990) {
  const float dt = static_cast<float>(engine.config().frameTime);
  float model = std::clamp(1.0f - PlayerHealth::kDrainPerSecond * dt, 0.0f, 1.0f);  // the creation frame drained once
  bool warned = false, failed = false;
  long warnFrame = -1, failFrame = -1;
  for (long frame = 2; frame <= 61000; ++frame) {
    frames(1);
    if (!failed) model = std::clamp(model - PlayerHealth::kDrainPerSecond * dt, 0.0f, 1.0f);
    if (!warned && model < 0.2f && model > 0.01f) warned = true, warnFrame = frame;
    if (!failed && model < 0.01f) failed = true, failFrame = frame;
    ASSERT_EQ(static_cast<float>(vitals.ThirstObject->fillAmount), model) << "frame " << frame;
    ASSERT_EQ(static_cast<float>(vitals.HungerObject->fillAmount), model) << "frame " << frame;
    ASSERT_EQ(shown(vitals.refillmsgthirst), warned) << "frame " << frame;
    ASSERT_EQ(shown(vitals.refillmsghunger), warned) << "frame " << frame;
    ASSERT_EQ(shown(vitals.failedob), failed) << "frame " << frame;
  }
  EXPECT_NEAR(warnFrame * dt, 800.0, 1.0);
  EXPECT_NEAR(failFrame * dt, 990.0, 1.0);
  EXPECT_FALSE(shown(vitals.Refillmsghealth));
  for (ObjectRef o : vitals.whenFailed) EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

// Exactly 0.01 sits between the two bands. The drain is held so the gauges stay on it.
TEST_F(PlayerHealthTest, AVitalAtExactlyOneHundredthNeitherWarnsNorFails) {
  struct Case {
    const char* what;
    float fill;
    bool warns;
    bool fails;
  };
  const Case cases[] = {
      {"just above the warning band", 0.2f, false, false},
      {"inside the warning band", 0.1f, true, false},
      {"just above one hundredth", 0.0100001f, true, false},
      {"exactly one hundredth", 0.01f, false, false},
      {"just below one hundredth", 0.0099999f, false, true},
  };
  PlayerHealth::startloss = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vitals.ThirstObject->fillAmount = c.fill;
    vitals.HungerObject->fillAmount = c.fill;
    frames(3);
    EXPECT_EQ(static_cast<float>(vitals.ThirstObject->fillAmount), c.fill);
    EXPECT_EQ(shown(vitals.refillmsgthirst), c.warns);
    EXPECT_EQ(shown(vitals.refillmsghunger), c.warns);
    EXPECT_EQ(shown(vitals.failedob), c.fails);
    if (c.fails) break;
  }
}

// The drain itself lands on 0.01: one frame's step above it, in the float
// arithmetic of a real frame. That frame hides the warning and does not fail;
// the next one, below 0.01, fails.
TEST_F(PlayerHealthTest, ADrainLandingOnExactlyOneHundredthNeitherWarnsNorFails) {
  const float step = PlayerHealth::kDrainPerSecond * static_cast<float>(engine.config().frameTime);
  const float above = 0.01f + step;
  ASSERT_EQ(above - step, 0.01f) << "a start one float step off would not land on 0.01";
  PlayerHealth::startloss = 1;
  vitals.ThirstObject->fillAmount = above;
  vitals.HungerObject->fillAmount = above;
  frames(1);
  ASSERT_TRUE(shown(vitals.refillmsgthirst));
  ASSERT_TRUE(shown(vitals.refillmsghunger));

  PlayerHealth::startloss = 0;
  frames(1);
  EXPECT_EQ(static_cast<float>(vitals.ThirstObject->fillAmount), 0.01f);
  EXPECT_EQ(static_cast<float>(vitals.HungerObject->fillAmount), 0.01f);
  EXPECT_FALSE(shown(vitals.refillmsgthirst));
  EXPECT_FALSE(shown(vitals.refillmsghunger));
  EXPECT_FALSE(shown(vitals.failedob));
  EXPECT_EQ(Time::timeScale(), 1.0f);

  frames(1);
  EXPECT_LT(static_cast<float>(vitals.ThirstObject->fillAmount), 0.01f);
  EXPECT_TRUE(shown(vitals.failedob));
  EXPECT_FALSE(shown(vitals.refillmsgthirst)) << "hidden on the frame before, and failure leaves it so";
}

TEST_F(PlayerHealthTest, HealthAtExactlyOneHundredthByDamageNeitherWarnsNorFails) {
  vitals.TakeDamage(99.0f);
  frames(3);
  EXPECT_FLOAT_EQ(vitals.currentHealth, 1.0f);
  EXPECT_EQ(static_cast<float>(vitals.healthSlider->fillAmount), 0.01f);
  EXPECT_FALSE(shown(vitals.Refillmsghealth));
  EXPECT_FALSE(shown(vitals.failedob));
  vitals.TakeDamage(-0.5f);
  frames(1);
  EXPECT_TRUE(shown(vitals.Refillmsghealth));
}

TEST_F(PlayerHealthTest, DamageBeyondZeroFailsAndAHealthKitLaterDoesNotUndoIt) {
  vitals.TakeDamage(30.0f);
  frames(1);
  EXPECT_FLOAT_EQ(vitals.healthSlider->fillAmount, 0.7f);
  EXPECT_FALSE(shown(vitals.failedob));

  // From 70 to below zero in one hit: failure without the label ever shown.
  vitals.TakeDamage(100.0f);
  EXPECT_FLOAT_EQ(vitals.currentHealth, -30.0f);
  EXPECT_EQ(static_cast<float>(vitals.healthSlider->fillAmount), 0.0f);
  EXPECT_FALSE(shown(vitals.failedob)) << "the check is the next frame's";
  frames(1);
  EXPECT_TRUE(shown(vitals.failedob));
  EXPECT_FALSE(shown(vitals.Refillmsghealth));
  EXPECT_EQ(Time::timeScale(), 0.0f);

  vitals.currentHealth = 100.0f;  // what the health kit writes
  vitals.TakeDamage(0.0f);
  frames(5);
  EXPECT_FLOAT_EQ(vitals.healthSlider->fillAmount, 1.0f);
  EXPECT_TRUE(shown(vitals.failedob));
  for (ObjectRef o : vitals.whenFailed) EXPECT_FALSE(o->activeSelf());
}

TEST_F(PlayerHealthTest, ALabelShownWhenItsVitalEmptiesStaysShownOnTheFailureScreen) {
  vitals.ThirstObject->fillAmount = 0.05f;
  frames(1);
  ASSERT_TRUE(shown(vitals.refillmsgthirst));
  vitals.ThirstObject->fillAmount = 0.0f;
  frames(2);
  EXPECT_TRUE(shown(vitals.failedob));
  EXPECT_TRUE(shown(vitals.refillmsgthirst));
}

TEST_F(PlayerHealthTest, NothingDrainsWhileTimeIsStoppedOrTheDrainIsHeld) {
  const float before = vitals.ThirstObject->fillAmount;
  engine.setTimeScale(0.0f);
  frames(600);
  EXPECT_EQ(static_cast<float>(vitals.ThirstObject->fillAmount), before);
  EXPECT_EQ(static_cast<float>(vitals.HungerObject->fillAmount), before);

  engine.setTimeScale(1.0f);
  PlayerHealth::startloss = 1;
  frames(600);
  EXPECT_EQ(static_cast<float>(vitals.ThirstObject->fillAmount), before);

  PlayerHealth::startloss = 0;
  frames(600);
  EXPECT_NEAR(vitals.ThirstObject->fillAmount, before - 0.01f, 5e-5);
  EXPECT_NEAR(vitals.HungerObject->fillAmount, before - 0.01f, 5e-5);
}

TEST_F(PlayerHealthTest, CreationStartsTimeClearsTheDrainHoldAndHidesWarningsAndThePanel) {
  engine.registerScene(200, "vitals", [](Scene& s) {
    PlayerHealth& h = buildVitals(s, 80.0f);
    for (auto* label : {&h.Refillmsghealth, &h.refillmsghunger, &h.refillmsgthirst}) label->object()->setActive(true);
    h.failedob->setActive(true);
    h.healthSlider->fillAmount = 0.5f;
  });
  engine.setTimeScale(0.0f);
  PlayerHealth::startloss = 1;
  engine.loadScene(200);
  frames(2);
  PlayerHealth& fresh = *scene().findComponent<PlayerHealth>();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(PlayerHealth::startloss, 0);
  EXPECT_FLOAT_EQ(fresh.currentHealth, 80.0f);
  EXPECT_FLOAT_EQ(fresh.healthSlider->fillAmount, 0.5f) << "the gauge keeps its authored fill until the first damage";
  EXPECT_FALSE(shown(fresh.Refillmsghealth));
  EXPECT_FALSE(shown(fresh.refillmsghunger));
  EXPECT_FALSE(shown(fresh.refillmsgthirst));
  EXPECT_FALSE(shown(fresh.failedob));
  EXPECT_EQ(PlayerHealth::player.get(), &fresh);
}

TEST_F(PlayerHealthTest, ASecondInstanceDestroysItsOwnObjectAndTheFirstStaysThePlayer) {
  ASSERT_EQ(PlayerHealth::player.get(), &vitals);
  PlayerHealth& second = buildVitals(scene());
  GameObject& secondObject = second.gameObject();
  ObjectRef secondRef = secondObject.ref();
  ObjectRef secondPanel = second.failedob;
  frames(1);
  EXPECT_FALSE(secondRef) << "destroyed at the end of its first frame";
  EXPECT_FALSE(secondPanel->activeSelf()) << "its creation still ran to the end";
  EXPECT_EQ(PlayerHealth::player.get(), &vitals);
  EXPECT_EQ(scene().findComponents<PlayerHealth>().size(), 1u);
}

TEST_F(PlayerHealthTest, AfterASceneLoadTheNewInstanceIsThePlayer) {
  engine.registerScene(200, "vitals", [](Scene& s) { buildVitals(s); });
  engine.loadScene(200);
  frames(2);
  PlayerHealth* fresh = scene().findComponent<PlayerHealth>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(PlayerHealth::player.get(), fresh);
}

TEST_F(PlayerHealthTest, ThePlayerNeverCollidesWithTheGunPlane) {
  Collider& own = *vitals.gameObject().get<Collider>();
  Collider& plane = *vitals.ignoregunplane->get<Collider>();
  EXPECT_TRUE(own.ignoresCollisionWith(plane));
}

TEST(PlayerHealthFailure, StopsTimeAndAsksForTheLevelFailedAdOnce) {
  AdWorld world;
  world.makeManager();
  world.fillStartupLoads();
  PlayerHealth& vitals = buildVitals(world.scene());
  world.frames(1);
  ASSERT_EQ(world.primary->loadsRequested(ads::AdFormat::Interstitial), 1);

  vitals.TakeDamage(500.0f);
  world.frames(1);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(world.onScreen(), "primary interstitial");
  // The manager asks for the next interstitial once it has shown one.
  EXPECT_EQ(world.primary->loadsRequested(ads::AdFormat::Interstitial), 2);
  world.closeAll();
  world.primary->completeLoad(ads::AdFormat::Interstitial, true);

  // Time let run again while still failed: the panel stays, but neither the
  // stop nor the ad comes again.
  world.engine.setTimeScale(1.0f);
  world.frames(30);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(world.onScreen(), "nothing");
  EXPECT_EQ(world.primary->loadsRequested(ads::AdFormat::Interstitial), 2);
  EXPECT_TRUE(shown(vitals.failedob));
}

// The failure asks for its own placement: with the secondary video ready it
// is the video, where a pause would have shown the loaded interstitial.
TEST(PlayerHealthFailure, WithTheSecondaryVideoReadyTheFailureShowsIt) {
  AdWorld world;
  world.makeManager();
  world.fillStartupLoads();
  world.makeReady("video");
  PlayerHealth& vitals = buildVitals(world.scene());
  world.frames(1);
  vitals.TakeDamage(500.0f);
  world.frames(1);
  EXPECT_EQ(world.onScreen(), "secondary video");
}

TEST_F(PlayerHealthTest, FailureWithoutAnAdManagerStillStopsTime) {
  vitals.HungerObject->fillAmount = 0.0f;
  frames(1);
  EXPECT_TRUE(shown(vitals.failedob));
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace tw::test
