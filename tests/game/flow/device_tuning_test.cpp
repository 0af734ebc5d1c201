// Quality tuning by memory size and the F5 display toggle, on small scenes
// stepped frame by frame.

#include <gtest/gtest.h>

#include <string>

#include "game/flow/fullscreenoption.h"
#include "game/flow/optimizegame.h"
#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/media/camera.h"
#include "platform/media/particle_system.h"
#include "platform/media/render_settings.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

// Fixture for the tuner tests. Tests that call tune() more than once keep working in the same
// scene, so the tuners of earlier calls are still there when a later one is created.
class TuningTest : public EngineTest {
 protected:
  // Run the tuner's creation step in a scene that already holds what it tunes.
  void tune(int memoryMB) {
    // The memory size has to be set before the frame runs, because that frame performs the
    // creation step in which the tuner picks its tier.
    Device::current().setSystemMemoryMB(memoryMB);
    scene().create("tuner").add<OptimizeGame>();
    frames(1);
  }
};

// Each band includes its lower bound and excludes its upper one, so the table sits on both sides
// of every edge: 999 MB gives level 1 while 1000 MB gives level 2, and 2999 MB gives level 3 while
// 3000 MB gives level 4.
TEST_F(TuningTest, EachMemorySizeGetsItsTierWithHalfOpenBandsWithOrWithoutThingsToTune) {
  const struct {
    int mb;
    const char* line;
    int level;
    bool shadows;
    int particles;
    float farClip;
  } cases[] = {
      {999, "For 1 GB Ram", 1, false, 50, 100.0f},    {1000, "For 2 GB Ram", 2, false, 50, 200.0f},
      {1001, "For 2 GB Ram", 2, false, 50, 200.0f},   {1999, "For 2 GB Ram", 2, false, 50, 200.0f},
      {2000, "For 3 GB Ram", 3, false, 100, 500.0f},  {2999, "For 3 GB Ram", 3, false, 100, 500.0f},
      {3000, "For 4 GB Ram", 4, true, 500, 1000.0f},  {8000, "For 4 GB Ram", 4, true, 500, 1000.0f},
  };
  for (const auto& c : cases)
    for (const bool withContent : {true, false}) {
      Engine fresh;  // the render settings are global to an engine: one per case
      installPlatform(fresh);
      LogCapture lines;
      Scene& s = fresh.scene();
      // Shadows on before the tuner runs, the camera far clip and particle budget not yet the tier's.
      RenderSettings::current().setQualityLevel(RenderSettings::kDefaultQualityLevel);
      ParticleSystem* splash = nullptr;
      ParticleSystem* foam = nullptr;
      Camera* camera = nullptr;
      // The content must exist before the tuner is created. The starting values match no tier, so
      // a pass proves the tuner wrote them: a camera left at its default far clip of 1000 would
      // satisfy the 3000 MB row untouched.
      if (withContent) {
        splash = &s.create("splash").add<ParticleSystem>();
        foam = &s.create("foam").add<ParticleSystem>([](ParticleSystem& p) { p.maxParticles = 7; });
        camera = &s.create("camera").add<Camera>([](Camera& cam) { cam.farClipPlane = 3000.0f; });
      }
      Device::current().setSystemMemoryMB(c.mb);
      s.create("tuner").add<OptimizeGame>();
      fresh.runFrames(1);

      const std::string at = std::to_string(c.mb) + " MB" + (withContent ? "" : ", nothing to tune");
      EXPECT_EQ(lines.count(c.line), 1) << at;
      // Counting the part shared by all tier lines shows that no second tier ran as well; the
      // count of the full line alone would miss that.
      EXPECT_EQ(lines.count("GB Ram"), 1) << at << ": one tier line only";
      for (const LogLine& l : lines.lines()) {
        if (l.text == c.line) {
          EXPECT_EQ(l.level, LogLevel::Info) << at << ": a plain line, not a warning";
        }
      }
      EXPECT_EQ(RenderSettings::current().qualityLevel(), c.level) << at;
      EXPECT_EQ(RenderSettings::current().shadows, c.shadows) << at;
      // The three pointers are still null in this variant, so the checks below must be skipped.
      if (!withContent) continue;
      EXPECT_EQ(splash->maxParticles, c.particles) << at;
      EXPECT_EQ(foam->maxParticles, c.particles) << at;
      EXPECT_EQ(camera->farClipPlane, c.farClip) << at;
    }
}

