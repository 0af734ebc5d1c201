#include "platform/ui/drag_handler.h"

#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"

namespace tw {

void DragHandler::describe(ClassBuilder<DragHandler>&) {}

bool DragHandler::draggable() const {
  const RectTransform* rect = gameObject().get<RectTransform>();
  return isActiveAndEnabled() && rect && rect->enabled();
}

DragInput& DragInput::current() { return Engine::current().installed<DragInput>(); }

// Topmost first: a draggable element under the point takes the press; an
// element above it that takes pointer hits (a panel, a button) keeps the
// press for itself, or for a draggable element it lies in.
DragHandler* DragInput::handlerAt(const Vec2& point) const {
  const Vec2 screen = Device::current().canvasSize();
  // UI elements in their objects' creation order; the last created is on top.
  const std::vector<RectTransform*> elements = Engine::current().scene().findComponents<RectTransform>();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const RectTransform* rect = *it;
    GameObject& object = rect->gameObject();
    if (!rect->enabled() || object.get<RectTransform>() != rect || !rect->rectOn(screen).contains(point)) continue;
    if (DragHandler* handler = object.get<DragHandler>(); handler && handler->draggable()) return handler;
    if (takesPointerHits(object)) {
      DragHandler* holder = object.getInParents<DragHandler>();
      return holder && holder->draggable() ? holder : nullptr;
    }
  }
  return nullptr;
}

void DragInput::endDrag() {
  DragHandler* handler = pressed_.get();
  const bool wasDragging = dragging_;
  pressed_ = Ref<DragHandler>();
  dragging_ = false;
  if (wasDragging && handler) handler->onEndDrag.invoke();
}

void DragInput::readInput(Input& input) {
  const bool down = input.pointerDown();
  const Vec2 at = input.pointerPosition();
  const bool pressedNow = down && !wasDown_;
  wasDown_ = down;

  if (pressed_ && (!down || !pressed_->draggable())) endDrag();
  if (pressedNow) {
    pressed_ = handlerAt(at);
    last_ = at;
    return;
  }
  DragHandler* handler = pressed_.get();
  if (!handler || at == last_) return;
  moved_ = at - last_;
  last_ = at;
  if (!dragging_) {
    dragging_ = true;
    handler->onBeginDrag.invoke();
  }
  // A begin listener may have destroyed or disabled the element.
  if (pressed_) handler->onDrag.invoke();
}

}  // namespace tw
