/*
 * Runs two separate motions each frame, one on the z scale and one on the world position. Each
 * applies its step and then schedules a delayed call by name; the flags comeback and up, which
 * those calls set, choose the branch on later frames.
 */
#include "game/presentation/scaleobj.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace tw {

void ScaleObj::describe(ClassBuilder<ScaleObj>& b) {
  b.field("speed", &ScaleObj::speed)
      .field("speedposition", &ScaleObj::speedposition)
      .field("up", &ScaleObj::up)
      .field("comeback", &ScaleObj::comeback)
      .field("temp", &ScaleObj::temp)
      .method("comebackbool", &ScaleObj::comebackbool)
      .method("comebackbooloff", &ScaleObj::comebackbooloff)
      .method("upbool", &ScaleObj::upbool)
      .method("upbooloff", &ScaleObj::upbooloff);
}

void ScaleObj::update() {
  scaleStep();
  positionStep();
}

void ScaleObj::scaleStep() {
  const float change = speed * Time::deltaTime();
  if (temp.z < kLargest && !comeback) {
    temp = gameObject().localScale();
    temp.z += change;
    gameObject().setLocalScale(temp);
    // Each call lands 4 s after its frame: those from growth between 0 and 4 s arrive between 4
    // and 8 s, when comeback is already true, so they do not disturb the shrinking.
    invoke("comebackbool", kPhaseSeconds);
  } else if (temp.z > kSmallest && comeback) {
    temp = gameObject().localScale();
    temp.z -= change;
    gameObject().setLocalScale(temp);
    invoke("comebackbooloff", kPhaseSeconds);
  }
}

void ScaleObj::positionStep() {
  GameObject& self = gameObject();
  const Vec3 at = self.position();
  const float factor = speedposition * Time::deltaTime();
  if (!up) {
    // The end point moves along with the object, so this is a steady rise, not an easing.
    self.setPosition(lerpClamped(at, at + kUp, factor));
    invoke("upbool", kRiseSeconds);
  } else if (at.y > 0.0f) {
    // Here the end point is fixed, so each step covers a share of the remaining height and slows
    // near it.
    self.setPosition(lerpClamped(at, Vec3(at.x, kRestHeight, at.z), factor));
    invoke("upbooloff", kRiseSeconds);
  }
}

void ScaleObj::comebackbool() { comeback = true; }

void ScaleObj::comebackbooloff() { comeback = false; }

void ScaleObj::upbool() { up = true; }

// Reached every 0.5 s while the object eases toward height 1, and changes
// nothing: once raised, the object stays raised.
void ScaleObj::upbooloff() {}

}  // namespace tw
