#pragma once
// A control that loads the scene after the active one. From the last scene
// there is none: it logs a warning and the game stays where it is.

#include "platform/core/component.h"

namespace tw {

class LoadScene : public Behaviour<LoadScene> {
 public:
  static constexpr const char* kClassName = "LoadScene";
  static void describe(ClassBuilder<LoadScene>& b);

  void Nextbutton();
};

}  // namespace tw
