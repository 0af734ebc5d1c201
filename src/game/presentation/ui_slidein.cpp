/*
 * Slides a rectangle by moving a stored position toward a stored target and writing it to the
 * rectangle each frame. awake must come first, as it takes the rectangle's position as start,
 * target and resting place. OpenWindow resets the target and shifts the start by a canvas size,
 * while CloseWindow sets the target's y and moves nothing itself. During a slide startingPosition
 * is the current position, not a fixed origin.
 */
#include "game/presentation/ui_slidein.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/device/device.h"

namespace tw {
namespace {

// From a toward b by the smooth step of t, t clamped to [0, 1].
float smoothStep(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The weight is flat at both ends: t of 0.5 gives 0.5, but 0.1 gives only 0.028, so small values
  // of smooth move far less than their own share.
  return a + (b - a) * (t * t * (3.0f - 2.0f * t));
}

bool horizontal(SlideType t) { return t == SlideType::FromLeft || t == SlideType::FromRight; }

}  // namespace

void UI_SlideIn::describe(ClassBuilder<UI_SlideIn>& b) {
  b.field("slideType", &UI_SlideIn::slideType)
      .field("rectObject", &UI_SlideIn::rectObject)
      .field("anchoredPosition", &UI_SlideIn::anchoredPosition)
      .field("startingPosition", &UI_SlideIn::startingPosition)
      .field("restingPosition", &UI_SlideIn::restingPosition)
      .field("smooth", &UI_SlideIn::smooth)
      .method("OpenWindow", &UI_SlideIn::OpenWindow)
      .method("CloseWindow", &UI_SlideIn::CloseWindow);
}

void UI_SlideIn::awake() {
  rectObject = gameObject().get<RectTransform>();
  if (!rectObject) {
    gameObject().scene().refuse(gameObject(), "rectObject", "the object has no rectangle to slide");
    return;
  }
  startingPosition = anchoredPosition = restingPosition = rectObject->anchoredPosition;
}

void UI_SlideIn::onEnable() { OpenWindow(); }

// A panel sent out by CloseWindow and opened again slides back to where it rests.
void UI_SlideIn::OpenWindow() {
  // The resting place is kept apart from the target because CloseWindow overwrites the target.
  anchoredPosition = restingPosition;
  const Vec2 canvas = Device::current().canvasSize();
  const float width = canvas.x, height = canvas.y;
  switch (slideType) {
    case SlideType::FromBottom:
      startingPosition.y = -height - startingPosition.y;
      break;
    case SlideType::FromTop:
      startingPosition.y = startingPosition.y + height;
      break;
    case SlideType::FromLeft:
      startingPosition.x = -width - startingPosition.x;
      break;
    case SlideType::FromRight:
      startingPosition.x = startingPosition.x + width;
      break;
  }
  // Written at once, since the rectangle would otherwise keep its old place until the next update.
  if (RectTransform* rect = rectObject.get()) rect->anchoredPosition = startingPosition;
}

void UI_SlideIn::update() {
  // Only the slide's own axis moves, by the same share of the remaining distance each frame. A
  // smooth of 0 leaves the panel where OpenWindow put it.
  if (horizontal(slideType)) startingPosition.x = smoothStep(startingPosition.x, anchoredPosition.x, smooth);
  else startingPosition.y = smoothStep(startingPosition.y, anchoredPosition.y, smooth);
  if (RectTransform* rect = rectObject.get()) rect->anchoredPosition = startingPosition;
}

void UI_SlideIn::CloseWindow() { anchoredPosition.y = kClosedHeights * Device::current().canvasSize().y; }

}  // namespace tw
