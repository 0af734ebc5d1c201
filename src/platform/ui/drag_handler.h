#pragma once
// Drag callbacks. An element with a DragHandler and a RectTransform can be
// dragged: the pointer goes down on it, moves while held and is let go. The
// handler's events fire in the frame's input step:
//   onBeginDrag  the first frame the held pointer has moved since the press,
//                followed at once by onDrag
//   onDrag       every later frame in which the held pointer moved
//   onEndDrag    when a drag that began is over: the pointer was let go, or
//                the element can no longer be dragged (so no listener is
//                left mid-drag). A press with no move is no drag.
// The press goes to the topmost draggable element under the pointer: the one
// drawn last, which is the latest in the scene's order. An element drawn over
// it that takes pointer hits (see pointer_hit.h), such as a panel or a
// button, keeps the press from it, as it does from the buttons beneath. Listeners read the
// pointer themselves (Input::pointerPosition, in canvas units), or how far it
// moved since the last event (DragInput::moved).

#include "platform/core/engine.h"
#include "platform/ui/button.h"  // UiEvent

namespace tw {

class DragHandler : public Behaviour<DragHandler> {
 public:
  static constexpr const char* kClassName = "DragHandler";
  static void describe(ClassBuilder<DragHandler>& b);

  UiEvent onBeginDrag;
  UiEvent onDrag;
  UiEvent onEndDrag;

  // Enabled, on an active object, with a rectangle.
  bool draggable() const;
};

// Follows the pointer in the input step and fires the drag events.
class DragInput : public FrameSystem {
 public:
  // The drag input of the current engine (installPlatform adds it).
  static DragInput& current();

  bool dragging() const { return dragging_; }
  // How far the pointer moved since the drag's previous event: since the
  // press for onBeginDrag (and the onDrag that follows it at once).
  Vec2 moved() const { return moved_; }
  void readInput(Input& input) override;

 private:
  DragHandler* handlerAt(const Vec2& point) const;
  void endDrag();

  Ref<DragHandler> pressed_;
  bool wasDown_ = false;
  bool dragging_ = false;
  Vec2 last_{0.0f};
  Vec2 moved_{0.0f};
};

}  // namespace tw
