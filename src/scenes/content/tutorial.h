#pragma once
// The game screen's teaching overlays: a pointer pressing and letting go,
// drawn as a flip-book over the throw button until the first throw, and the
// tips (those of the loading screen) in a strip along the top, changing every
// 20 s. Neither takes a touch.

#include "platform/core/handle.h"

namespace tw {
class Button;
class Scene;

struct TutorialParams {
  Ref<Button> throwButton{};  // the overlay goes at its first release; none: it stays
};

struct Tutorial {
  ObjectRef root;  // holds both
  ObjectRef throwOverlay;
  ObjectRef tips;
};

Tutorial addTutorial(Scene& scene, const TutorialParams& params);

}  // namespace tw
