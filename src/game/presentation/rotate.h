#pragma once
// Spins its object about its own axes by (x, y, z) times speed degrees every
// frame. The amount is per frame, not per second: it follows the frame rate
// and goes on while the game is paused.

#include "platform/core/component.h"

namespace tw {

class Rotate : public Behaviour<Rotate> {
 public:
  static constexpr const char* kClassName = "Rotate";
  static void describe(ClassBuilder<Rotate>& b);

  void update() override;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float speed = 0.0f;
};

}  // namespace tw
