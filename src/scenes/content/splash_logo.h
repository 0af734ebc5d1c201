#pragma once
// The splash screen's logo: a shape in front of the camera that spins about
// its own axes every frame (Rotate), so it keeps turning while the game waits.

#include "platform/core/math.h"

namespace tw {
class GameObject;
class Scene;

struct SplashLogoParams {
  Vec3 position{0.0f, 1.5f, 6.0f};
  Vec3 size{2.0f, 2.0f, 0.3f};
  Vec3 color{0.95f, 0.75f, 0.3f};
  Vec3 spin{0.0f, 1.0f, 0.0f};  // degrees per frame about each local axis, before `speed`
  float speed = 1.5f;
};

GameObject& addSplashLogo(Scene& scene, const SplashLogoParams& params);

}  // namespace tw
