#pragma once
// Slides a panel into place from one side of the screen whenever it is
// enabled, easing its anchored position toward its resting one by a smooth
// step of `smooth` every frame; CloseWindow sends it out over the top edge.

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

namespace tw {

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

inline constexpr auto kSlideTypeNames =
    enumNames<SlideType>({{SlideType::FromBottom, "FromBottom"}, {SlideType::FromTop, "FromTop"},
                          {SlideType::FromLeft, "FromLeft"}, {SlideType::FromRight, "FromRight"}});
template <>
struct FieldTraits<SlideType> : NamedEnumField<SlideType, kSlideTypeNames> {};

class UI_SlideIn : public Behaviour<UI_SlideIn> {
 public:
  static constexpr const char* kClassName = "UI_SlideIn";
  static void describe(ClassBuilder<UI_SlideIn>& b);
  static constexpr float kClosedHeights = 1.25f;  // CloseWindow's target, in screen heights

  void awake() override;
  void onEnable() override;
  void update() override;

  // Put the panel off-screen on its side and let it slide in.
  void OpenWindow();
  // Move the slide target above the top edge.
  void CloseWindow();

  SlideType slideType = SlideType::FromBottom;

 private:
  Ref<RectTransform> rectObject;
  Vec2 anchoredPosition{0.0f};
  Vec2 startingPosition{0.0f};
  Vec2 restingPosition{0.0f};  // the anchored position at wake, where OpenWindow aims

 public:
  float smooth = 0.0f;
};

}  // namespace tw
