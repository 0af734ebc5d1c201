#pragma once
// Vector and rotation types of the engine (GLM), and the axis conventions:
// +Y is up, +Z is forward, +X is right. Euler angles are in degrees and apply
// roll (Z), then pitch (X), then yaw (Y).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "platform/core/reflection.h"

namespace tw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// Identity rotation.
inline Quat identityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation from Euler angles in degrees.
Quat fromEuler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation.
Vec3 toEuler(const Quat& q);
// Rotation whose forward axis points along direction, with up as close to up as possible.
Quat lookRotation(const Vec3& direction, const Vec3& up = kUp);
// Linear interpolation with t clamped to [0, 1].
Vec3 lerpClamped(const Vec3& a, const Vec3& b, float t);
// Spherical interpolation with t clamped to [0, 1].
Quat slerpClamped(const Quat& a, const Quat& b, float t);

// As fields: "x y" and "x y z" (commas allowed); a rotation reads and writes as its Euler angles.
template <>
struct FieldTraits<Vec2> {
  static FieldValue read(const Vec2& v);
  static bool write(Vec2& v, std::string_view text);
};
template <>
struct FieldTraits<Vec3> {
  static FieldValue read(const Vec3& v);
  static bool write(Vec3& v, std::string_view text);
};
template <>
struct FieldTraits<Quat> {
  static FieldValue read(const Quat& q);
  static bool write(Quat& q, std::string_view text);
};

}  // namespace tw
