#pragma once
// Fixture scenes of the presentation behaviours, one per group:
// - HUD: loading tips on a loading screen, a sliding panel with three tabs, a
//   four-frame flip-book, a draggable tile with its drop target 300 units to
//   its right, and an image with three slots pointed at it;
// - scene motion: the spinning splash logo, a spinner on a repeating call, a
//   pulsing and lifting block, a camera circling the logo, the spear's clips;
// - diagnostic probes: the player (with the test throw and a camera facing a
//   "Box" sign 10 units away), a probe body that falls onto a "Box" crate and
//   one that waits, a barrel probe that falls onto a barrel, the inert probes.

namespace tw {
class Scene;

void buildHudFixtureScene(Scene& scene);
void buildMotionFixtureScene(Scene& scene);
void buildProbesFixtureScene(Scene& scene);

}  // namespace tw
