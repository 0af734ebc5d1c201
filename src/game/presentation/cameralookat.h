#pragma once
// Circles its object about the vertical world axis through the target's
// position, 0.5 degrees every frame: per frame, not per second, so it also
// turns while the game is paused.

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace tw {

class CameraLookAT : public Behaviour<CameraLookAT> {
 public:
  static constexpr const char* kClassName = "CameraLookAT";
  static void describe(ClassBuilder<CameraLookAT>& b);
  static constexpr float kDegreesPerFrame = 0.5f;

  void awake() override;
  void update() override;

  ObjectRef lookTarget;
};

}  // namespace tw
