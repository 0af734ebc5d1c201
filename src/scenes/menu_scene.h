#pragma once
// Scene 0, where the game opens: the sea under a still camera, the main
// menu, and over it the startup gate's screens; the `Ads` object waits
// inactive until the gate reaches the network.

namespace tw {
class Scene;
void buildMenuScene(Scene& scene);
}  // namespace tw
