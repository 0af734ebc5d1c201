#pragma once
// A path follower: moves its object along a closed spline at a steady speed
// of game time, facing along the path. The spline passes through `points`
// (world positions, in order; the last one joins the first) and is
// measured by arc length, so the speed is the same on long and short legs.
//
// pause(wait) stops the object where it is; a wait above 0 resumes by itself
// after that many seconds of game time, 0 waits for resume(). Something
// else may move the object while it is paused (the shark swims off to bite):
// on resuming, it swims back to the nearest point of the path at the
// follower's speed and goes on from there, rather than jumping.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"  // field traits of vectors

namespace tw {

class PathFollower : public Behaviour<PathFollower> {
 public:
  static constexpr const char* kClassName = "PathFollower";
  static void describe(ClassBuilder<PathFollower>& b);

  // ---- authored settings ----
  std::vector<Vec3> points;  // at least two for a path
  float speed = 3.0f;        // units per second of game time

  // ---- control ----
  // Stop; resume by itself after `wait` seconds of game time, never when 0.
  void pause(float wait);
  void resume();
  bool paused() const { return isPaused; }

  // ---- the path ----
  float length() const;
  // The point `distance` along the path from the first point (wraps around).
  Vec3 pointAt(float distance) const;
  // Distance along the path of the path's point nearest to p.
  float nearestDistance(const Vec3& p) const;

  void start() override;
  void update() override;

 private:
  // Sample the spline again when the points changed.
  void refresh() const;
  // length and pointAt of the samples as they stand (the tick refreshes once, then asks several times).
  float sampledLength() const { return along_.empty() ? 0.0f : along_.back(); }
  Vec3 sampledPointAt(float distance) const;

  float distance = 0.0f;  // along the path, of the point the object follows
  bool isPaused = false;
  float resumeIn = 0.0f;  // seconds of game time until a timed resume; 0: none
  bool rejoining = false;  // swimming back onto the path

  mutable std::vector<Vec3> sampledFrom_;  // the points the samples were made from
  mutable std::vector<Vec3> samples_;      // closed polyline, first sample repeated at the end
  mutable std::vector<float> along_;       // distance along the path of each sample
};

}  // namespace tw
