// The presentation pieces the game's scenes place: loading-screen tips, a
// sliding panel with tabs, the spinning splash logo and the spear's clips.

#include <vector>

#include "game/presentation/crossbowanimation.h"
#include "game/presentation/inventorypressed.h"
#include "game/presentation/tipsshown.h"
#include "platform/core/game_object.h"
#include "platform/media/animation_player.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content/loading_tips.h"
#include "scenes/content/sliding_panel.h"
#include "scenes/content/splash_logo.h"
#include "scenes/content/spear_clips.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

using PresentationContentTest = test::EngineTest;

// Builds each presentation piece in the fixture's scene through its content function, then steps
// frames and reads back the state a player would see: enabled images, panel position, facing
// direction, clips played. Where timing matters the tests call `engine.frame(0.25)`, a step that
// adds up exactly in binary, so a change can be pinned to a frame. The last test leaves out a
// required object and expects the scene to be refused.
TEST_F(PresentationContentTest, LoadingTipsShowOneTipAtATimeOnTheScreen) {
  GameObject& screen = scene().create("loading screen");
  screen.add<RectTransform>();
  LoadingTipsParams params;
  params.screen = &screen;
  params.tips = {"tip-a", "tip-b", "tip-c"};
  const LoadingTips tips = addLoadingTips(scene(), params);
  ASSERT_EQ(tips.images.size(), 3u);
  EXPECT_EQ(tips.tipsShown->gameObject().parent(), &screen);
  auto shown = [&] {
    // Collects every enabled image, so comparing with a one-element list also fails if two tips
    // show at once.
    std::vector<int> out;
    for (std::size_t i = 0; i < tips.images.size(); ++i)
      if (tips.images[i]->enabled()) out.push_back(int(i));
    return out;
  };
  EXPECT_TRUE(shown().empty()) << "none before the first frame";
  frames(1);
  EXPECT_EQ(shown(), std::vector<int>{0});
  EXPECT_EQ(tips.images[0]->sprite, "tip-a");
  // 81 steps of 0.25 are 20.25 seconds: long enough for one change of tip, too short for a second.
  for (int i = 0; i < 81; ++i) engine.frame(0.25);
  EXPECT_EQ(shown(), std::vector<int>{1});
}

TEST_F(PresentationContentTest, TheSlidingPanelComesUpFromBelowAndItsTabsHighlight) {
  SlidingPanelParams params;
  params.position = Vec2(0.0f, 20.0f);
  // With a smoothing of 1 the slide covers its whole distance in a single frame, so each position
  // below can be compared exactly.
  params.smooth = 1.0f;
  params.tabs = {"Craft", "Convert", "Use"};
  const SlidingPanel panel = addSlidingPanel(scene(), params);
  RectTransform* rect = panel.panel->get<RectTransform>();
  // Before any frame the panel waits at y -740, and the first frame brings it to 20.
  EXPECT_EQ(rect->anchoredPosition, Vec2(0.0f, -720.0f - 20.0f));
  frames(1);
  EXPECT_EQ(rect->anchoredPosition, Vec2(0.0f, 20.0f));

  auto highlighted = [&] {
    std::vector<int> out;
    for (std::size_t i = 0; i < panel.tabBar->pressed.size(); ++i)
      if (panel.tabBar->pressed[i]->activeSelf()) out.push_back(int(i));
    return out;
  };
  EXPECT_EQ(highlighted(), std::vector<int>{0});
  panel.tabButtons[2]->click();
  frames(1);
  EXPECT_EQ(highlighted(), std::vector<int>{2});

  panel.slideIn->CloseWindow();
  frames(1);
  // Closing does not retrace the way in: the panel leaves upwards, to y 900.
  EXPECT_EQ(rect->anchoredPosition, Vec2(0.0f, 900.0f));
}

TEST_F(PresentationContentTest, TheSplashLogoSpinsEveryFrameWhileTheGameWaits) {
  GameObject& logo = addSplashLogo(scene(), {});
  engine.setTimeScale(0.0f);
  // 60 frames of 1.5 degrees make 90, which turns forward from +z to +x. With the time scale at 0,
  // a spin based on scaled time would not move at all.
  frames(60);  // 1.5 degrees a frame about its own vertical axis
  const Vec3 forward = logo.forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
}

TEST_F(PresentationContentTest, TheSpearPlaysItsThrustAndThreeSecondsLaterItsReturn) {
  GameObject& spear = scene().create("spear");
  const Ref<CrossbowAnimation> clips = addSpearClips(scene(), SpearClipsParams{&spear});
  ASSERT_TRUE(clips);
  EXPECT_EQ(clips->gameObject().parent(), &spear);
  EXPECT_FALSE(scene().refused());
  AnimationPlayer& player = *clips->gameObject().get<AnimationPlayer>();
  clips->gameObject().sendMessage("animtionshoot");
  // 11 steps reach 2.75 seconds, where only the thrust has played; the twelfth, below, reaches 3.0
  // and starts the return.
  for (int i = 0; i < 11; ++i) engine.frame(0.25);
  EXPECT_EQ(player.played(), std::vector<AnimationClip>{"shoot"});
  engine.frame(0.25);
  EXPECT_EQ(player.played(), (std::vector<AnimationClip>{"shoot", "getitem"}));
}

TEST_F(PresentationContentTest, SpearClipsWithoutASpearRefuseTheScene) {
  addSpearClips(scene(), {});
  // No frame has run: the refusal comes from the builder call itself, and the error names the
  // clips' own object, "spear model".
  EXPECT_TRUE(scene().refused());
  EXPECT_EQ(log.count("object \"spear model\", field \"spear\""), 1);
}

}  // namespace
}  // namespace tw
