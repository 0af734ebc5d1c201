#pragma once
// The fixture game scene of hook fishing: a raft of two pieces with the
// player and the launcher on it, the sea's water volume, a "destroy" volume
// downstream, a debris spawner with three spawn points upstream, the HUD
// (force bar, throw button, the eleven collection labels), and the templates
// of the hook, its splash and the twelve kinds of floating debris.
//
// Layout (+Z forward, +Y up): the raft spans x and z in [-2, 2] with its
// deck at height 0.3; the sea's surface is at height -0.2; the launcher and
// the hook's rest pose are at kLauncher, aiming along +Z; debris appears at
// z = 25 and drifts toward -Z, past or into the raft, to the end volume at z = -14.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/text.h"
#include "scenes/content/debris.h"
#include "scenes/content/launcher.h"

namespace tw {
class Scene;

void buildHookFixtureScene(Scene& scene);

// The scene's collection labels by resource key, so that scenarios can read a
// label after the hook that wrote it has gone ("expect HookFixtureLabels.barrels Barrel+3").
class HookFixtureLabels : public Behaviour<HookFixtureLabels> {
 public:
  static constexpr const char* kClassName = "HookFixtureLabels";
  static void describe(ClassBuilder<HookFixtureLabels>& b);

  Ref<Text> barrels, cloth, bottle, metal, food, leaves, medic, crates, oil, bush, plank;
};

namespace hookfixture {
inline constexpr Vec3 kLauncher{0.0f, 1.5f, 0.5f};
inline constexpr float kSeaSurface = -0.2f;
}  // namespace hookfixture

}  // namespace tw
