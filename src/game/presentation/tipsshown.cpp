/*
 * Steps an index through the list on a timer and sets each image's enabled state from it on every
 * frame, so a change made to one elsewhere lasts only until the next update.
 */
#include "game/presentation/tipsshown.h"

#include "game/presentation/list_check.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace tw {

void TipsShown::describe(ClassBuilder<TipsShown>& b) {
  b.field("TipsText", &TipsShown::TipsText).field("timer", &TipsShown::timer).field("value", &TipsShown::value);
}

void TipsShown::awake() { refuseMissingEntry(gameObject(), "TipsText", TipsText); }

void TipsShown::start() { value = 0; }

void TipsShown::update() {
  timer += Time::deltaTime();
  if (timer > kTipSeconds) {
    // With 3 tips, 2 wraps to 0. An empty list makes the limit -1, so value stays 0.
    value = value < static_cast<int>(TipsText.size()) - 1 ? value + 1 : 0;
    timer = 0.0f;
  }
  for (std::size_t i = 0; i < TipsText.size(); ++i)
    if (Image* tip = TipsText[i].get()) tip->setEnabled(static_cast<int>(i) == value);
}

}  // namespace tw
