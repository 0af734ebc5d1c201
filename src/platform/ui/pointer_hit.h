#pragma once
// The UI hit test: which element a pointer at a point reaches. UI elements
// are drawn by layer, then in the scene's object order, later ones over earlier ones; the
// pointer stops at the topmost element under it that takes pointer hits, so
// a full-screen panel keeps presses from the controls beneath it.
//
// An element is an active object with an enabled RectTransform. It takes
// pointer hits through its enabled Image when it has one (the image's
// raycastTarget decides), else when it carries an enabled Button. Labels
// alone take none.

#include <vector>

#include "platform/core/math.h"

namespace tw {

class Button;
class GameObject;
class RectTransform;
class Scene;

// UI elements in the order they are drawn: by layer (see RectTransform), then as given (creation order).
std::vector<RectTransform*> inDrawingOrder(std::vector<RectTransform*> elements);

// Whether an element takes pointer hits when the pointer is over it (its rectangle aside).
bool takesPointerHits(const GameObject& object);
// The topmost element under `point` (canvas units, on a screen of `screen`) that takes pointer hits, or nullptr.
GameObject* topmostPointerHit(const Scene& scene, const Vec2& screen, const Vec2& point);
// The button a press at `point` reaches: that of the topmost hit element or its nearest ancestor
// that has one, or nullptr (nothing hit, or what was hit is no button's).
Button* buttonAtPointer(const Scene& scene, const Vec2& screen, const Vec2& point);

}  // namespace tw
