#pragma once
// A tiny scene that shows the scenario runner at work: a counter component
// with fields of each kind, a method by name, and tagged objects.

namespace tw {
class Scene;
void buildRunnerTestScene(Scene& scene);
}  // namespace tw
