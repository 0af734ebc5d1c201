#include "game/presentation/cameralookat.h"

#include "platform/core/game_object.h"

namespace tw {

void CameraLookAT::describe(ClassBuilder<CameraLookAT>& b) { b.field("lookTarget", &CameraLookAT::lookTarget); }

void CameraLookAT::update() {
  if (const GameObject* target = lookTarget.get()) gameObject().rotateAround(target->position(), kUp, kDegreesPerFrame);
}

}  // namespace tw
