#pragma once
// The hook's HUD panel: the force bar (a fill image), the throw button and
// one collection label per kind of resource that has one, each label tagged
// with its kind's label tag and carrying the "textanim" clip.

#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class GameObject;
class Image;
class Scene;
class Text;

struct HookHudParams {
  Vec2 canvas{1280.0f, 720.0f};  // the panel's rectangle, centred on the screen
};

struct HookHud {
  ObjectRef panel;
  Ref<Image> forceBar;
  Ref<Button> throwButton;
  // The collection labels, by resource key, in the resource kinds' order.
  std::vector<std::pair<std::string_view, Ref<Text>>> labels;
};

HookHud addHookHud(Scene& scene, const HookHudParams& params);

}  // namespace tw
