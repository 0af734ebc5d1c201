#pragma once
// Positions on the screen-overlay canvas, where world and screen positions
// coincide. A HUD element's position is the centre of its rectangle in canvas
// units (pixels right and up from the bottom left, the pointer's units), with
// z 0; setting it moves the element through its anchored position. An object
// with no rectangle has its world position. Drag-and-drop code compares these
// positions with the pointer's directly.

#include "platform/core/math.h"

namespace tw {

class GameObject;

// The object's position on the current engine's screen.
Vec3 overlayPosition(const GameObject& object);
void setOverlayPosition(GameObject& object, const Vec3& position);

}  // namespace tw