TEST_F(TuningTest, TheTopTierLeavesShadowsAsItsQualityLevelSetsThem) {
  // A level whose preset has shadows is switched to, so shadows end up on even if they were off.
  RenderSettings::current().shadows = false;
  tune(4096);
  EXPECT_EQ(RenderSettings::current().qualityLevel(), 4);
  EXPECT_EQ(RenderSettings::current().shadows, RenderSettings::preset(4).shadows);
}

TEST_F(TuningTest, OnlyWhatIsActiveAtCreationIsTunedAndAnEmptySceneStillGetsTheGlobals) {
  tune(1500);  // nothing to tune in the scene
  EXPECT_TRUE(log.contains("For 2 GB Ram"));
  EXPECT_EQ(RenderSettings::current().qualityLevel(), 2);
  EXPECT_FALSE(RenderSettings::current().shadows);

  // Two ways of being inactive are covered: here the whole object is switched off, while the "off
  // camera" below is an active object with a disabled component.
  GameObject& later = scene().create("later splash");
  later.setActive(false);
  ParticleSystem& laterParticles = later.add<ParticleSystem>();
  Camera& off = scene().create("off camera").add<Camera>();
  off.setEnabled(false);
  Camera& on = scene().create("on camera").add<Camera>();
  ParticleSystem& now = scene().create("splash").add<ParticleSystem>();
  // 500 MB falls in the lowest tier, so the expected 50 and 100 can't come from the earlier 1500
  // MB tuner, whose tier has a far clip of 200.
  tune(500);
  EXPECT_EQ(now.maxParticles, 50);
  EXPECT_EQ(on.farClipPlane, 100.0f);
  later.setActive(true);
  off.setEnabled(true);
  // This frame gives both tuners in the scene a chance to touch the newly active components; the
  // defaults of 1000 must survive it.
  frames(1);
  EXPECT_EQ(laterParticles.maxParticles, 1000) << "activated later: keeps its own budget";
  EXPECT_EQ(off.farClipPlane, 1000.0f) << "enabled later: keeps its own far clip";
}

TEST_F(TuningTest, FiveAlternatesFullScreenAtTheDisplaysSizeAndTheWindowAndAHeldKeyCountsOnce) {
  Device& device = Device::current();
  // The display size, the starting window and the window size expected later all differ, so each
  // mode string shows where its size came from.
  device.setDisplaySize(2560, 1440);
  device.setResolution(1024, 600, false);
  scene().create("display").add<FullScreenOption>();
  frames(1);
  // Queues a key-down without a key-up, so calling it again before release() acts as a repeat of
  // the held key.
  auto press = [&] {
    engine.input().queueKeyDown("F5");
    frames(1);
  };
  auto release = [&] {
    engine.input().queueKeyUp("F5");
    frames(1);
  };
  auto mode = [&] {
    return std::to_string(device.screenWidth()) + "x" + std::to_string(device.screenHeight()) +
           (device.fullScreen() ? " full" : " window");
  };
  press();
  EXPECT_EQ(mode(), "2560x1440 full");
  // The odd number matters: if each repeat toggled, five would turn full screen into the window,
  // whereas an even number would end where it began and hide the error.
  for (int i = 0; i < 5; ++i) press();  // the key repeating while held
  frames(30);
  EXPECT_EQ(mode(), "2560x1440 full");
  release();
  EXPECT_EQ(mode(), "2560x1440 full") << "letting go does nothing";
  press();
  // Leaving full screen gives a fixed 1280x720 window, not the 1024x600 one the test started with.
  EXPECT_EQ(mode(), "1280x720 window");
  release();
  press();
  EXPECT_EQ(mode(), "2560x1440 full");
  engine.input().queueKeyDown("F6");
  frames(1);
  EXPECT_EQ(mode(), "2560x1440 full") << "other keys do nothing";
}

}  // namespace
}  // namespace tw::test
