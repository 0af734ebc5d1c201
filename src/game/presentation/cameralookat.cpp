/*
 * Reads the target's position again on each update, so a moving target carries the centre of the
 * circle along; without a target the object stays put.
 */
#include "game/presentation/cameralookat.h"

#include "platform/core/game_object.h"

namespace tw {

void CameraLookAT::describe(ClassBuilder<CameraLookAT>& b) { b.field("lookTarget", &CameraLookAT::lookTarget); }

void CameraLookAT::awake() {
  if (!lookTarget) gameObject().scene().refuse(gameObject(), "lookTarget", "no target to circle");
}

void CameraLookAT::update() {
  if (const GameObject* target = lookTarget.get()) gameObject().rotateAround(target->position(), kUp, kDegreesPerFrame);
}

}  // namespace tw
