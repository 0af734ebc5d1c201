/*
 * A tab press only stores an index; update compares it with each entry's position and switches the
 * highlights to match.
 */
#include "game/presentation/inventorypressed.h"

#include "game/presentation/list_check.h"
#include "platform/core/game_object.h"

namespace tw {

void InventoryPressed::describe(ClassBuilder<InventoryPressed>& b) {
  b.field("pressed", &InventoryPressed::pressed)
      .field("pressvalue", &InventoryPressed::pressvalue)
      .method("pressget", &InventoryPressed::pressget);
}

void InventoryPressed::awake() { refuseMissingEntry(gameObject(), "pressed", pressed); }

void InventoryPressed::update() {
  // The index is compared as a signed int, so a negative selection matches no entry. Empty entries
  // are skipped.
  for (std::size_t i = 0; i < pressed.size(); ++i)
    if (GameObject* highlight = pressed[i].get()) highlight->setActive(static_cast<int>(i) == pressvalue);
}

void InventoryPressed::pressget(int value) { pressvalue = value; }

}  // namespace tw
