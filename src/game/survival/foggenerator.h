#pragma once
// A solid object that gives the view the underwater fog when the "Player"
// bumps into it. It never restores the fog; leaving the water does.

#include "platform/core/component.h"
#include "platform/media/render_settings.h"

namespace tw {

class foggenerator : public Behaviour<foggenerator> {
 public:
  static constexpr const char* kClassName = "foggenerator";
  static void describe(ClassBuilder<foggenerator>& b);

  void awake() override;
  void onContactBegin(const Contact& contact) override;

 private:
  Color underwatercolor{0.0f};
};

}  // namespace tw
