// The launcher: charging, throwing, the class-wide flags and the reload sound.

#include "game/state/tags.h"
#include "hook_test_support.h"
#include "platform/core/time.h"
#include "platform/media/line_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/content/hook_hud.h"

namespace tw::test {
namespace {

class LauncherTest : public HookSceneTest {};

TEST_F(LauncherTest, TheThrowForceFollowsHowLongTheButtonWasHeld) {
  struct Case {
    const char* what;
    int heldFrames;
    float timeScale;
    float force;
  };
  const Case cases[] = {
      {"a tap of three frames", 3, 1.0f, 50.0f},
      {"a hold of one second", 60, 1.0f, 1000.0f},
      {"a hold of two seconds", 120, 1.0f, 1000.0f},
      {"a hold while paused", 60, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadFixture();
    engine.setTimeScale(c.timeScale);
    throwAfterFrames(c.heldFrames);
    ASSERT_NE(hook(), nullptr);
    EXPECT_NEAR(hook()->Forceget, c.force, 1e-3);
    EXPECT_FLOAT_EQ(forceBar().fillAmount, 0.0f);
    engine.setTimeScale(1.0f);
  }
}

// The forward push goes along the aim object's own forward axis, not the
// launcher's or the hook's: the aim is turned on its own. Each throw's velocity
// is the straight throw's with its forward part turned onto the aim.
TEST_F(LauncherTest, TheThrowGoesAlongTheAimObjectsForwardAxis) {
  const Vec3 aims[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {0.0f, -135.0f, 0.0f}, {-30.0f, 0.0f, 0.0f},
                       {20.0f, 60.0f, 0.0f}};
  Vec3 straight{0.0f};
  for (const Vec3& euler : aims) {
    SCOPED_TRACE(::testing::Message() << "aim turned by " << euler.x << ", " << euler.y << ", " << euler.z);
    loadFixture();
    GameObject& aim = *scene().findWithTag("instant");
    aim.setLocalRotation(fromEuler(euler));
    throwAfterFrames(60);
    // Frames of one physics step each, so every case gets the same steps.
    for (int step = 0; step < 3; ++step) engine.frame(0.02);
    ASSERT_NE(hook(), nullptr);
    ASSERT_NEAR(hook()->Forceget, 1000.0f, 1e-2f);
    const Vec3 v = hook()->gameObject().get<Rigidbody>()->velocity();
    if (euler == Vec3(0.0f)) {
      straight = v;
      ASSERT_GT(straight.z, 10.0f);
      continue;
    }
    const Vec3 expected = straight + straight.z * (aim.forward() - kForward);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(v[axis], expected[axis], 1e-2f) << "axis " << axis;
  }
}

TEST_F(LauncherTest, AThrowCreatesOneHookOnTheRaftAndRaisesFire) {
  throwAfterFrames(3);
  Collideandgetobjectback* h = hook();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->gameObject().parent(), launcher().Raft.get());
  EXPECT_NEAR(glm::distance(h->gameObject().position(), hookfixture::kLauncher), 0.0f, 1e-5);
  EXPECT_TRUE(InstantiateHook::Fire);
  EXPECT_FALSE(InstantiateHook::findoff);
  EXPECT_FALSE(launcher().hooktoshowoff->activeSelf());
  EXPECT_EQ(launcherAudio().playCount("firesound"), 1);
  EXPECT_EQ(launcher().gameObject().get<AnimationPlayer>()->current(), "fire");
}

TEST_F(LauncherTest, PressAndReleaseDoNothingWhileAHookIsOut) {
  throwAfterFrames(3);
  frames(5);
  forceBar().fillAmount = 0.3f;
  const int sounds = launcherAudio().playCount("loadsound");

  throwButton().press();
  frames(10);
  EXPECT_FALSE(field(launcher(), "enter").truth);
  EXPECT_EQ(launcherAudio().playCount("loadsound"), sounds);
  throwButton().release();
  EXPECT_EQ(scene().findComponents<Collideandgetobjectback>().size(), 1u);
  EXPECT_FLOAT_EQ(forceBar().fillAmount, 0.3f);
}

TEST_F(LauncherTest, TheReloadSoundPlaysOncePerThrowAndTheModelComesBack) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    throwAfterFrames(30);
    runUntilHookGone();
    EXPECT_FALSE(InstantiateHook::Fire);
    EXPECT_TRUE(InstantiateHook::findoff);
    frames(30);
    // One for the press, one when the hook came back.
    EXPECT_EQ(launcherAudio().playCount("loadsound"), 2 * round);
    launcher().hooktoshowoff->setActive(false);
    frames(1);
    EXPECT_TRUE(launcher().hooktoshowoff->activeSelf());
  }
}

