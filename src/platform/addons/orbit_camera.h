#pragma once
// An orbit camera rig: circles a target at `distance` from it and `height`
// above it, turning `degreesPerSecond` about the vertical, always looking at
// it. It turns on real time, so it keeps circling behind a screen that pauses
// the game. Put a Camera on the same object; activating the object switches to it.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"  // field traits of object references

namespace tw {

class OrbitCamera : public Behaviour<OrbitCamera> {
 public:
  static constexpr const char* kClassName = "OrbitCamera";
  static void describe(ClassBuilder<OrbitCamera>& b);

  ObjectRef target;
  float distance = 12.0f;
  float height = 6.0f;
  float degreesPerSecond = 15.0f;
  float angle = 0.0f;  // degrees about the vertical, 0 on the target's -Z side

  void onEnable() override;
  void update() override;

 private:
  void place();
};

}  // namespace tw
