/*
 * Reads and sets an object's position on the canvas, falling back to its world position when it
 * has no rectangle.
 */
#include "platform/ui/overlay_position.h"

#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/ui/rect_transform.h"

namespace tw {
namespace {
Vec2 screenSize() { return Device::current().canvasSize(); }
}  // namespace

Vec3 overlayPosition(const GameObject& object) {
  const RectTransform* rect = object.get<RectTransform>();
  if (!rect) return object.position();
  return Vec3(rect->rectOn(screenSize()).centre(), 0.0f);
}

void setOverlayPosition(GameObject& object, const Vec3& position) {
  RectTransform* rect = object.get<RectTransform>();
  if (!rect) {
    object.setPosition(position);
    return;
  }
  // Adds only the distance still to go: a centre at x 100 and a target of 130 add 30.
  rect->anchoredPosition += Vec2(position) - rect->rectOn(screenSize()).centre();
}

}  // namespace tw
