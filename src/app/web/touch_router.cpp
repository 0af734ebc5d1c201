/*
 * Gives each finger one job when it goes down, keeps it in a map under the finger's id, and turns
 * later moves and lifts into calls on PlayerInput. The job never changes while the finger stays
 * down, so a thumb that slides off its stick still steers it.
 */
#include "app/web/touch_router.h"

#include <algorithm>

#include "app/play/player_input.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"

namespace tw {

void TouchRouter::down(long finger, const Vec2& at, const Vec2& screen) {
  // An id still in the map is lifted first; otherwise the new job would overwrite the old one and
  // its stick or button would never be released.
  if (jobs_.count(finger)) up(finger, at, screen);
  Scene& scene = engine_.scene();
  Job job;
  for (Joystick* stick : scene.findComponents<Joystick>()) {
    const RectTransform* rect = stick->gameObject().get<RectTransform>();
    if (stick->enabled() && rect && rect->enabled() && rect->rectOn(screen).contains(at)) job.stick = stick;
  }
  if (Joystick* stick = job.stick.get()) {
    steer(*stick, at, screen);
  } else if (Button* button = buttonAtPointer(scene, screen, at)) {
    job.button = button;
    input_.button(*button, PointerAction::Press);
  } else if (!pointerFinger_) {
    job.pointer = true;
    pointerFinger_ = finger;
    pointerAt_ = at;
    // Stays set after the finger lifts, so a tap that starts and ends between two reads is still
    // reported.
    pointerPressed_ = true;
  }
  // A finger that found nothing to do is stored too, and counts in fingers().
  jobs_[finger] = job;
}

void TouchRouter::move(long finger, const Vec2& at, const Vec2& screen) {
  const auto it = jobs_.find(finger);
  if (it == jobs_.end()) return;
  if (Joystick* stick = it->second.stick.get()) steer(*stick, at, screen);
  if (it->second.pointer) pointerAt_ = at;
}

void TouchRouter::up(long finger, const Vec2& at, const Vec2& screen) {
  // Moving first takes in the lift's own position, which pointerAt() goes on returning afterwards.
  move(finger, at, screen);
  const auto it = jobs_.find(finger);
  if (it != jobs_.end()) lift(it);
}

void TouchRouter::lift(std::map<long, Job>::iterator it) {
  if (Joystick* stick = it->second.stick.get()) input_.releaseStick(*stick);
  if (Button* button = it->second.button.get()) input_.button(*button, PointerAction::Release);
  if (it->second.pointer) pointerFinger_.reset();
  jobs_.erase(it);
}

void TouchRouter::cancelAll() {
  while (!jobs_.empty()) lift(jobs_.begin());
}

bool TouchRouter::takePointerPress() {
  const bool pressed = pointerPressed_;
  pointerPressed_ = false;
  return pressed;
}

// Full deflection at the rim of the stick's circle.
void TouchRouter::steer(Joystick& stick, const Vec2& at, const Vec2& screen) {
  const RectTransform* rect = stick.gameObject().get<RectTransform>();
  if (!rect) return;
  const Rect r = rect->rectOn(screen);
  // A 200 by 160 stick has radius 80, so a finger 40 right of its centre gives 0.5. The floor of 1
  // prevents division by zero on an empty rect.
  const float radius = std::max(1.0f, std::min(r.size().x, r.size().y) * 0.5f);
  input_.stick(stick, (at - r.centre()) / radius);
}

}  // namespace tw
