/*
 * Turns a camera's pose and lens values into world points, rays and OpenGL matrices, and reads and
 * writes rays as text. The viewport methods and viewMatrix use the object's position and rotation
 * but not its scale, so picking and drawing agree.
 */
#include "platform/media/camera.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace tw {

void Camera::describe(ClassBuilder<Camera>& b) {
  b.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("aspect", &Camera::aspect);
}

FieldValue FieldTraits<Ray>::read(const Ray& r) {
  return FieldValue::ofText(FieldTraits<Vec3>::read(r.origin).text + " " + FieldTraits<Vec3>::read(r.direction).text);
}

bool FieldTraits<Ray>::write(Ray& r, std::string_view text) {
  std::string s(text);
  float v[6];
  char extra;
  // The trailing %c catches leftovers: exactly six numbers give 6, while a seventh item gives 7
  // and is refused.
  if (std::sscanf(s.c_str(), "%f %f %f %f %f %f %c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &extra) != 6) return false;
  const Vec3 direction(v[3], v[4], v[5]);
  // Written as a negation so that a NaN length is refused along with zero; r is unchanged on
  // failure.
  if (!(glm::length(direction) > 0.0f)) return false;
  r = Ray{Vec3(v[0], v[1], v[2]), glm::normalize(direction)};
  return true;
}

Camera* Camera::active(const Scene& scene) {
  for (Camera* c : scene.findComponents<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

Camera* Camera::main() { return active(Engine::current().scene()); }

// Viewport x and y are first mapped from 0..1 to -1..1. At 60 degrees, aspect 16:9 and z = 10,
// viewport (1, 0.5) gives a local offset of about (10.26, 0, 10).
Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
  const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec2 ndc = Vec2(viewport.x, viewport.y) * 2.0f - 1.0f;
  const Vec3 local(ndc.x * halfHeight * aspect * viewport.z, ndc.y * halfHeight * viewport.z, viewport.z);
  // The camera's scale does not stretch its view.
  return gameObject().position() + gameObject().rotation() * local;
}

// Needs nearClipPlane above zero: the direction runs from the camera's position to the near-plane
// point, and at zero the two coincide.
Ray Camera::viewportPointToRay(const Vec2& viewport) const {
  const Vec3 origin = viewportToWorldPoint(Vec3(viewport, nearClipPlane));
  return Ray{origin, glm::normalize(origin - gameObject().position())};
}

glm::mat4 Camera::viewMatrix() const { return viewMatrixOf(gameObject().position(), gameObject().rotation()); }

glm::mat4 Camera::projectionMatrix() const {
  return projectionMatrixOf(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

// The engine's camera looks along +Z; OpenGL's eye space looks along -Z, so
// the inverse pose is followed by a flip of Z.
glm::mat4 viewMatrixOf(const Vec3& position, const Quat& rotation) {
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  // A point 5 units ahead has z = 5 after the inverse and -5 after the flip.
  return glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 projectionMatrixOf(float fieldOfView, float aspect, float nearClip, float farClip) {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

}  // namespace tw
