#pragma once
// A small scene that shows the window front end at work: the sea, a raft of
// planks with a crate and a barrel riding the waves, floating debris, a
// fishing line, a camera, and a HUD with labels, gauges and a throw button
// that charges a force gauge while held.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/media/line_renderer.h"
#include "platform/ui/image.h"

namespace tw {
class Scene;

// Keeps its object on the surface of the sea and rocks it with the waves.
class FrontendDemoFloat : public Behaviour<FrontendDemoFloat> {
 public:
  static constexpr const char* kClassName = "FrontendDemoFloat";
  static void describe(ClassBuilder<FrontendDemoFloat>& b);
  void update() override;

  ObjectRef sea;
  float draft = 0.1f;  // how deep the object sits below the surface
};

// Fills the force gauge while the throw button is held and empties it on release;
// keeps the fishing line between the rod tip and the hook.
class FrontendDemoThrow : public Behaviour<FrontendDemoThrow> {
 public:
  static constexpr const char* kClassName = "FrontendDemoThrow";
  static void describe(ClassBuilder<FrontendDemoThrow>& b);
  void update() override;
  void hold() { charging = true; }
  void letGo();

  Ref<Image> gauge;
  Ref<LineRenderer> line;
  ObjectRef rodTip;
  ObjectRef hook;
  bool charging = false;
  int throws = 0;
};

void buildFrontendDemoScene(Scene& scene);
}  // namespace tw
