/*
 * Each update advances a fractional frame counter by game time, then activates the list entry
 * whose index equals its whole part and deactivates the others.
 */
#include "game/presentation/animatemouse.h"

#include <cmath>

#include "game/presentation/list_check.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace tw {

void AnimateMouse::describe(ClassBuilder<AnimateMouse>& b) {
  b.field("mousetransition", &AnimateMouse::mousetransition).field("check", &AnimateMouse::check);
}

void AnimateMouse::awake() { refuseMissingEntry(gameObject(), "mousetransition", mousetransition); }

void AnimateMouse::update() {
  const float frames = static_cast<float>(mousetransition.size());
  // With 4 frames, 3.9 plus 0.2 gives 4.1; no index equals 4, so nothing shows until the next
  // update resets the counter.
  if (std::floor(check) < frames) check += kFramesPerSecond * Time::deltaTime();
  else check = 0.0f;
  const float shown = std::floor(check);
  for (std::size_t i = 0; i < mousetransition.size(); ++i)
    if (GameObject* frame = mousetransition[i].get()) frame->setActive(static_cast<float>(i) == shown);
}

}  // namespace tw
