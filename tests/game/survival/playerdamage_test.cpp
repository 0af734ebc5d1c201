// The sea's volume: the underwater look, the weapon buttons, the fog, the
// sounds, the damage per frame and the drops after leaving.

#include "game/survival/foggenerator.h"
#include "platform/core/time.h"
#include "platform/media/render_settings.h"
#include "water_fixture.h"

namespace tw::test {
namespace {

using Playerdamage = WaterTest;

// Moves a player in and out of the sea's trigger volume and checks what each crossing and each
// frame does to the screen, the weapon buttons, the fog, the sounds and the health. The tests call
// enter and leave, run frames, then read the volume's component, the player's vitals and the
// global render settings. This helper checks the wet and the dry look as exact opposites, so a
// half-applied switch fails in either direction. Time scale matters throughout: damage and the
// delayed hiding of the drops both stop at 0.
void expectLook(playerdamage& w, bool underwater) {
  EXPECT_EQ(w.UnderwaterEffect->activeSelf(), underwater);
  EXPECT_EQ(w.OriginalEffect->activeSelf(), !underwater);
  EXPECT_EQ(w.bubbles->activeSelf(), underwater);
  for (const Ref<Button>& b : w.WeaponsBtn) {
    EXPECT_EQ(b->interactable, !underwater) << b->gameObject().name();
    EXPECT_EQ(b->gameObject().get<Image>()->raycastTarget, !underwater) << b->gameObject().name();
  }
  const RenderSettings& fog = RenderSettings::current();
  if (underwater) {
    EXPECT_EQ(fog.fogColor, Color(0.22f, 0.65f, 0.77f, 0.5f));
    EXPECT_FLOAT_EQ(fog.fogDensity, 0.03f);
  } else {
    EXPECT_EQ(fog.fogColor, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(fog.fogDensity, 0.002f);
  }
}

TEST_F(Playerdamage, CreationHidesTheDropsAndTouchesNothingElse) {
  EXPECT_FALSE(water->dropsonscreen->activeSelf());
  EXPECT_TRUE(water->OriginalEffect->activeSelf());
  EXPECT_FALSE(water->damage);
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.002f);
  EXPECT_TRUE(audio().played().empty());
}

TEST_F(Playerdamage, EnteringGivesTheUnderwaterLookAndLeavingTakesItBack) {
  enter();
  expectLook(*water, true);
  ASSERT_EQ(audio().played().size(), 1u);
  EXPECT_EQ(audio().played()[0].clip, "watersplash");
  EXPECT_FLOAT_EQ(audio().played()[0].volume, 1.0f);
  EXPECT_FALSE(water->dropsonscreen->activeSelf());

  leave();
  expectLook(*water, false);
  ASSERT_EQ(audio().played().size(), 2u);
  EXPECT_EQ(audio().played()[1].clip, "wateremergeout");
  EXPECT_FLOAT_EQ(audio().played()[1].volume, 1.0f);
  EXPECT_TRUE(water->dropsonscreen->activeSelf());
  seconds(1.9);
  EXPECT_TRUE(water->dropsonscreen->activeSelf());
  // The drops are hidden 2 s after leaving: still shown at 1.9 s, gone at 2.1 s.
  seconds(0.2);
  EXPECT_FALSE(water->dropsonscreen->activeSelf());
}

TEST_F(Playerdamage, HealthFallsByATenthOnEveryFrameInTheWaterAndNotOutside) {
  enter();
  // Read after enter, so that damage taken on the frames spent getting into the water stays out of
  // the sum.
  const float before = vitals.currentHealth;
  frames(60);
  EXPECT_NEAR(vitals.currentHealth, before - 6.0f, 1e-3f);
  EXPECT_NEAR(vitals.healthSlider->fillAmount, (before - 6.0f) / 100.0f, 1e-5f);
  // At 30 frames a second the loss per second halves: it is per frame.
  engine.frame(1.0 / 30.0);
  // The 61st frame costs 0.1 like the others, 6.1 in total. A rate of 6 per second would have
  // taken 0.2 for this frame of twice the length.
  EXPECT_NEAR(vitals.currentHealth, before - 6.1f, 1e-3f);

  leave();
  const float dry = vitals.currentHealth;
  frames(120);
  EXPECT_FLOAT_EQ(vitals.currentHealth, dry);
}

TEST_F(Playerdamage, DryFramesKeepTheGaugeCurrentAfterAHealthKit) {
  vitals.TakeDamage(40.0f);
  // Health is written directly here, past TakeDamage, so the gauge is still at its old value until
  // the next frame refreshes it, even out of the water.
  vitals.currentHealth = 100.0f;
  frames(1);
  EXPECT_FLOAT_EQ(vitals.healthSlider->fillAmount, 1.0f);
}

TEST_F(Playerdamage, NoDamageWhileTimeIsStoppedAndItGoesOnWhenTimeRuns) {
  enter();
  engine.setTimeScale(0.0f);
  const float paused = vitals.currentHealth;
  frames(600);
  EXPECT_FLOAT_EQ(vitals.currentHealth, paused);
  EXPECT_FALSE(vitals.failedob->activeSelf());
  // Stopped time only suspends the loss; the player still counts as being in the water, so damage
  // resumes without a new entry.
  EXPECT_TRUE(water->damage);
  // The call goes on with 0: a kit used on the pause screen shows on the gauge.
  vitals.currentHealth = 100.0f;
  frames(1);
  EXPECT_FLOAT_EQ(vitals.healthSlider->fillAmount, 1.0f);
  // Puts back the value from before the kit, so the ten frames below can be measured against it:
  // 10 times 0.1 is 1.
  vitals.currentHealth = paused;

  engine.setTimeScale(1.0f);
  frames(10);
  EXPECT_NEAR(vitals.currentHealth, paused - 1.0f, 1e-4f);
}

TEST_F(Playerdamage, StayingInTheWaterFailsTheRunOnceTheGaugeIsEmpty) {
  enter();
  frames(1000);  // 100 health at a tenth a frame
  EXPECT_TRUE(vitals.failedob->activeSelf());
  // The failure stops time, and with time stopped the volume takes no more health, which the next
  // 60 frames confirm.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const float failedAt = vitals.currentHealth;
  frames(60);
  EXPECT_FLOAT_EQ(vitals.currentHealth, failedAt) << "nothing drowns behind the failure panel";
}

TEST_F(Playerdamage, OtherTagsChangeNothing) {
  // The lower-case "player" shows that the tag match is case-sensitive.
  for (const char* tag : {"Shark", "barrel", "Untagged", "player"}) {
    SCOPED_TRACE(tag);
    GameObject& other = scene().create(std::string("visitor ") + tag, tag);
    other.setPosition(kOnRaft + Vec3(5.0f, 0.0f, 0.0f));
    // Kinematic, so gravity doesn't carry the visitor away from where setPosition puts it.
    other.add<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
    other.add<Collider>();
    frames(3);
    other.setPosition(kInWater);
    frames(6);
    EXPECT_FALSE(water->damage);
    expectLook(*water, false);
    other.setPosition(kOnRaft);
    frames(6);
    EXPECT_FALSE(water->dropsonscreen->activeSelf());
    scene().destroy(other);
    frames(1);
  }
  EXPECT_TRUE(audio().played().empty());
  EXPECT_FLOAT_EQ(vitals.currentHealth, 100.0f);
}

// Each leave schedules its own call, and neither a new entry nor a second leave cancels the first.
// Counting from the first leave, its call is due at 2 s and the second one at a little over 2.5 s.
TEST_F(Playerdamage, TwoLeavesScheduleTwoCallsAndEachHidesTheDrops) {
  enter();
  leave();
  seconds(0.5);
  enter();
  EXPECT_TRUE(water->dropsonscreen->activeSelf()) << "shown under water until the pending call";
  leave();
  seconds(0.5);
  water->dropsonscreen->setActive(true);
  seconds(1.0);  // two seconds after the first leave
  EXPECT_FALSE(water->dropsonscreen->activeSelf());
  EXPECT_TRUE(water->isInvoking("off"));
  // Shown again by hand, because the first call has already hidden the drops and the second would
  // otherwise have no visible effect.
  water->dropsonscreen->setActive(true);
  seconds(0.6);  // past two seconds after the second
  EXPECT_FALSE(water->dropsonscreen->activeSelf());
  EXPECT_FALSE(water->isInvoking("off"));
}

TEST_F(Playerdamage, ThePendingDropsWaitWhileTimeIsStopped) {
  enter();
  leave();
  engine.setTimeScale(0.0f);
  // These frames would outlast the 2 s delay if it ran on real time.
  frames(300);
  EXPECT_TRUE(water->dropsonscreen->activeSelf());
  engine.setTimeScale(1.0f);
  seconds(2.1);
  EXPECT_FALSE(water->dropsonscreen->activeSelf());
}

TEST_F(Playerdamage, APlayerDeactivatedInTheWaterLeavesItAndComesBackDry) {
  enter();
  player().setActive(false);
  // Checked with no frame in between: deactivating the player has to end the contact at once, with
  // the full change of look and the sound of leaving.
  EXPECT_FALSE(water->damage);
  expectLook(*water, false);
  EXPECT_EQ(audio().playCount("wateremergeout"), 1);

  // Moved while inactive, so that it wakes outside the volume and any contact remembered from
  // before would show up as damage.
  player().setPosition(kOnRaft);
  player().setActive(true);
  frames(10);
  EXPECT_FALSE(water->damage);
  expectLook(*water, false);
  const float health = vitals.currentHealth;
  frames(30);
  EXPECT_FLOAT_EQ(vitals.currentHealth, health);
}

TEST_F(Playerdamage, WithoutALivePlayerTheVolumeSkipsTheDamage) {
  enter();
  // Only the shared handle is cleared. The vitals object still exists, so its health can be read
  // to show that nothing was taken.
  PlayerHealth::player = {};
  const float health = vitals.currentHealth;
  frames(10);
  EXPECT_FLOAT_EQ(vitals.currentHealth, health);

  // The vitals' object destroyed: the handle reads as none and nothing is followed.
  PlayerHealth::player = &vitals;
  // From here on vitals refers to a destroyed object, so the test reads only the handle, which
  // must turn empty by itself.
  scene().destroy(vitals.gameObject());
  frames(10);
  EXPECT_FALSE(PlayerHealth::player);
}

TEST_F(Playerdamage, FogGeneratorGivesTheUnderwaterFogOnAPlayersContactOnly) {
  GameObject& rock = scene().create("rock");
  rock.setPosition(Vec3(20.0f, 0.0f, 20.0f));
  rock.setLocalScale(Vec3(4.0f, 1.0f, 4.0f));
  rock.add<Collider>();
  rock.add<foggenerator>();
  // Lets a ball with the given tag fall for a second onto the rock. The two calls use x 19 and 21,
  // which keeps the balls apart.
  auto drop = [&](const char* tag, float x) {
    GameObject& ball = scene().create(std::string("ball ") + tag, tag);
    ball.setPosition(Vec3(x, 1.5f, 20.0f));
    ball.add<Rigidbody>();
    ball.add<Collider>([](Collider& c) { c.shape = ColliderShape::Sphere; });
    seconds(1.0);
  };
  // The barrel has to go first: the fog stays changed after a player's contact, so the dry density
  // could not be checked afterwards.
  drop("barrel", 19.0f);
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.002f);
  drop("Player", 21.0f);
  EXPECT_EQ(RenderSettings::current().fogColor, Color(0.22f, 0.65f, 0.77f, 0.5f));
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.03f);
}

}  // namespace
}  // namespace tw::test
