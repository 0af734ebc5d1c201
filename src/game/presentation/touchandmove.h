#pragma once
// A draggable HUD element. While dragged it follows the pointer; let go
// within 50 units of its target it glides onto the target, otherwise back
// home to where it was created. The glide closes 0.3 of the distance every
// frame, whatever the time scale. Positions are overlay positions, the
// pointer's units. The scene binds the three drag operations to the
// element's drag events.

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace tw {

class TouchAndMove : public Behaviour<TouchAndMove> {
 public:
  static constexpr const char* kClassName = "TouchAndMove";
  static void describe(ClassBuilder<TouchAndMove>& b);
  static constexpr float kReach = 50.0f;      // a drop nearer than this fits the target
  static constexpr float kGlidePerFrame = 0.3f;

  void awake() override;
  void start() override;
  void update() override;

  void OnBeginDrag();
  void OnDrag();
  void OnEndDrag();

 private:
  Vec3 initPos{0.0f};
  Vec3 delta{0.0f};
  Vec3 startingPosition{0.0f};

 public:
  ObjectRef target;

 private:
  bool fit = false;
  bool draging = false;

  Vec3 pointer() const;
};

}  // namespace tw
