/*
 * Holds pointer actions by button reference until readInput replays them in order.
 */
#include "platform/ui/ui_input.h"

#include "platform/ui/button.h"

namespace tw {

UiInput& UiInput::current() { return Engine::current().installed<UiInput>(); }

void UiInput::queue(Button& button, PointerAction action) { queued_.push_back(Queued{Ref<Button>(&button), action}); }

void UiInput::readInput(Input&) {
  std::vector<Queued> actions;
  // Swapping first empties queued_, so an action queued by a button's handler waits for the next
  // pass and cannot disturb the loop below.
  actions.swap(queued_);
  for (const Queued& q : actions) {
    Button* b = q.button.get();
    if (!b) continue;
    switch (q.action) {
      case PointerAction::Press:
        b->press();
        break;
      case PointerAction::Release:
        b->release();
        break;
      case PointerAction::Click:
        b->click();
        break;
    }
  }
}

}  // namespace tw
