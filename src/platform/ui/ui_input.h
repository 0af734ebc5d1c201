#pragma once
// Pointer actions on buttons, queued by the front end as they happen and run
// in the frame's input step, in the order they came.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace tw {

class Button;

enum class PointerAction { Press, Release, Click };

class UiInput : public FrameSystem {
 public:
  // The UI input of the current engine (installPlatform adds it).
  static UiInput& current();

  void queue(Button& button, PointerAction action);
  std::size_t pending() const { return queued_.size(); }

  // The input step: run the queued actions; buttons destroyed meanwhile are skipped.
  void readInput(Input&) override;

 private:
  struct Queued {
    Ref<Button> button;
    PointerAction action;
  };
  std::vector<Queued> queued_;
};

}  // namespace tw
