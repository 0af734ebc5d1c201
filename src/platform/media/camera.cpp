#include "platform/media/camera.h"

#include <cmath>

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

Camera* Camera::active(const Scene& scene) {
  for (Camera* c : scene.findComponents<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

Camera* Camera::main() { return active(Engine::current().scene()); }

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
  const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec2 ndc = Vec2(viewport.x, viewport.y) * 2.0f - 1.0f;
  const Vec3 local(ndc.x * halfHeight * aspect * viewport.z, ndc.y * halfHeight * viewport.z, viewport.z);
  // The camera's scale does not stretch its view.
  return gameObject().position() + gameObject().rotation() * local;
}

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
  return glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 projectionMatrixOf(float fieldOfView, float aspect, float nearClip, float farClip) {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

}  // namespace tw
