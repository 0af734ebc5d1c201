#pragma once
// A diagnostic contact probe: a contact with a "barrel" object logs "Collide"
// and, on the probe's next frame, sets the class-wide `collided` for good.
// Nothing reads the flag.

#include "platform/core/component.h"

namespace tw::probes {

class hookcollider : public Behaviour<hookcollider> {
 public:
  static constexpr const char* kClassName = "hookcollider";
  static void describe(ClassBuilder<hookcollider>& b);

  void update() override;
  void onContactBegin(const Contact& contact) override;

  static inline bool collided = false;

 private:
  bool yescollided = false;
};

}  // namespace tw::probes
