/*
 * While enabled, copies the position of the hook's item point to this object every frame, leaving
 * it where it is when no hook or item point exists.
 */
#include "game/hook/positionget.h"

#include "game/hook/collideandgetobjectback.h"
#include "platform/core/game_object.h"

namespace tw {

void positionget::update() {
  const auto* hook = gameObject().scene().findComponent<Collideandgetobjectback>();
  if (!hook) return;
  if (GameObject* item = hook->positionofitem.get()) gameObject().setPosition(item->position());
}

}  // namespace tw
