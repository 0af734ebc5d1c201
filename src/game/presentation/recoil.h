#pragma once
// A jolt back and home again, for the look of something struck: Play pushes
// this object back along its own backward axis by `distance` and tips its
// front up by `tilt` degrees, quickly, then eases it home over the rest of
// `seconds`. Put on a child that carries the look, it moves only the look:
// where the parent is (the shark the game steers, its collider) stays as it was.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

class Recoil : public Behaviour<Recoil> {
 public:
  static constexpr const char* kClassName = "Recoil";
  static void describe(ClassBuilder<Recoil>& b);

  float distance = 0.9f;
  float tilt = 15.0f;
  float seconds = 0.5f;

  void awake() override;
  void update() override;
  // Start the jolt again from its beginning.
  void Play();
  bool recoiling() const { return elapsed_ >= 0.0f; }
  // How far back it is now, from 0 (at rest) to 1 (pushed the whole distance).
  float amount() const;

 private:
  void pose(float amount);
  Vec3 restPosition_{0.0f};
  Quat restRotation_ = identityRotation();
  float elapsed_ = -1.0f;  // below 0 while at rest
};

}  // namespace tw
