/*
 * Builds a single box-shaped logo object, applies its look from the params and hands its motion to
 * Rotate; by default that is a spin of 1 about y times 1.5.
 */
#include "scenes/content/splash_logo.h"

#include "game/presentation/rotate.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/mesh_shape.h"

namespace tw {

GameObject& addSplashLogo(Scene& scene, const SplashLogoParams& params) {
  GameObject& logo = scene.create("splash logo");
  logo.setPosition(params.position);
  logo.setLocalScale(params.size);
  logo.add<MeshShape>([&](MeshShape& m) {
    m.shape = ShapeKind::Box;
    m.color = params.color;
  });
  logo.add<Rotate>([&](Rotate& r) {
    r.x = params.spin.x;
    r.y = params.spin.y;
    r.z = params.spin.z;
    r.speed = params.speed;
  });
  return logo;
}

}  // namespace tw
