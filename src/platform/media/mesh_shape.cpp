#include "platform/media/mesh_shape.h"

#include <array>
#include <utility>


namespace tw {
namespace {
constexpr std::array<std::pair<ShapeKind, const char*>, 5> kNames{{
    {ShapeKind::Box, "box"},
    {ShapeKind::Sphere, "sphere"},
    {ShapeKind::Capsule, "capsule"},
    {ShapeKind::Cylinder, "cylinder"},
    {ShapeKind::Plane, "plane"},
}};
}  // namespace

bool parseShapeKind(std::string_view text, ShapeKind& out) {
  for (const auto& [kind, name] : kNames)
    if (text == name) {
      out = kind;
      return true;
    }
  return false;
}

const char* shapeKindName(ShapeKind kind) {
  for (const auto& [k, name] : kNames)
    if (k == kind) return name;
  return "box";
}

void MeshShape::describe(ClassBuilder<MeshShape>& b) {
  b.field("shape", &MeshShape::shape).field("color", &MeshShape::color).field("size", &MeshShape::size);
}

}  // namespace tw
