#pragma once
// Spins its object by adding (xRotation, yRotation, zRotation) degrees to its
// local Euler angles on a repeating call every 0.0167 s of game time, from
// when it is enabled until it is disabled. clickOn starts one more such call
// (two spin twice as fast); clickOff stops every one of them.

#include "platform/core/component.h"

namespace tw {

class rotation : public Behaviour<rotation> {
 public:
  static constexpr const char* kClassName = "rotation";
  static void describe(ClassBuilder<rotation>& b);
  static constexpr float kPeriod = 0.0167f;

  void onEnable() override;
  void onDisable() override;

  void clickOn();
  void clickOff();

  float xRotation = 0.0f;
  float yRotation = 0.0f;
  float zRotation = 0.0f;

 private:
  void rotate();
};

}  // namespace tw
