#pragma once
// A camera: field of view, clip planes and the aspect of the view it draws
// into. The scene is drawn through the active camera, the first camera that
// is enabled on an active object; with none the front end uses a default view.
//
// Viewport points run from (0, 0) at the bottom left to (1, 1) at the top
// right. The camera looks along its object's forward axis (+Z).

#include <glm/mat4x4.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

class Scene;

// A half-line: origin and unit direction.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{kForward};
  Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

// A ray reads and writes as its origin and direction, six numbers ("0 1 0 0 0 1").
template <>
struct FieldTraits<Ray> {
  static FieldValue read(const Ray& r);
  static bool write(Ray& r, std::string_view text);
};

class Camera : public Behaviour<Camera> {
 public:
  static constexpr const char* kClassName = "Camera";
  static void describe(ClassBuilder<Camera>& b);

  float fieldOfView = 60.0f;  // vertical, in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float aspect = 16.0f / 9.0f;  // width over height; the window front end keeps it in step with the window

  // ---- finding ----
  // The first camera that is enabled on an active object, or nullptr.
  static Camera* active(const Scene& scene);
  // The active camera of the current engine's scene.
  static Camera* main();

  // ---- viewport to world ----
  // The world point at viewport position (x, y) and `z` units in front of the camera.
  Vec3 viewportToWorldPoint(const Vec3& viewport) const;
  // The ray from the near plane through viewport position (x, y).
  Ray viewportPointToRay(const Vec2& viewport) const;

  // ---- drawing (OpenGL clip conventions) ----
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
};

// The view and projection of a camera pose, shared by Camera and the default view.
glm::mat4 viewMatrixOf(const Vec3& position, const Quat& rotation);
glm::mat4 projectionMatrixOf(float fieldOfView, float aspect, float nearClip, float farClip);

}  // namespace tw
