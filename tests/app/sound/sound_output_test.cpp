// What the sound output plays in each ear: a spatial source is heard from its
// side of the listener (the active camera) and follows it as it turns, ahead
// and behind are in the middle, and every other sound is in the middle too.
// Each source here is a loop, so the device's own thread never uses it up
// before the test listens.

#include "app/sound/sound_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

struct Ears {
  float left = 0.0f, right = 0.0f;
};

class SoundOutputEars : public EngineTest {
 protected:
  SoundOutputEars() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    listener.add<Camera>();
  }
  // A looping source at `at`.
  AudioSource& source(const Vec3& at, bool spatial) {
    GameObject& o = scene().create("speaker");
    o.setPosition(at);
    return o.add<AudioSource>([&](AudioSource& a) {
      a.clip = "sea and wind ambience";
      a.loop = true;
      a.spatial = spatial;
    });
  }
  // How loud the next tenth of a second is in each ear, after the output has seen the scene.
  Ears heard() {
    sound.playNew(scene());
    std::vector<float> stereo(2 * 4800);
    sound.listen(stereo.data(), 4800);
    Ears e;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
      e.left += std::abs(stereo[i]);
      e.right += std::abs(stereo[i + 1]);
    }
    return e;
  }

  GameObject& listener = scene().create("eyes");
  SoundOutput sound;
};

enum class Side { Left, Middle, Right };

void expectFrom(const Ears& e, Side side) {
  ASSERT_GT(e.left + e.right, 1.0f) << "nothing heard";
  switch (side) {
    case Side::Left:
      EXPECT_GT(e.left, 2.0f * e.right);
      break;
    case Side::Right:
      EXPECT_GT(e.right, 2.0f * e.left);
      break;
    case Side::Middle:
      EXPECT_NEAR(e.left, e.right, 1e-3f * (e.left + e.right));
      break;
  }
}

TEST_F(SoundOutputEars, ASpatialSourceIsHeardFromItsSideAndEverythingElseInTheMiddle) {
  struct Case {
    const char* what;
    Vec3 at;
    bool spatial;
    Side side;
  };
  // The listener stands at the origin looking along +Z, so +X is its right.
  const Case cases[] = {
      {"to the right", {4, 0, 0}, true, Side::Right},
      {"to the left", {-4, 0, 0}, true, Side::Left},
      {"ahead and to the right", {3, 0, 3}, true, Side::Right},
      {"straight ahead", {0, 0, 5}, true, Side::Middle},
      {"straight behind", {0, 0, -5}, true, Side::Middle},
      {"below, in the water", {0, -3, 0}, true, Side::Middle},
      {"where the listener stands", {0, 0, 0}, true, Side::Middle},
      {"to the right, not spatial (music, the HUD)", {4, 0, 0}, false, Side::Middle},
  };
  ASSERT_TRUE(sound.open());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource& s = source(c.at, c.spatial);
    expectFrom(heard(), c.side);
    s.setEnabled(false);  // its loop stops with it
    heard();
  }
}

TEST_F(SoundOutputEars, ASoundFollowsTheListenerAndItsPlaceAsItSounds) {
  ASSERT_TRUE(sound.open());
  AudioSource& s = source({4, 0, 0}, true);
  const Ears near = heard();
  expectFrom(near, Side::Right);

  listener.setEulerAngles(Vec3(0, 180, 0));
  SCOPED_TRACE("the listener turned round");
  expectFrom(heard(), Side::Left);
  listener.setEulerAngles(Vec3(0, -90, 0));
  SCOPED_TRACE("the listener faces it");
  expectFrom(heard(), Side::Middle);

  listener.setEulerAngles(Vec3(0, 0, 0));
  s.gameObject().setPosition(Vec3(40, 0, 0));
  const Ears far = heard();
  SCOPED_TRACE("far off");
  expectFrom(far, Side::Right);
  EXPECT_LT(far.right, 0.6f * near.right) << "softer far off";
  EXPECT_GT(far.right, 0.2f * near.right) << "still heard";

  // A sound that belongs to something else (the blood on the screen, the shark) is heard from it.
  GameObject& shark = scene().create("shark");
  shark.setPosition(Vec3(-4, 0, 0));
  s.at = &shark;
  SCOPED_TRACE("heard from the object it belongs to");
  expectFrom(heard(), Side::Left);
  scene().destroy(shark);
  frames(1);
  SCOPED_TRACE("that object gone");
  expectFrom(heard(), Side::Middle);
}

TEST_F(SoundOutputEars, WithoutACameraEverySoundIsInTheMiddle) {
  listener.setActive(false);
  ASSERT_TRUE(sound.open());
  source({4, 0, 0}, true);
  expectFrom(heard(), Side::Middle);
}

// An hour of play starts thousands of sounds: the output counts them all but keeps
// only the latest names, newest last.
TEST_F(SoundOutputEars, KeepsTheLatestClipNamesOnly) {
  ASSERT_TRUE(sound.open());
  AudioSource& s = source({0, 0, 0}, false);
  const int started = static_cast<int>(SoundOutput::kClipsKept) + 40;
  for (int i = 0; i < started; ++i) {
    if (i == started - 1) s.clip = "raft music";
    s.setEnabled(true);
    sound.playNew(scene());
    s.setEnabled(false);
    sound.playNew(scene());
  }
  EXPECT_EQ(sound.soundsStarted(), started);
  ASSERT_EQ(sound.clipsStarted().size(), SoundOutput::kClipsKept);
  EXPECT_EQ(sound.clipsStarted().back(), "raft music");
  EXPECT_EQ(sound.clipsStarted().front(), "sea and wind ambience");
}

}  // namespace
}  // namespace tw::test
