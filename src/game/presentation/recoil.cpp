/*
 * Play restarts a clock, update advances it, amount turns the elapsed time into a share from 0 to
 * 1, and pose applies that share to the rest pose taken in awake. Building on the rest pose, not
 * the current one, keeps repeated jolts from drifting.
 */
#include "game/presentation/recoil.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace tw {
namespace {
// The share of the jolt spent going back; the rest eases home.
constexpr float kKick = 0.2f;
}  // namespace

void Recoil::describe(ClassBuilder<Recoil>& b) {
  b.field("distance", &Recoil::distance)
      .field("tilt", &Recoil::tilt)
      .field("seconds", &Recoil::seconds)
      .field("elapsed", &Recoil::elapsed_)
      .method("Play", &Recoil::Play);
}

void Recoil::awake() {
  restPosition_ = gameObject().localPosition();
  restRotation_ = gameObject().localRotation();
}

void Recoil::Play() {
  // A zero duration never starts a jolt, which also keeps amount from dividing by zero.
  if (seconds <= 0.0f) return;
  elapsed_ = 0.0f;
}

float Recoil::amount() const {
  if (!recoiling()) return 0.0f;
  const float t = std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
  // At 0.5 s in all, 0.05 s gives t = 0.1 and a share of about 0.71; 0.3 s gives t = 0.6, home =
  // 0.5 and a share of 0.25.
  if (t < kKick) return std::sin(1.5707963f * t / kKick);
  const float home = (t - kKick) / (1.0f - kKick);
  return (1.0f - home) * (1.0f - home);
}

void Recoil::update() {
  if (!recoiling()) return;
  elapsed_ += Time::deltaTime();
  // The share for -1 is 0, so the pose call below puts the object exactly back at rest in this
  // same frame.
  if (elapsed_ >= seconds) elapsed_ = -1.0f;
  pose(amount());
}

void Recoil::pose(float a) {
  GameObject& o = gameObject();
  o.setLocalPosition(restPosition_ + restRotation_ * Vec3(0.0f, 0.0f, -distance * a));
  o.setLocalRotation(restRotation_ * fromEuler(Vec3(-tilt * a, 0.0f, 0.0f)));
}

}  // namespace tw
