/*
 * Moves a HUD element either by drag events or by a glide in update, with draging deciding which
 * of the two is in charge. The events must come in the order begin, drag, end: begin stores the
 * grip offset that each drag step uses, and end sets fit, from which update picks its goal.
 */
#include "game/presentation/touchandmove.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/overlay_position.h"

namespace tw {

void TouchAndMove::describe(ClassBuilder<TouchAndMove>& b) {
  b.field("initPos", &TouchAndMove::initPos)
      .field("delta", &TouchAndMove::delta)
      .field("startingPosition", &TouchAndMove::startingPosition)
      .field("target", &TouchAndMove::target)
      .field("fit", &TouchAndMove::fit)
      .field("draging", &TouchAndMove::draging)
      .method("OnBeginDrag", &TouchAndMove::OnBeginDrag)
      .method("OnDrag", &TouchAndMove::OnDrag)
      .method("OnEndDrag", &TouchAndMove::OnEndDrag);
}

void TouchAndMove::awake() {
  if (!target) gameObject().scene().refuse(gameObject(), "target", "no drop target");
}

void TouchAndMove::start() {
  startingPosition = overlayPosition(gameObject());
  fit = false;
  draging = false;
}

// A target destroyed after a fitting drop no longer holds the element: it goes home.
void TouchAndMove::update() {
  // Without this the glide would pull the element away from the pointer during a drag.
  if (draging) return;
  const GameObject* onto = fit ? target.get() : nullptr;
  const Vec3 goal = onto ? overlayPosition(*onto) : startingPosition;
  const Vec3 at = overlayPosition(gameObject());
  // From 100 units away this leaves 70, then 49, so the steps shrink as the goal nears.
  setOverlayPosition(gameObject(), at + (goal - at) * kGlidePerFrame);
}

void TouchAndMove::OnBeginDrag() {
  initPos = overlayPosition(gameObject());
  // Keeps the grip: an element grabbed 10 units right of its position stays 10 units left of the
  // pointer instead of jumping to it.
  delta = pointer() - initPos;
  Log::info("OnBeginDrag called.");
  draging = true;
}

void TouchAndMove::OnDrag() {
  setOverlayPosition(gameObject(), pointer() - delta);
  Log::info("OnDrag called.");
}

void TouchAndMove::OnEndDrag() {
  draging = false;
  const GameObject* onto = target.get();
  // Measured between the two elements' positions, not from the pointer. A drop at exactly 50 units
  // does not fit.
  fit = onto && glm::distance(overlayPosition(gameObject()), overlayPosition(*onto)) < kReach;
  Log::info("OnEndDrag called.");
}

Vec3 TouchAndMove::pointer() const { return Vec3(Engine::current().input().pointerPosition(), 0.0f); }

}  // namespace tw
