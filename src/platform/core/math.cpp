/*
 * Converts between quaternions and Euler angles, builds facing rotations, interpolates with a
 * clamped factor, and turns vectors and rotations into field text and back. Rotations pass through
 * the Vec3 text form by way of toEuler and fromEuler. A write parses into a local value and
 * assigns only once the whole text is accepted, so a failed one leaves the target unchanged.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tw {

Quat fromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

// Pitch comes from asin and stays within 90 degrees of level, so the same rotation may read back
// as other angles: (100, 0, 0) gives (80, 180, 180).
Vec3 toEuler(const Quat& q) {
  // Inverse of qy * qx * qz: read pitch from the rotated forward axis' height.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push this entry just past 1, where asin would give NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Facing almost straight up or down, yaw and roll turn about the same axis, so yaw takes both:
    // (90, 30, 10) reads as about (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    deg[i] = std::fmod(deg[i], 360.0f);
    if (deg[i] < 0) deg[i] += 360.0f;
    if (deg[i] >= 359.9995f) deg[i] = 0.0f;
  }
  return deg;
}

Quat lookRotation(const Vec3& direction, const Vec3& up) {
  if (glm::length(direction) < 1e-6f) return identityRotation();
  const Vec3 f = glm::normalize(direction);
  Vec3 r = glm::cross(up, f);
  // An up parallel to the direction gives no right axis; world Z stands in for it, then +X if the
  // direction runs along Z too.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = kRight;
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

Vec3 lerpClamped(const Vec3& a, const Vec3& b, float t) { return glm::mix(a, b, std::clamp(t, 0.0f, 1.0f)); }

Quat slerpClamped(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

// ---- as fields ----

namespace {
// Exactly N numbers separated by spaces or commas.
template <int N>
bool parseFloats(std::string_view text, float (&out)[N]) {
  std::string s(text);
  std::replace(s.begin(), s.end(), ',', ' ');
  const char* p = s.c_str();
  for (float& f : out) {
    int used = 0;
    if (std::sscanf(p, " %f%n", &f, &used) != 1) return false;
    p += used;
  }
  // Only whitespace may follow the last number: "1 2 3 4" is refused as a Vec3.
  int rest = 0;
  std::sscanf(p, " %n", &rest);
  return p[rest] == '\0';
}
}  // namespace

FieldValue FieldTraits<Vec2>::read(const Vec2& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g %g", v.x, v.y);
  return FieldValue::ofText(buf);
}

bool FieldTraits<Vec2>::write(Vec2& v, std::string_view text) {
  float f[2];
  if (!parseFloats(text, f)) return false;
  v = Vec2(f[0], f[1]);
  return true;
}

FieldValue FieldTraits<Vec3>::read(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%g %g %g", v.x, v.y, v.z);
  return FieldValue::ofText(buf);
}

bool FieldTraits<Vec3>::write(Vec3& v, std::string_view text) {
  float f[3];
  if (!parseFloats(text, f)) return false;
  v = Vec3(f[0], f[1], f[2]);
  return true;
}

FieldValue FieldTraits<Quat>::read(const Quat& q) { return FieldTraits<Vec3>::read(toEuler(q)); }

bool FieldTraits<Quat>::write(Quat& q, std::string_view text) {
  Vec3 e;
  if (!FieldTraits<Vec3>::write(e, text)) return false;
  q = fromEuler(e);
  return true;
}

}  // namespace tw
