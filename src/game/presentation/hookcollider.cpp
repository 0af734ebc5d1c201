/*
 * A contact only raises the probe's own pending flag; update then moves it to the shared one and
 * clears it, so several contacts between two updates count as one.
 */
#include "game/presentation/hookcollider.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tw::probes {

void hookcollider::describe(ClassBuilder<hookcollider>& b) {
  b.classField("collided", &hookcollider::collided, false).field("yescollided", &hookcollider::yescollided);
}

void hookcollider::update() {
  if (!yescollided) return;
  collided = true;
  yescollided = false;
}

void hookcollider::onContactBegin(const Contact& contact) {
  if (!contact.other || contact.other->tag() != "barrel") return;
  yescollided = true;
  Log::info("Collide");
}

}  // namespace tw::probes
