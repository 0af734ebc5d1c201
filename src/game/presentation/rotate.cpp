/*
 * Exposes the axis amounts and speed as fields and applies their product as one turn per update.
 */
#include "game/presentation/rotate.h"

#include "platform/core/game_object.h"

namespace tw {

void Rotate::describe(ClassBuilder<Rotate>& b) {
  b.field("x", &Rotate::x).field("y", &Rotate::y).field("z", &Rotate::z).field("speed", &Rotate::speed);
}

void Rotate::update() { gameObject().rotate(Vec3(x, y, z) * speed); }

}  // namespace tw
