/*
 * Overwrites whatever the slots held with the object's own image, keeping their number; an empty
 * list stays empty. The image must exist before start runs.
 */
#include "game/presentation/inventory.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace tw {

void Inventory::describe(ClassBuilder<Inventory>& b) { b.field("image", &Inventory::image); }

void Inventory::awake() {
  if (!gameObject().get<Image>()) gameObject().scene().refuse(gameObject(), "image", "the object has no image to point the slots at");
}

void Inventory::start() { std::fill(image.begin(), image.end(), Ref<Image>(gameObject().get<Image>())); }

}  // namespace tw
