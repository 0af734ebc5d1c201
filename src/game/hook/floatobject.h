#pragma once
// Buoyancy. Every physics step, below its float line an object is pushed up
// by a force that grows with depth; above it, nothing. The float line's lift
// factor is 1 - (height - waterlevel / threshold).

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

class FloatObject : public Behaviour<FloatObject> {
 public:
  static constexpr const char* kClassName = "FloatObject";
  static void describe(ClassBuilder<FloatObject>& b);

  void awake() override;
  void fixedUpdate() override;

  float waterlevel = 0.0f;
  float threshold = 2.0f;  // divides waterlevel; 0 is refused
  float Density = 0.125f;
  float downforce = 4.0f;

 private:
  float forcevector = 0.0f;
  Vec3 force{0.0f};
};

}  // namespace tw
