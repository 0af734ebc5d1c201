#pragma once
// A diagnostic probe body. The first contact of any probe with a "Box"
// object stops that probe, picks the box up as its child and sets the
// class-wide `collided` for good; from then on every probe, on every frame,
// pings the player object with the message RaycastHit, is pushed backward
// (minus world z) by a force of 10 and backs away along its own forward axis
// at 5 units per second. A scene with no player object gets no pings, and its
// probes do not back away, since there is nothing to compare their position
// with; the push needs only the probe's own body and comes all the same.

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"

namespace tw::probes {

class capsuleraycasting : public Behaviour<capsuleraycasting> {
 public:
  static constexpr const char* kClassName = "capsuleraycasting";
  static void describe(ClassBuilder<capsuleraycasting>& b);
  static constexpr float kPushBack = 10.0f;
  static constexpr float kBackAwaySpeed = 5.0f;

  void awake() override;
  void start() override;
  void update() override;
  void onContactBegin(const Contact& contact) override;

  static inline bool collided = false;

 private:
  ObjectRef temp;
  Ref<Rigidbody> rb;
};

}  // namespace tw::probes
