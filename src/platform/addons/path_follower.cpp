/*
 * Moves an object along a closed spline by turning the curve into a table of short straight pieces
 * with their running length. refresh() builds that table, and lookups by distance or by nearest
 * point work on it, so the curve itself is evaluated only when the points change. update() first
 * counts down a timed pause, then closes the gap to the path while `rejoining` is set, then
 * advances `distance`. The sampled...() helpers read the table as it stands and need refresh() to
 * have run.
 */
#include "platform/addons/path_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace tw {
namespace {

constexpr int kSamplesPerLeg = 16;
// Closer than this to the path point counts as back on the path.
constexpr float kOnPath = 1e-3f;

// Uniform Catmull-Rom between p1 and p2.
Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

void face(GameObject& o, const Vec3& direction) {
  // Height is dropped so the object stays level on slopes; a direction with almost no horizontal
  // part leaves the rotation alone.
  const Vec3 flat(direction.x, 0.0f, direction.z);
  if (glm::length(flat) > 1e-5f) o.setRotation(lookRotation(flat));
}

}  // namespace

void PathFollower::describe(ClassBuilder<PathFollower>& b) {
  b.field("points", &PathFollower::points)
      .field("speed", &PathFollower::speed)
      .field("distance", &PathFollower::distance)
      .field("paused", &PathFollower::isPaused)
      .field("resumeIn", &PathFollower::resumeIn)
      .field("rejoining", &PathFollower::rejoining)
      .method("pause", &PathFollower::pause)
      .method("resume", &PathFollower::resume);
}

void PathFollower::refresh() const {
  // Compares the values, so an edit made directly to `points` is noticed too.
  if (points == sampledFrom_) return;
  sampledFrom_ = points;
  samples_.clear();
  along_.clear();
  const std::size_t n = points.size();
  if (n < 2) return;
  for (std::size_t i = 0; i < n; ++i) {
    // Adding n before the modulo keeps the index from going below zero: for i = 0 and n = 4 it
    // picks point 3.
    const Vec3& p0 = points[(i + n - 1) % n];
    const Vec3& p1 = points[i];
    const Vec3& p2 = points[(i + 1) % n];
    const Vec3& p3 = points[(i + 2) % n];
    // s stops short of the leg's end, because that point is the first sample of the next leg.
    for (int s = 0; s < kSamplesPerLeg; ++s) samples_.push_back(catmullRom(p0, p1, p2, p3, float(s) / kSamplesPerLeg));
  }
  samples_.push_back(samples_.front());
  along_.push_back(0.0f);
  for (std::size_t i = 1; i < samples_.size(); ++i)
    along_.push_back(along_.back() + glm::distance(samples_[i - 1], samples_[i]));
}

float PathFollower::length() const {
  refresh();
  return sampledLength();
}

Vec3 PathFollower::pointAt(float d) const {
  refresh();
  return sampledPointAt(d);
}

Vec3 PathFollower::sampledPointAt(float d) const {
  // Without a table, a single point stands for the whole path, and with none the object's own
  // position does.
  if (samples_.empty()) return points.empty() ? gameObject().position() : points.front();
  const float total = along_.back();
  if (!(total > 0.0f)) return samples_.front();
  d = std::fmod(d, total);
  // fmod keeps the sign of its input: on a path of length 10, -3 stays -3 and becomes 7 here.
  if (d < 0.0f) d += total;
  const auto it = std::upper_bound(along_.begin(), along_.end(), d);
  // Finds the sample that ends the piece holding d, kept between 1 and the last index so that i -
  // 1 is valid even when rounding puts d at the very end.
  const std::size_t i = std::min<std::size_t>(std::max<std::ptrdiff_t>(it - along_.begin(), 1), along_.size() - 1);
  const float leg = along_[i] - along_[i - 1];
  const float t = leg > 0.0f ? (d - along_[i - 1]) / leg : 0.0f;
  return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * t;
}

float PathFollower::nearestDistance(const Vec3& p) const {
  refresh();
  float best = std::numeric_limits<float>::infinity();
  float at = 0.0f;
  for (std::size_t i = 1; i < samples_.size(); ++i) {
    const Vec3 a = samples_[i - 1], ab = samples_[i] - a;
    const float len2 = glm::dot(ab, ab);
    // Projects p onto the piece and clamps to its ends; a piece of zero length counts as its start
    // point.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::distance(p, a + ab * t);
    if (d < best) {
      best = d;
      at = along_[i - 1] + (along_[i] - along_[i - 1]) * t;
    }
  }
  return at;
}

void PathFollower::pause(float wait) {
  isPaused = true;
  resumeIn = std::max(wait, 0.0f);
}

void PathFollower::resume() {
  isPaused = false;
  resumeIn = 0.0f;
  // Whatever moved the object during the pause, it goes on from the nearest place, not from where
  // it left.
  distance = nearestDistance(gameObject().position());
  rejoining = true;
}

// An object placed off its path starts by swimming onto it.
void PathFollower::start() {
  distance = nearestDistance(gameObject().position());
  rejoining = true;
}

void PathFollower::update() {
  const float dt = Time::deltaTime();
  if (isPaused) {
    // No countdown is set, so only an outside resume() ends this pause.
    if (resumeIn <= 0.0f) return;
    resumeIn -= dt;
    if (resumeIn > 0.0f) return;
    resume();
  }
  refresh();
  if (sampledLength() <= 0.0f) return;
  GameObject& self = gameObject();
  float step = speed * dt;
  if (rejoining) {
    const Vec3 here = self.position();
    const Vec3 target = sampledPointAt(distance);
    const float gap = glm::distance(here, target);
    // Farther away than one step: move straight toward the path and leave `distance` alone, so the
    // target stays put until it is reached.
    if (gap > step + kOnPath) {
      self.setPosition(here + (target - here) * (step / gap));
      face(self, target - here);
      return;
    }
    // Back on the path; what is left of this frame's step goes along it.
    step -= gap;
    rejoining = false;
  }
  distance = std::fmod(distance + step, sampledLength());
  const Vec3 p = sampledPointAt(distance);
  self.setPosition(p);
  // Looks 0.1 units ahead for the heading; the lookup wraps, so this also works across the closing
  // point.
  face(self, sampledPointAt(distance + 0.1f) - p);
}

}  // namespace tw
