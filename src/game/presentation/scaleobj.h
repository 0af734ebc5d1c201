#pragma once
// A pulse and a lift. The z scale grows by `speed` per second of game time
// and, 4 s after growth began, shrinks for 4 s, and so on; the switches are
// delayed calls that every growing and every shrinking frame schedules anew.
// Growth stops at a z of 1000, shrinking at 1: a pulse that shrinks to 1 or
// less stops for good, since nothing then schedules the switch back.
// Meanwhile the object rises by `speedposition` units per second for 0.5 s,
// then eases toward world height 1 and stays there (nothing lowers `up`
// again); at a height of 0 or less it no longer moves.

#include "platform/core/component.h"
#include "platform/core/scene.h"  // field traits of vectors

namespace tw {

class ScaleObj : public Behaviour<ScaleObj> {
 public:
  static constexpr const char* kClassName = "ScaleObj";
  static void describe(ClassBuilder<ScaleObj>& b);
  static constexpr float kLargest = 1000.0f;
  static constexpr float kSmallest = 1.0f;
  static constexpr float kPhaseSeconds = 4.0f;
  static constexpr float kRiseSeconds = 0.5f;
  static constexpr float kRestHeight = 1.0f;

  void update() override;

  float speed = 0.0f;
  float speedposition = 0.0f;
  bool up = false;
  bool comeback = false;

 private:
  void scaleStep();
  void positionStep();
  void comebackbool();
  void comebackbooloff();
  void upbool();
  void upbooloff();

  Vec3 temp{0.0f};
};

}  // namespace tw
