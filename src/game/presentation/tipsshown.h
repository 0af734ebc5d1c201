#pragma once
// Rotates through a list of tip images, one every 20 s of game time: the tip
// on display is the one image of the list that is enabled.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"

namespace tw {

class TipsShown : public Behaviour<TipsShown> {
 public:
  static constexpr const char* kClassName = "TipsShown";
  static void describe(ClassBuilder<TipsShown>& b);
  static constexpr float kTipSeconds = 20.0f;

  void awake() override;
  void start() override;
  void update() override;

  std::vector<Ref<Image>> TipsText;

 private:
  float timer = 0.0f;
  int value = 0;
};

}  // namespace tw
