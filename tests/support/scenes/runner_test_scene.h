#pragma once
// A tiny scene that shows the scenario runner at work: a counter component
// with fields of each kind, methods by name, tagged objects and a template.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace tw {
class Scene;

// Counts frames while running; Save writes its count to the store.
class RunnerCounter : public Behaviour<RunnerCounter> {
 public:
  static constexpr const char* kClassName = "RunnerCounter";
  static void describe(ClassBuilder<RunnerCounter>& b);

  void start() override;
  void update() override;
  // Add n to count.
  void Add(int n) { count += n; }
  // Write count to the store key "counter".
  void Save();
  // Pause or run the game.
  void Pause() { paused = !paused; }

  int count = 0;
  float speed = 0.5f;
  std::string label = "ready";
  bool paused = false;
  ObjectRef lamp;
  std::vector<int> history;
  Ref<Text> sign;                // a label switched on inside a panel that is switched off
  std::vector<ObjectRef> lights;  // the lamp, the panel, and an entry that names nothing
  static inline int runs = 0;  // class-wide: creation steps run in this process
  static inline ObjectRef beacon;  // class-wide: the lamp
};

void buildRunnerTestScene(Scene& scene);
}  // namespace tw