TEST_F(LauncherTest, ALaterSceneStartsWithClearFlagsWhenAHookWasOut) {
  throwAfterFrames(3);
  ASSERT_TRUE(InstantiateHook::Fire);
  loadFixture();
  EXPECT_EQ(hook(), nullptr);
  EXPECT_FALSE(InstantiateHook::Fire);
  EXPECT_FALSE(InstantiateHook::findoff);
  throwAfterFrames(3);
  EXPECT_NE(hook(), nullptr);
}

// A hook that could not fly or come back refuses the scene with one line naming
// the launcher, its Hook field and what is wrong: the template, or what the
// hook finds in the scene as it starts. The field keeps what the author set.
TEST_F(LauncherTest, AHookThatCannotReturnRefusesTheScene) {
  enum class Rest { Shown, Missing, Hidden };
  struct Case {
    const char* what;
    float speed;
    bool withHook;
    bool template_;
    std::string why;
    bool withParts = true;  // the body, collider, line and item point the flight needs
    Rest rest = Rest::Shown;
  };
  const Case cases[] = {
      {"speed 0", 0.0f, true, true, "template \"bad hook\" has Speedofhookback 0; it must be above 0"},
      {"negative speed", -1.5f, true, true, "template \"bad hook\" has Speedofhookback -1.5; it must be above 0"},
      {"no hook component", 2.0f, false, true, "template \"bad hook\" carries no Collideandgetobjectback"},
      {"no template", 2.0f, true, false, "no hook template"},
      {"nothing to fly or carry with", 2.0f, true, true,
       "template \"bad hook\" lacks a Rigidbody, a Collider, a LineRenderer, a first child to carry the catch", false},
      {"no rest pose to come back to", 2.0f, true, true,
       "the hook it throws needs an object tagged \"hookstartpoint\"", true, Rest::Missing},
      {"a rest pose that is not active", 2.0f, true, true,
       "the hook it throws needs an object tagged \"hookstartpoint\"", true, Rest::Hidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Template bad{"bad hook", identityRotation(), [&](GameObject& root) {
                         if (c.withParts) {
                           root.add<Rigidbody>();
                           root.add<Collider>();
                           root.add<LineRenderer>();
                           root.addChild("item point");
                         }
                         if (c.withHook) root.add<Collideandgetobjectback>([&](auto& h) { h.Speedofhookback = c.speed; });
                       }};
    const Template* authored = c.template_ ? &bad : nullptr;
    engine.registerScene(300, "broken launcher", [&](Scene& s) {
      // What the hook finds by tag as it starts: the collection labels, the player, the rod tip, the aim, the rest pose.
      addHookHud(s, {});
      for (const char* tag : {tags::kPlayer, tags::kStartpoint, tags::kInstant}) s.create(tag, tag);
      if (c.rest != Rest::Missing) s.create("rest", tags::kHookstartpoint).setActive(c.rest == Rest::Shown);
      s.create("launcher").add<InstantiateHook>([&](InstantiateHook& h) { h.Hook = authored; });
    });
    log.clear();
    engine.loadScene(300);
    frames(1);
    ASSERT_TRUE(scene().refused());
    EXPECT_EQ(log.count("scene \"broken launcher\" refused: object \"launcher\", field \"Hook\": " + c.why), 1);
    EXPECT_EQ(log.count("refused"), 1);
    EXPECT_EQ(launcher().Hook, authored) << "as the author set it";
    const long ran = engine.frameCount();
    frames(10);
    EXPECT_EQ(engine.frameCount(), ran);
  }
  // The fixture's own launcher is sound.
  loadFixture();
  EXPECT_FALSE(scene().refused());
}

}  // namespace
}  // namespace tw::test
