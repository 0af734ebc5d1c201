/*
 * Reads the contact partner's tag, if there is a partner, into a local marked so that the compiler
 * does not warn about it.
 */
#include "game/presentation/objectcollection.h"

#include "game/state/tags.h"
#include "platform/core/game_object.h"

namespace tw::probes {

void ObjectCollection::onContactBegin(const Contact& contact) {
  [[maybe_unused]] const bool grass = contact.other && contact.other->tag() == tags::kGrass;
}

}  // namespace tw::probes
