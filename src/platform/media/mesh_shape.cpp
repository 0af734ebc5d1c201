/*
 * Registers a shape's kind, colour and size as named fields.
 */
#include "platform/media/mesh_shape.h"

namespace tw {

void MeshShape::describe(ClassBuilder<MeshShape>& b) {
  b.field("shape", &MeshShape::shape).field("color", &MeshShape::color).field("size", &MeshShape::size);
}

}  // namespace tw
