#pragma once
// Points every one of its image slots at the image on its own object when it
// is created; the scene sets how many slots there are.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"

namespace tw {

class Inventory : public Behaviour<Inventory> {
 public:
  static constexpr const char* kClassName = "Inventory";
  static void describe(ClassBuilder<Inventory>& b);

  void awake() override;
  void start() override;

  std::vector<Ref<Image>> image;
};

}  // namespace tw
