#pragma once
// A cue toward something the player cannot see: while `during` is active
// (the blood of a bite) and `target` lies more than `angle` degrees to the
// side of where `viewer` looks, the cue element is shown at the screen's edge
// on that side (clear of the HUD there), its label saying which way to turn;
// otherwise it is hidden.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tw {

class Text;

class OffscreenCue : public Behaviour<OffscreenCue> {
 public:
  static constexpr const char* kClassName = "OffscreenCue";
  static void describe(ClassBuilder<OffscreenCue>& b);

  ObjectRef target;
  ObjectRef viewer;
  ObjectRef during;
  ObjectRef cue;        // a UI element; its anchor moves to the edge
  Ref<Text> label;      // on the cue
  std::string name = "Shark";
  float angle = 35.0f;  // about half the picture's width

  void update() override;
};

}  // namespace tw
