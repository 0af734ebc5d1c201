#pragma once
// Floating debris: one template per catchable tag ("debris-barrel",
// "debris-Fish", ...) for the scene's current, the spawner that drops copies
// at its spawn points, and the volume downstream (tagged "destroy") where the
// current carries debris out of the game. Each kind floats with most of its
// look above the water.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "scenes/content/sea.h"

namespace tw {
class GameObject;
class Scene;
struct Template;

// The way a current runs when a scene names none: along -Z.
inline constexpr Vec3 kDownstream{0.0f, 0.0f, -1.0f};

// Every debris template that drifts with this current (a horizontal
// direction) and floats on a sea with this surface, in the catchable tags' order.
const std::vector<Template>& debrisTemplates(const Vec3& current = kDownstream, float surface = SeaParams{}.surface);
// The debris template of a catchable tag for this current and sea, or nullptr.
const Template* debrisTemplate(std::string_view tag, const Vec3& current = kDownstream, float surface = SeaParams{}.surface);

struct DebrisParams {
  std::vector<Vec3> spawnPoints = {{-6.0f, 0.5f, 25.0f}, {0.0f, 0.5f, 25.0f}, {6.0f, 0.5f, 25.0f}};
  float firstSpawn = 4.0f;   // seconds until the first piece
  float spawnPeriod = 8.0f;  // seconds between pieces after that
  // The draw: each entry a catchable tag, drawn as often as it is listed;
  // none: every catchable kind once. A tag with no template refuses the scene.
  std::vector<std::string> mix{};
  // The way the current carries every piece (horizontal; its length does not matter).
  Vec3 current = kDownstream;
  float surface = SeaParams{}.surface;  // the height of the sea's surface the pieces float on
  // The downstream end volume: centre and size.
  Vec3 endAt{0.0f, -1.0f, -14.0f};
  Vec3 endSize{80.0f, 6.0f, 2.0f};
};

// The spawner's object (its spawn points are its children); the end volume is a root of its own.
GameObject& addDebris(Scene& scene, const DebrisParams& params);

}  // namespace tw
