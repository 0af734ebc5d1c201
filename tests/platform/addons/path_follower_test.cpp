// The path follower: a steady speed along a closed spline, facing along it,
// pausing with and without a timed resume, and swimming back onto the path.

#include "platform/addons/path_follower.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

const std::vector<Vec3> kLoop = {{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}};
constexpr float kSpeed = 4.0f;
constexpr float kFrame = 1.0f / 60.0f;

class PathFollowerTest : public EngineTest {
 protected:
  PathFollowerTest() {
    GameObject& shark = scene().create("shark");
    shark.setPosition(kLoop[0]);
    follower = &shark.add<PathFollower>([](PathFollower& f) {
      f.points = kLoop;
      f.speed = kSpeed;
    });
    frames(1);
  }
  Vec3 at() const { return follower->gameObject().position(); }
  // The largest distance moved in one frame over n frames.
  float longestStep(int n) {
    float longest = 0.0f;
    for (int i = 0; i < n; ++i) {
      const Vec3 before = at();
      frames(1);
      longest = std::max(longest, glm::distance(before, at()));
    }
    return longest;
  }
  float distanceToPath() const { return glm::distance(at(), follower->pointAt(follower->nearestDistance(at()))); }

  PathFollower* follower = nullptr;
};

TEST_F(PathFollowerTest, GoesRoundTheClosedLoopAtASteadySpeedFacingAlongIt) {
  const float length = follower->length();
  // A circle of radius 10 is 62.8 long; the spline through four of its points runs a little inside it.
  EXPECT_GT(length, 56.6f);  // the square through the points
  EXPECT_LT(length, 62.8f);
  float nearest[4] = {1e9f, 1e9f, 1e9f, 1e9f};
  float shortest = 1e9f, longest = 0.0f;
  const int loopFrames = int(length / kSpeed * 60.0f);
  for (int i = 0; i < loopFrames; ++i) {
    const Vec3 before = at();
    frames(1);
    const Vec3 step = at() - before;
    shortest = std::min(shortest, glm::length(step));
    longest = std::max(longest, glm::length(step));
    EXPECT_GT(glm::dot(glm::normalize(step), follower->gameObject().forward()), 0.98f) << "frame " << i;
    for (int p = 0; p < 4; ++p) nearest[p] = std::min(nearest[p], glm::distance(at(), kLoop[p]));
  }
  EXPECT_NEAR(shortest, kSpeed * kFrame, 0.01f);
  EXPECT_NEAR(longest, kSpeed * kFrame, 0.01f);
  for (float d : nearest) EXPECT_LT(d, 0.05f);
  // One loop later it is back where it started, going the same way (+X to +Z first).
  EXPECT_LT(glm::distance(at(), kLoop[0]), 0.1f);
  frames(30);
  EXPECT_GT(at().z, 1.0f);
}

TEST_F(PathFollowerTest, APauseWithoutWaitHoldsUntilResumed) {
  frames(30);
  follower->pause(0.0f);
  const Vec3 held = at();
  seconds(5.0);
  EXPECT_EQ(at(), held);
  EXPECT_TRUE(follower->paused());
  follower->resume();
  frames(1);
  EXPECT_NEAR(glm::distance(at(), held), kSpeed * kFrame, 1e-3);
}

TEST_F(PathFollowerTest, APauseWithAWaitResumesAfterThatMuchGameTime) {
  follower->pause(2.0f);
  const Vec3 held = at();
  engine.setTimeScale(0.0f);
  seconds(3.0);
  EXPECT_EQ(at(), held) << "time stood still";
  engine.setTimeScale(1.0f);
  seconds(1.95);
  EXPECT_EQ(at(), held);
  frames(6);
  EXPECT_FALSE(follower->paused());
  EXPECT_GT(glm::distance(at(), held), 0.0f);
}

TEST_F(PathFollowerTest, ResumingFarFromThePathSwimsBackAtItsSpeedThenFollowsIt) {
  follower->pause(0.0f);
  follower->gameObject().setPosition(Vec3(0, 0, 30));  // 20 beyond the path point (0, 0, 10)
  follower->resume();
  // No jump: 20 units at 4 per second take 5 s.
  EXPECT_LE(longestStep(60 * 4), kSpeed * kFrame + 1e-4f);
  EXPECT_GT(distanceToPath(), 3.0f);
  seconds(1.2);
  EXPECT_LT(distanceToPath(), 0.05f);
  EXPECT_LE(longestStep(120), kSpeed * kFrame + 1e-4f);
  EXPECT_LT(distanceToPath(), 0.05f);
}

}  // namespace
}  // namespace tw::test
