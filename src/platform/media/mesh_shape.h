#pragma once
// How an object looks: a simple shaded shape in one colour. The window front
// end draws every enabled MeshShape on an active object at its object's pose,
// scaled by the object's scale times `size`.
//
// Shapes at size 1: a box of 1 x 1 x 1, a sphere of diameter 1, a capsule and
// a cylinder of diameter 1 and height 2 (along Y), and a plane of 10 x 10
// facing up. Each is centred on the object.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace tw {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane };

inline constexpr auto kShapeKindNames =
    enumNames<ShapeKind>({{ShapeKind::Box, "box"}, {ShapeKind::Sphere, "sphere"}, {ShapeKind::Capsule, "capsule"},
                          {ShapeKind::Cylinder, "cylinder"}, {ShapeKind::Plane, "plane"}});
template <>
struct FieldTraits<ShapeKind> : NamedEnumField<ShapeKind, kShapeKindNames> {};

class MeshShape : public Behaviour<MeshShape> {
 public:
  static constexpr const char* kClassName = "MeshShape";
  static void describe(ClassBuilder<MeshShape>& b);

  ShapeKind shape = ShapeKind::Box;
  Vec3 color{0.8f, 0.8f, 0.8f};  // red, green, blue in [0, 1]
  Vec3 size{1.0f};               // on top of the object's scale
};

}  // namespace tw
