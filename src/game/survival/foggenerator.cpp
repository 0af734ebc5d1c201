/*
 * Switches the global fog to its underwater colour and density when an object tagged as the player
 * touches this one.
 */
#include "game/survival/foggenerator.h"

#include "game/state/tags.h"
#include "game/survival/fog_looks.h"
#include "platform/core/game_object.h"

namespace tw {

void foggenerator::describe(ClassBuilder<foggenerator>& b) { b.field("underwatercolor", &foggenerator::underwatercolor); }

// Replaces any value already in the registered field, so the colour is tuned in fog_looks.h.
void foggenerator::awake() { underwatercolor = fog::kUnderwaterColor; }

void foggenerator::onContactBegin(const Contact& contact) {
  if (contact.other->tag() != tags::kPlayer) return;
  RenderSettings& settings = RenderSettings::current();
  settings.fogColor = underwatercolor;
  settings.fogDensity = fog::kUnderwaterDensity;
}

}  // namespace tw
