#pragma once
// Water immersion: a trigger volume over the sea (its own, so the hook's
// "water" volume is untouched) with the playerdamage that damages a player
// inside it, the underwater and above-water effects, bubbles, the drops
// overlay, the solid sea floor under it (its foggenerator gives a player
// who touches it the underwater fog), and the scene's fog set to the
// above-water look.

#include <optional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class Scene;
class playerdamage;

struct WaterParams {
  // Where the water is: the same numbers as the sea's.
  float surface = -0.2f;
  Vec2 centre{0.0f, 20.0f};
  Vec3 size{80.0f, 60.0f, 80.0f};
  // The weapon buttons that take no touches under water; each carries an image.
  std::vector<Ref<Button>> weapons{};
  Vec2 canvas{1280.0f, 720.0f};
  // The way back for a player in the water: a tall marker standing here (the
  // raft's middle, on the deck), shown while the player is in the water; none without.
  std::optional<Vec3> wayBack{};
};

struct WaterImmersion {
  Ref<playerdamage> volume;
  ObjectRef underwaterEffect, originalEffect, bubbles, drops;
};

// The volume's own checks refuse a weapon button that is missing or has no image.
WaterImmersion addWaterImmersion(Scene& scene, const WaterParams& params);

}  // namespace tw
